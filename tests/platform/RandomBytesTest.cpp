#include "platform/RandomBytes.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(RandomBytesTest, FillsWholeBuffersWithFreshBytes) {
    // Larger than one getrandom block, so a short read would show as a zero tail.
    unsigned char first[1024] = {};
    unsigned char second[1024] = {};
    ASSERT_TRUE(Platform::FillRandomBytes(first, sizeof(first)));
    ASSERT_TRUE(Platform::FillRandomBytes(second, sizeof(second)));
    EXPECT_NE(std::memcmp(first, second, sizeof(first)), 0);
    const unsigned char zeros[64] = {};
    EXPECT_NE(std::memcmp(first + sizeof(first) - 64, zeros, 64), 0);
    EXPECT_TRUE(Platform::FillRandomBytes(nullptr, 0));
}
