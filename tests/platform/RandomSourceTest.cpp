/*
 * Seeded generators are checked draw by draw against a twin on the same seed, so no expected
 * numbers are written down, while entropy, which has no twin, only has to give two different
 * buffers.
 */
#include "platform/RandomSource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "platform/Entropy.h"
#include "platform/SeededRandom.h"

namespace {

TEST(RandomSourceTest, SeededSequencesRepeatAndDiffer) {
    Platform::SeededRandom a(1234);
    Platform::SeededRandom b(1234);
    Platform::SeededRandom c(1235);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.NextU32();
        EXPECT_EQ(x, b.NextU32());
        differs = differs || x != c.NextU32();
    }
    EXPECT_TRUE(differs);
    a.Seed(0);  // a zero seed still gives a working generator
    std::set<uint32_t> seen;
    for (int i = 0; i < 100; ++i) {
        seen.insert(a.NextU32());
    }
    // Up to four repeats in 100 draws pass; a generator stuck on one value would leave a set of
    // size 1.
    EXPECT_GT(seen.size(), 95u);
}

TEST(RandomSourceTest, FillCoversOddSizes) {
    Platform::SeededRandom a(7);
    Platform::SeededRandom b(7);
    unsigned char buf[7];
    // Seven bytes use two draws: four bytes of the first word, then the first three of the second
    // in memory order.
    a.Fill(buf, sizeof(buf));
    uint32_t w0 = b.NextU32();
    uint32_t w1 = b.NextU32();
    unsigned char expected[8];
    std::memcpy(expected, &w0, 4);
    std::memcpy(expected + 4, &w1, 4);
    EXPECT_EQ(std::memcmp(buf, expected, 7), 0);
}

TEST(RandomSourceTest, CurrentSourceIsReplaceableAndRestorable) {
    Platform::RandomSource& system = Platform::RandomSource::Current();
    Platform::SeededRandom seeded(99);
    Platform::SeededRandom twin(99);
    Platform::RandomSource* previous = Platform::RandomSource::SetCurrent(&seeded);
    EXPECT_EQ(previous, &system);
    EXPECT_EQ(Platform::RandomSource::Current().NextU32(), twin.NextU32());
    // Must run before seeded leaves scope; the checks above are EXPECT, so a failed one still gets
    // here.
    Platform::RandomSource::SetCurrent(nullptr);
    EXPECT_EQ(&Platform::RandomSource::Current(), &system);
}

TEST(RandomSourceTest, EntropyFillsLargeBuffers) {
    std::vector<unsigned char> a(100000, 0);
    std::vector<unsigned char> b(100000, 0);
    Platform::Entropy::Fill(a.data(), a.size());
    Platform::Entropy::Fill(b.data(), b.size());
    EXPECT_NE(a, b);
    Platform::Entropy::Fill(nullptr, 0);
}

} // namespace
