/*
 * Makes a font with the build's font tool, writes it to a temporary folder and reads it back with
 * the engine, so both sides have to agree on the description's format. SetUp leaves the made font
 * in _font, and the tests take their expected values from it: one compares the glyph metrics the
 * engine loads, the other decodes the texture's DDS bytes in memory.
 */
#include "coreui/Font.h"
#include "io/AssignRegistry.h"
#include "io/IoServer.h"
#include "make-font/FontMaker.h"
#include "platform/TempFolder.h"
#include "platform/gfx/DdsReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The demo's default font as the build makes it, read back by the engine.
class FontToolRoundTripTest : public ::testing::Test {
protected:
    // The steps build on one another, and a failed ASSERT here keeps the test body from running on
    // a half-made font.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(FontTool::FontMaker::Make(CORVANE_DEJAVU_SANS, "default", 20, _font, error)) << error;
        ASSERT_TRUE(FontTool::FontMaker::Write(_font, _folder.string(), error)) << error;
        IO::AssignRegistry::Instance()->SetAssign(IO::Assign("fnt", ("file:///" + _folder.string()).c_str()));
    }
    Ptr<IO::IoServer> _io = IO::IoServer::Create();
    // A folder of its own: the cases run side by side in separate processes.
    PlatformTest::TempFolder _temp;
    // Members are initialised in order of declaration, so _temp has to stay above this line.
    std::filesystem::path _folder = _temp.Path();
    FontTool::FontMaker::Font _font;
};

TEST_F(FontToolRoundTripTest, TheEngineMeasuresTheAdvancesFreeTypeGave) {
    Ptr<Font> font = Font::LoadNamed("default");
    EXPECT_EQ(font->GetNumGlyphs(), static_cast<int>(FontTool::FontMaker::Characters().size()));
    EXPECT_EQ(font->GetTextureName(), "fnt:default.dds");
    EXPECT_EQ(font->GetLineHeight(), static_cast<float>(_font.lineHeight));
    int advances = 0;
    for (char c : std::string("Hello, World")) {
        for (const FontTool::FontMaker::Glyph& glyph : _font.glyphs) {
            advances += glyph.code == static_cast<char32_t>(c) ? glyph.advance : 0;
        }
    }
    // A character without a glyph adds 0 to the sum, so this rules out comparing nothing with
    // nothing.
    EXPECT_GT(advances, 0);
    EXPECT_EQ(font->MeasureText(0, 0, 1000, 100, 0, "Hello, World").z(), static_cast<float>(advances));
    // Every glyph of the description, typographic ones included, is the tool's.
    for (const FontTool::FontMaker::Glyph& glyph : _font.glyphs) {
        Math::rectangle rect;
        int before = 0, after = 0;
        ASSERT_TRUE(font->GetGlyph(static_cast<int>(glyph.code), rect, before, after)) << static_cast<uint32_t>(glyph.code);
        EXPECT_EQ(rect, Math::rectangle(glyph.x, glyph.y, glyph.x + glyph.width, glyph.y + glyph.height));
        EXPECT_EQ(before + rect.width() + after, glyph.advance);
    }
}

TEST_F(FontToolRoundTripTest, TheTextureDecodesToThePixelsWritten) {
    const std::vector<uint8_t> dds = FontTool::FontMaker::Dds(_font);
    Platform::Gfx::DecodedImage image;
    ASSERT_FALSE(Platform::Gfx::Failed(Platform::Gfx::DdsReader::Decode(dds.data(), dds.size(), image)));
    EXPECT_EQ(image.width, static_cast<uint32_t>(_font.textureWidth));
    EXPECT_EQ(image.height, static_cast<uint32_t>(_font.textureHeight));
    EXPECT_EQ(image.pixels, _font.pixels);
    // Power-of-two sides, and some coverage drawn.
    EXPECT_EQ(_font.textureWidth & (_font.textureWidth - 1), 0);
    // For a positive n, n & (n - 1) is 0 only when n is a power of two: 256 & 255 is 0, but 96 &
    // 95 is 64.
    EXPECT_EQ(_font.textureHeight & (_font.textureHeight - 1), 0);
    bool covered = false;
    // Looks at the fourth of each pixel's four bytes: 3, 7, 11 and so on.
    for (size_t i = 3; i < _font.pixels.size(); i += 4) {
        covered = covered || _font.pixels[i] != 0;
    }
    EXPECT_TRUE(covered);
}

} // namespace
