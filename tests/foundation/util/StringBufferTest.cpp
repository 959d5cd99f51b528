#include "foundation/util/StringBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(StringBufferTest, PacksTextsAndStartsANewChunkWhenFull) {
    Util::StringBuffer buffer;
    buffer.Setup(16);
    const char* a = buffer.AddString("abcdef");   // 7 bytes
    const char* b = buffer.AddString("ghijkl");   // 7 more: 14 of 16
    EXPECT_EQ(b, a + 7);
    EXPECT_EQ(buffer.GetNumChunks(), 1);

    const char* c = buffer.AddString("mn");       // 3 bytes would pass the end
    EXPECT_EQ(buffer.GetNumChunks(), 2);
    EXPECT_STREQ(a, "abcdef");                     // earlier texts stay in place
    EXPECT_STREQ(b, "ghijkl");
    EXPECT_STREQ(c, "mn");
}

TEST(StringBufferTest, TextEndingAtTheLastByteStartsANewChunk) {
    Util::StringBuffer buffer;
    buffer.Setup(16);
    const char* a = buffer.AddString("0123456");   // 8 bytes, 8 left
    const char* b = buffer.AddString("abcdefg");   // 8 bytes would end exactly at the end
    EXPECT_EQ(buffer.GetNumChunks(), 2);
    EXPECT_NE(b, a + 8);
    EXPECT_STREQ(b, "abcdefg");
}

TEST(StringBufferTest, TextLongerThanAChunkGetsAChunkOfItsOwn) {
    Util::StringBuffer buffer;
    buffer.Setup(16);
    const char* a = buffer.AddString("abc");
    const std::string longText(40, 'x');
    const char* big = buffer.AddString(longText.c_str());
    EXPECT_EQ(std::string(big), longText);
    EXPECT_EQ(buffer.GetNumChunks(), 2);
    // The current chunk keeps filling behind the short text.
    const char* b = buffer.AddString("de");
    EXPECT_EQ(b, a + 4);
    EXPECT_EQ(buffer.GetNumChunks(), 2);

    buffer.Discard();
    EXPECT_FALSE(buffer.IsValid());
    EXPECT_EQ(buffer.GetNumChunks(), 0);
    EXPECT_EQ(buffer.GetChunkSize(), 0u);
}

} // namespace
