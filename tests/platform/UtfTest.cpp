#include "platform/Utf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Platform::Utf;

TEST(UtfTest, ValidTextRoundTrips) {
    const char* texts[] = {
        "",
        "plain ascii",
        "caf\xC3\xA9",                     // 2-byte
        "\xE2\x82\xAC 10",                 // euro sign, 3-byte
        "\xF0\x9F\x8E\xB2 dice",           // U+1F3B2, a surrogate pair in UTF-16
        "\xEF\xBF\xBF\xF4\x8F\xBF\xBF",    // U+FFFF and U+10FFFF, the edges
    };
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        const std::u16string wide = Utf::ToUtf16(t);
        EXPECT_EQ(Utf::ToUtf8(wide), t);
    }
    EXPECT_EQ(Utf::ToUtf16("\xF0\x9F\x8E\xB2"), std::u16string(u"\xD83C\xDFB2"));
    EXPECT_EQ(Utf::ToUtf16("\xE2\x82\xAC"), std::u16string(u"\x20AC"));
}

TEST(UtfTest, IllFormedUtf8BecomesReplacementCharacters) {
    struct Case { std::string in; std::u16string out; };
    const Case cases[] = {
        {"a\x80z", u"a\xFFFDz"},                          // lone continuation byte
        {"\xC0\xAF", u"\xFFFD\xFFFD"},                    // overlong '/': both bytes invalid
        {"\xE0\x80\xAF", u"\xFFFD\xFFFD\xFFFD"},          // overlong 3-byte
        {"\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},          // encoded surrogate
        {"\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},  // above U+10FFFF
        {"\xE2\x82", u"\xFFFD"},                          // truncated at the end: one replacement
        {"\xE2\x82z", u"\xFFFDz"},                        // truncated before ASCII
        {"\xF0\x9F\x8E", u"\xFFFD"},
        {"\xFF\xFE", u"\xFFFD\xFFFD"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},  // an embedded zero is a character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.in));
        EXPECT_EQ(Utf::ToUtf16(c.in), c.out);
    }
}

TEST(UtfTest, LoneSurrogatesBecomeReplacementCharacters) {
    EXPECT_EQ(Utf::ToUtf8(u"a\xD800z"), "a\xEF\xBF\xBDz");
    EXPECT_EQ(Utf::ToUtf8(u"\xDC00"), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf::ToUtf8(std::u16string(1, u'\xD83C')), "\xEF\xBF\xBD");  // high at the end
    EXPECT_EQ(Utf::ToUtf8(u"\xDFB2\xD83C"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // reversed pair
}

TEST(UtfTest, OnlyATooSmallBufferFailsAndItIsLeftUntouched) {
    char16_t buffer[3] = {u'x', u'x', u'x'};
    EXPECT_EQ(Utf::Utf8ToUtf16("abcd", buffer, 3), 4u);  // needs 4: does not fit
    EXPECT_EQ(buffer[0], u'x');
    EXPECT_EQ(Utf::Utf8ToUtf16("abc", buffer, 3), 3u);
    EXPECT_EQ(std::u16string(buffer, 3), u"abc");
    EXPECT_EQ(Utf::Utf8ToUtf16("\xF0\x9F\x8E\xB2", nullptr, 0), 2u);  // sizing call

    char out[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(Utf::Utf16ToUtf8(u"\x20AC\x20AC", out, 4), 6u);
    EXPECT_EQ(out[0], 'x');
    EXPECT_EQ(Utf::Utf16ToUtf8(u"\x20AC", out, 4), 3u);
    EXPECT_EQ(std::string(out, 3), "\xE2\x82\xAC");
}

TEST(UtfTest, LengthOfZeroTerminatedText) {
    EXPECT_EQ(Utf::Length(u"abc"), 3u);
    EXPECT_EQ(Utf::Length(u""), 0u);
    EXPECT_EQ(Utf::Length(nullptr), 0u);
}

} // namespace
