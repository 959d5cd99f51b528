/*
 * Checks Util::Crc against fixed checksums and shows that data may be fed in pieces. A run goes
 * through Begin, one or more Compute calls and End, after which GetResult is read.
 */
#include "foundation/util/Crc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

uint32_t Checksum(const void* data, size_t sizeBytes) {
    Util::Crc crc;
    crc.Begin();
    crc.Compute(data, sizeBytes);
    crc.End();
    return crc.GetResult();
}

} // namespace

TEST(CrcTest, MatchesCheckValues) {
    struct Case {
        const char* text;
        uint32_t expected;
    };
    const Case cases[] = {
        {"", 0x00000000u},
        {"123456789", 0x89A1897Fu},
        {"abc", 0x2C17398Cu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Checksum(c.text, std::strlen(c.text)), c.expected);
    }
    // Bytes of 128 and above index the table as unsigned values.
    const unsigned char high[] = {0xFF};
    EXPECT_EQ(Checksum(high, 1), 0xB1F740B4u);
}

TEST(CrcTest, PiecesGiveTheChecksumOfTheWhole) {
    std::vector<unsigned char> data(200000);
    for (size_t i = 0; i < data.size(); ++i) {
        // i * 31 alone repeats after 256 bytes; the shifted term makes the blocks differ, so byte
        // 0 is 0 but byte 256 is 1.
        data[i] = static_cast<unsigned char>(i * 31 + (i >> 8));
    }
    Util::Crc crc;
    crc.Begin();
    for (size_t offset = 0; offset < data.size(); offset += 65536) {
        // 200000 bytes make three pieces of 65536 and a last one of 3392.
        const size_t piece = data.size() - offset < 65536 ? data.size() - offset : 65536;
        crc.Compute(data.data() + offset, piece);
    }
    crc.End();
    EXPECT_EQ(crc.GetResult(), Checksum(data.data(), data.size()));

    // Begin starts over.
    crc.Begin();
    crc.Compute("abc", 3);
    crc.End();
    EXPECT_EQ(crc.GetResult(), 0x2C17398Cu);
}
