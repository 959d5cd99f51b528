/*
 * Checks the engine's font class without a graphics device: reading descriptions, decoding UTF-8,
 * measuring, wrapping and laying out text. The measuring, wrapping and layout tests build a font
 * line by line through ParseLine and compare with widths worked out by hand from those lines.
 * Tests that load a font file go through the IO server and the "fnt:" assign, so both are set up
 * before Font::LoadNamed. The last test feeds mutated input to parsing, measuring and layout and
 * compares no values; it fails through a crash or a sanitizer report.
 */
#include "FontFuzzExercise.h"
#include "coreui/Font.h"
#include "support/FuzzMutation.h"
#include "io/AssignRegistry.h"
#include "io/IoServer.h"
#include "support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// A font of glyphs 10 wide (before 1, after 1: advance 12) for letters, a
// blank of advance 4, "?" of advance 10 and the apostrophe of advance 3; every
// cell 20 tall.
Ptr<Font> LetterFont() {
    Ptr<Font> font = Font::Create();
    font->ParseLine("Bitmap=letters.dds");
    for (char c = 'a'; c <= 'z'; ++c) {
        // The six numbers are x, y, width, height, then the space before and after, so a letter
        // advances 1 + 10 + 1 = 12. All letters share one texture cell, which changes nothing in a
        // measurement.
        font->ParseLine((std::string("Char=\"") + c + "\";0,0,10,20,1,1").c_str());
    }
    font->ParseLine("Char=\" \";0,0,4,20,0,0");
    font->ParseLine("Char=\"?\";0,0,8,20,0,2");
    font->ParseLine("Char=\"'\";0,0,3,20,0,0");
    return font;
}

TEST(FontDescription, ReadsGlyphsBitmapAndRefusesBrokenLines) {
    TestSupport::ReportRecorder reports;
    Ptr<Font> font = Font::Create();
    const char* const lines[] = {
        "Bitmap = glyphs.v2.dds",
        "width=256",
        "height=",
        "Char=\"A\";1,2,3,4,5,6",
        "Char=\"A\";9,9,9,9,9,9",        // named twice: the first line wins
        "Char=\"B\";1,2,3,4,5",          // five numbers
        "Char=\"C;1,2,3,4,5,6",          // no closing quote
        "Char=\"D\";1,2,3,inf,5,6",      // not finite
        "Char=\"E\";1,2,3,99999,5,6",    // out of range
        "Char=\"\xC3\xA9\";7,8,9,30,-1,2", // U+00E9
        "Char=\"\";1,2,3,4,5,6",
        "Char",
    };
    for (const char* line : lines) {
        font->ParseLine(line);
    }
    // Blanks around the equals sign are accepted, and the name is cut at its first dot and given
    // "fnt:" and ".dds", so "glyphs.v2.dds" becomes "fnt:glyphs.dds".
    EXPECT_EQ(font->GetTextureName(), "fnt:glyphs.dds");
    EXPECT_EQ(font->GetNumGlyphs(), 2);
    Math::rectangle rect;
    int before = 0, after = 0;
    ASSERT_TRUE(font->GetGlyph('A', rect, before, after));
    // A line gives x, y, width and height, while the rectangle holds edges: 1 + 3 = 4 and 2 + 4 =
    // 6.
    EXPECT_EQ(rect, Math::rectangle(1, 2, 4, 6));
    EXPECT_EQ(before, 5);
    EXPECT_EQ(after, 6);
    ASSERT_TRUE(font->GetGlyph(0xE9, rect, before, after));
    EXPECT_EQ(before, -1);
    EXPECT_FLOAT_EQ(font->GetLineHeight(), 30.0f);
}

TEST(FontDescription, UnsafeBitmapAndFontNamesAreRefused) {
    TestSupport::ReportRecorder reports;
    Ptr<Font> font = Font::Create();
    font->ParseLine("Bitmap=../secret.dds");
    EXPECT_TRUE(font->GetTextureName().IsEmpty());
    // A name that climbs out of the folder yields an empty font and the process goes on, while a
    // plain name whose file is missing ends it, as the death test below expects.
    Ptr<Font> named = Font::LoadNamed("../other");
    EXPECT_EQ(named->GetNumGlyphs(), 0);
    EXPECT_TRUE(named->GetFileName().IsEmpty());
}

TEST(FontDescription, LoadsTheFixture) {
    TestSupport::ReportRecorder reports;
    Ptr<IO::IoServer> io = IO::IoServer::Create();
    IO::AssignRegistry::Instance()->SetAssign(
        IO::Assign("fnt", ("file:///" + std::string(CORVANE_TEST_DATA) + "/coreui").c_str()));
    Ptr<Font> font = Font::LoadNamed("three");
    EXPECT_EQ(font->GetNumGlyphs(), 3);
    EXPECT_EQ(font->GetTextureName(), "fnt:three.dds");
    EXPECT_EQ(reports.Printed(), "");
}

// Every font is named by the shipped data: a description that is missing, or
// that gives no glyph or no bitmap (random bytes among them), stops the game
// naming the file and the reason instead of drawing nothing or garbage.
TEST(FontDescriptionDeathTest, MissingOrDamagedDescriptionsAreFatalNamingTheFile) {
    // The messages are regular expressions, hence the escaped brackets; ".*" covers the folder,
    // which differs between machines.
    struct Case { const char* name; const char* message; };
    const Case cases[] = {
        {"nothere", "Font::Load: can't open 'fnt:nothere.fnt' \\(.*coreui/nothere.fnt: no such file\\)!"},
        {"noise", "'fnt:noise.fnt' is not a font description \\(.*coreui/noise.fnt: no glyph lines\\)!"},
        {"nobitmap", "'fnt:nobitmap.fnt' is not a font description \\(.*: no bitmap line\\)!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The statement runs in a child process, so the server and the assign are made inside it
        // and the parent's own state stays as it was.
        EXPECT_EXIT(
            {
                Ptr<IO::IoServer> io = IO::IoServer::Create();
                IO::AssignRegistry::Instance()->SetAssign(
                    IO::Assign("fnt", ("file:///" + std::string(CORVANE_TEST_DATA) + "/coreui").c_str()));
                Font::LoadNamed(c.name);
            },
            testing::ExitedWithCode(3), c.message);
    }
}

TEST(FontUtf8, LengthsAndCodesStayWithinTheBytesLeft) {
    struct Case {
        const char* bytes;
        int bytesLeft;
        int length;
        int code;
    } const cases[] = {
        {"A", 1, 1, 'A'},
        {"\xC3\xA9", 2, 2, 0xE9},
        {"\xE2\x80\x99", 3, 3, 0x2019},
        {"\xF0\x9F\x98\x80", 4, 4, '?'},   // four bytes: drawn as "?"
        {"\xE2\x80", 2, 1, '?'},           // cut by the end
        {"\xC3", 1, 1, '?'},
        {"\x80", 1, 1, 0x80},              // stray continuation byte
        {"\xFF", 1, 1, 0xFF},
        {"", 0, 0, 0},
    };
    // A sequence cut short has length 1, so a caller steps over the lead byte alone and meets the
    // next byte by itself. While bytes are left the length is at least 1, which keeps a loop over
    // the text moving.
    for (const Case& c : cases) {
        EXPECT_EQ(Font::Utf8CharLength(c.bytes, c.bytesLeft), c.length) << c.bytesLeft;
        EXPECT_EQ(Font::DecodeUtf8Char(c.bytes, c.bytesLeft), c.code) << c.bytesLeft;
    }
    EXPECT_EQ(Font::Utf8CharLength(nullptr, 4), 0);
}

TEST(FontMeasure, EmptyTextIsOneLineHighAndZeroWide) {
    Ptr<Font> font = LetterFont();
    EXPECT_EQ(font->MeasureText(100, 50, 200, 100, 0, ""), Math::float4(100, 50, 0, 20));
    EXPECT_EQ(font->MeasureText(100, 50, 200, 100, 0, "ab"), Math::float4(100, 50, 24, 20));
    EXPECT_EQ(font->MeasureText(100, 50, 200, 100, 0, "ab"), font->MeasureText(100, 50, 200, 100, 0, "ab"));
}

TEST(FontMeasure, ApostropheAndGraveShareAGlyphAndUnknownsUseQuestionMark) {
    Ptr<Font> font = LetterFont();
    const float apostrophe = font->MeasureText(0, 0, 500, 100, 0, "'").z();
    EXPECT_EQ(apostrophe, 3.0f);
    // The font has no line for the grave accent, so its 3 comes from the apostrophe's glyph;
    // falling back to "?" would have given 10.
    EXPECT_EQ(font->MeasureText(0, 0, 500, 100, 0, "`").z(), apostrophe);
    EXPECT_EQ(font->MeasureText(0, 0, 500, 100, 0, "\r").z(), 10.0f);
    // The four bytes count as one character: one "?" of 8 + 2 = 10, not four of them.
    EXPECT_EQ(font->MeasureText(0, 0, 500, 100, 0, "\xF0\x9F\x98\x80").z(), 10.0f);
}

// The lines a wrapped text breaks into, and the start point it is placed at.
struct Wrapped {
    std::string text;
    float x = 0.0f;
    float y = 0.0f;
};

// Runs WrapText on a copy, because it writes the line breaks into the characters it is given. The
// start point goes in as 0, so what comes back in y is the shift that the vertical alignment adds.
Wrapped Wrap(const Font& font, const std::string& text, float width, float height, uint32_t alignment) {
    Wrapped result{text};
    font.WrapText(&result.x, &result.y, width, height, alignment, 0.0f, result.text.data(),
                  static_cast<int>(result.text.size()));
    return result;
}

TEST(FontWrap, BreaksAtBlanksAndKeepsLongWordsWhole) {
    Ptr<Font> font = LetterFont();
    // Widths follow from the advances: "abc abc" is 36 + 4 + 36 = 76, which fits in 100 but not in
    // 50, so its blank becomes the line break. "abcdefghij" is 120 and has no blank to break at.
    struct Case {
        const char* text;
        float width;
        uint32_t alignment;
        const char* lines;
        float y;
    } const cases[] = {
        {"abc abc", 100, 0, "abc abc", 0},
        {"abc abc", 50, 0, "abc\nabc", 0},
        {"abcdefghij", 50, 0, "abcdefghij", 0},        // one overlong word stays whole
        {"abcdefghij ab", 50, 0, "abcdefghij\nab", 0},
        // The break after an overlong first word counts twice: three lines placed.
        {"abcdefghij ab", 50, Font::Bottom, "abcdefghij\nab", 100 - 60},
        {"ab\nab", 500, Font::Middle, "ab\nab", 30},   // (100 - 40) / 2
        {"", 50, Font::Middle, "", 40},
    };
    for (const Case& c : cases) {
        Wrapped wrapped = Wrap(*font, c.text, c.width, 100, c.alignment);
        EXPECT_EQ(wrapped.text, c.lines) << c.text;
        EXPECT_EQ(wrapped.y, c.y) << c.text;
    }
}

TEST(FontWrap, HostileTextsStayWithinTheirLength) {
    Ptr<Font> font = LetterFont();
    std::string longWord(10000, 'a');
    std::string broken = "ab\xC3";
    std::string words;
    for (int i = 0; i < 2500; ++i) {
        words += "abc ";
    }
    for (const std::string& text : {longWord, broken, words, std::string("\xE2\x80")}) {
        Wrapped wrapped = Wrap(*font, text, 300, 100, 0);
        EXPECT_EQ(wrapped.text.size(), text.size());
        const Math::float4 extent = font->MeasureText(0, 0, 300, 768, 0, text.c_str());
        EXPECT_GE(extent.z(), 0.0f);
    }
}

TEST(FontLayout, LinesStartAtTheirAlignedPlaceAndTurnWithTheAngle) {
    Ptr<Font> font = LetterFont();
    // Turns the clip-space x of the first glyph's top-left corner back into a pixel of a screen
    // 1024 wide: 0.0009765625 is 1/1024, which times 512 restores the half pixel the layout takes
    // off. A stored 100.5 / 512 - 1 thus gives 101.
    auto firstX = [&](uint32_t alignment, float angle) {
        const Util::Array<Font::GlyphQuad> quads = font->LayOutQuads(
            Math::float4(100, 50, 0, 1), Math::float4(200, 100, 0, 1), Math::float4(1, 1, 1, 1), "ab", alignment,
            angle, 64.0f, 64.0f);
        EXPECT_EQ(quads.Size(), 2);
        return quads.IsEmpty() ? 0.0f : (quads[0].corners[0].x() + 1.0f + 0.0009765625f) * 512.0f;
    };
    EXPECT_FLOAT_EQ(firstX(Font::Left, 0.0f), 101.0f);
    // The box ends at 100 + 200 = 300; the text is 24 wide and its first glyph starts 1 after the
    // pen, which gives 277.
    EXPECT_FLOAT_EQ(firstX(Font::Right, 0.0f), 300.0f - 24.0f + 1.0f);
    EXPECT_FLOAT_EQ(firstX(Font::Centre, 0.0f), 200.0f - 12.0f + 1.0f);
    // A turned glyph's top-right corner lies above its top-left one.
    const Util::Array<Font::GlyphQuad> turned = font->LayOutQuads(
        Math::float4(100, 50, 0, 1), Math::float4(200, 100, 0, 1), Math::float4(1, 1, 1, 1), "a", 0, 30.0f, 64.0f,
        64.0f);
    ASSERT_EQ(turned.Size(), 1);
    EXPECT_GT(turned[0].corners[3].y(), turned[0].corners[0].y());
}

// Mutations of a description and a text: nothing crashes, reads past a buffer
// or overflows (the suite runs under the address and undefined-behaviour
// sanitizers). CORVANE_FONT_FUZZ_ROUNDS and CORVANE_FONT_FUZZ_SEED make a
// longer run of other mutants.
TEST(FontFuzz, MutatedDescriptionsAndTextsStayWithinTheirBytes) {
    // The NUL separates the description from the text in ExerciseFont. It is added as a string of
    // its own, since a NUL inside a literal would end the literal when it is appended.
    const std::string seed = std::string("Bitmap=f.dds\nwidth=64\nheight=64\n") +
                             "Char=\"a\";0,0,10,20,1,1\nChar=\" \";0,0,4,20,0,0\nChar=\"?\";0,0,8,20,0,2\n" +
                             "Char=\"\xC3\xA9\";10,0,9,22,-1,3\n" + std::string(1, '\0') +
                             "a aa\xC3\xA9 aaa\naaaaaaaaaaaa a\r a`'";
    static const char* const tokens[] = {"Char=\"", "\";", ",", "1e39", "-99999", "nan", "\n", " ",
                                         "\xF0\x9F\x98", "\xC3", "\xE2\x80", "Bitmap=", "width=", "height"};
    const char* rounds = std::getenv("CORVANE_FONT_FUZZ_ROUNDS");
    const char* seedText = std::getenv("CORVANE_FONT_FUZZ_SEED");
    std::mt19937 random(seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 36u);
    const long count = rounds ? std::strtol(rounds, nullptr, 10) : 3000;
    for (long i = 0; i < count; ++i) {
        CoreUITest::ExerciseFont(TestSupport::Mutate(seed, random, tokens));
    }
}

} // namespace
