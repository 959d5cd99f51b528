/*
 * Pins the generator to fixed numbers, so a changed formula shows at once. The state behind the
 * static calls outlives a test, so each test seeds before it draws.
 */
#include "platform/RuntimeRandom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Platform::RuntimeRandom;

TEST(RuntimeRandomTest, SeedOneGivesTheStandardsExampleSequence) {
    RuntimeRandom::Seed(1);
    std::vector<int> values;
    for (int i = 0; i < 5; i++) {
        values.push_back(RuntimeRandom::Next());
    }
    EXPECT_EQ(values, (std::vector<int>{16838, 5758, 10113, 17515, 31051}));
}

TEST(RuntimeRandomTest, FractionsReachBothEnds) {
    struct Case {
        uint32_t seed;
        int value;
        float fraction;
    };
    for (const Case c : {Case{0, 0, 0.0f}, Case{24884, RuntimeRandom::kMax, 1.0f}}) {
        SCOPED_TRACE(c.seed);
        RuntimeRandom::Seed(c.seed);
        EXPECT_EQ(RuntimeRandom::Next(), c.value);
        // Seeds again because Next has moved the state on; the fraction must come from the same
        // first draw.
        RuntimeRandom::Seed(c.seed);
        EXPECT_EQ(RuntimeRandom::NextFraction(), c.fraction);
    }
}

TEST(RuntimeRandomTest, SeedingWithTheTimeReadsTheReplaceableSecondsSource) {
    // The stub returns 24884, the seed that gives kMax as its first draw in the test above, so the
    // draw below proves where the seed came from.
    const RuntimeRandom::SecondsSource previous = RuntimeRandom::SetSecondsSource([]() -> int64_t { return 24884; });
    EXPECT_EQ(RuntimeRandom::CurrentSeconds(), 24884);
    RuntimeRandom::SeedWithTime();
    EXPECT_EQ(RuntimeRandom::Next(), RuntimeRandom::kMax);
    RuntimeRandom::SetSecondsSource(previous);
    EXPECT_GT(RuntimeRandom::CurrentSeconds(), 1700000000) << "the system's clock again";
}

} // namespace
