/*
 * Checks the conversions between UTF-8, UTF-16 and Windows-1252. UTF8ToWide fills a caller's
 * buffer, takes its size in bytes and returns the number of units written, including the zero. The
 * other text conversions return a string of whatever length is needed. A text too long for the
 * buffer ends the process instead of being cut.
 */
#include "foundation/util/Win32StringConverter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Win32::Win32StringConverter;

TEST(Win32StringConverterTest, ConvertsWithTerminatorCounted) {
    char16_t buffer[16];
    // The filler makes a missing terminator visible.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(Win32StringConverter::UTF8ToWide("", buffer, sizeof(buffer)), 1);
    EXPECT_EQ(buffer[0], 0);

    // Five bytes become four units, because C3 A9 is one character; the zero makes five.
    EXPECT_EQ(Win32StringConverter::UTF8ToWide(Util::String("caf\xC3\xA9"), buffer, sizeof(buffer)), 5);
    EXPECT_EQ(std::u16string(buffer), u"caf\u00E9");

    // 10 bytes leave room for 4 units: "abc" and its zero just fit.
    EXPECT_EQ(Win32StringConverter::UTF8ToWide("abc", buffer, 10), 4);
    EXPECT_EQ(std::u16string(buffer), u"abc");

    // Bad bytes are replaced, not refused.
    EXPECT_EQ(Win32StringConverter::UTF8ToWide("a\xFFz", buffer, sizeof(buffer)), 4);
    EXPECT_EQ(std::u16string(buffer), u"a\xFFFDz");
}

TEST(Win32StringConverterTest, WideToUtf8OfAnyLength) {
    EXPECT_EQ(Win32StringConverter::WideToUTF8(u""), "");
    EXPECT_EQ(Win32StringConverter::WideToUTF8(nullptr), "");
    // The last character lies above U+FFFF, so two UTF-16 units must be joined into one sequence
    // of four bytes.
    EXPECT_EQ(Win32StringConverter::WideToUTF8(u"\x20AC and \xD83C\xDFB2"),
              "\xE2\x82\xAC and \xF0\x9F\x8E\xB2");
    // Far beyond the 1023 bytes of a fixed buffer.
    const std::u16string longText(3000, u'\x00E9');
    const Util::String utf8 = Win32StringConverter::WideToUTF8(longText.c_str());
    // Each of the 3000 characters takes two bytes.
    EXPECT_EQ(utf8.Length(), 6000);
    char16_t back[3002];
    EXPECT_EQ(Win32StringConverter::UTF8ToWide(utf8, back, sizeof(back)), 3001);
    EXPECT_EQ(std::u16string(back), longText);
}

TEST(Win32StringConverterTest, KeyboardBytesOfWindows1252BecomeUTF16AndUTF8) {
    // Between 0x80 and 0x9F the code page differs from Latin-1, so those bytes need a lookup; 0x81
    // is unassigned and gives the replacement character.
    struct Case {
        unsigned char byte;
        char16_t unit;
    } const cases[] = {{'a', u'a'}, {0xE9, 0x00E9}, {0x80, 0x20AC}, {0x92, 0x2019}, {0x9F, 0x0178},
                       {0x81, 0xFFFD}, {0xA0, 0x00A0}, {0xFF, 0x00FF}};
    for (const Case& c : cases) {
        EXPECT_EQ(Win32StringConverter::Windows1252ToWide(c.byte), c.unit) << int(c.byte);
    }
    EXPECT_EQ(Win32StringConverter::Windows1252ToUTF8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(Win32StringConverter::Windows1252ToUTF8(""), "");
}

TEST(Win32StringConverterDeathTest, ATextThatDoesNotFitIsFatal) {
    char16_t buffer[4];
    // 8 bytes hold at most 3 units, the terminator included.
    EXPECT_EXIT(Win32StringConverter::UTF8ToWide("abc", buffer, 8), testing::ExitedWithCode(3),
                "Win32StringConverter::UTF8ToWide\\(\\) failed to convert string 'abc' to wide char!");
    // One byte cannot hold a single unit, so not even the terminator of an empty text fits.
    EXPECT_EXIT(Win32StringConverter::UTF8ToWide("", buffer, 1), testing::ExitedWithCode(3),
                "failed to convert string '' to wide char!");
}

} // namespace
