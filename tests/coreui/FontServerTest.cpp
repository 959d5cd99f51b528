#include "DrawListTestSupport.h"
#include "coreui/FontServer.h"
#include "io/AssignRegistry.h"
#include "io/IoServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The font server of the graphics side on the fake device, with "fnt:" on the
// test fixtures: "three" has "a" (10 wide, advance 12), "?" (8, advance 10)
// and the blank (advance 4), each 20 tall, on a 32 x 32 texture.
class FontServerTest : public DrawListTest::Fixture {
protected:
    void SetUp() override {
        DrawListTest::Fixture::SetUp();
        OpenGraphics();
        if (!IO::IoServer::HasInstance()) {
            _ioServer = IO::IoServer::Create();
        }
        IO::AssignRegistry::Instance()->SetAssign(
            IO::Assign("fnt", ("file:///" + std::string(CORVANE_TEST_DATA) + "/coreui").c_str()));
        if (OpensDevicesAtStart()) {
            OpenDisplay();
        }
    }
    virtual bool OpensDevicesAtStart() const { return true; }
    void TearDown() override {
        _ioServer = nullptr;
        DrawListTest::Fixture::TearDown();
    }
    WonderText::FontServer& Fonts() { return *WonderText::FontServer::Instance(); }
    // The font with its glyph texture loaded.
    Ptr<Font> LoadedFont(const char* name = "three") {
        Ptr<Font> font = Fonts().GetFont(name);
        EXPECT_TRUE(TestSupport::WaitFor([&] {
            _graphics->DoWork();
            // A managed texture answers Failed until its resource has loaded.
            return font->GetTexture().IsValid() && font->GetTexture()->GetState() == Resources::Resource::Loaded;
        })) << _reports.Printed();
        return font;
    }
    static UIElementRenderData TextRecord(uint32_t id, const char* text, const char* font = "three",
                                          Math::float4 color = Math::float4(1, 1, 1, 1), uint32_t align = 0,
                                          float boxWidth = 200.0f) {
        return UIElementRenderData::Text(id, 3, Math::float4(100, 50, 0, 1), Math::float4(boxWidth, 100, 0, 1), 1,
                                         font, color, text, align, 0.0f);
    }
    // Draws the record and keeps its vertices.
    uint32_t Draw(const UIElementRenderData& record, uint32_t room = 16384) {
        _vertices.assign(static_cast<size_t>(room) * 9 + 9, -7.0f);
        return Fonts().DrawText(_batches, 0, _vertices.data(), record, 10.0f, Math::matrix44::identity(), room);
    }
    // The pixel x of a clip-space x the layout wrote.
    static float PixelX(float clipX) { return (clipX + 1.0f + 0.0009765625f) * 512.0f; }

    Ptr<IO::IoServer> _ioServer;
    Util::Array<CoreUI::RenderBatch> _batches;
    std::vector<float> _vertices;
};

TEST_F(FontServerTest, DrawsTheFixtureGlyphsAtTheirPixelsWithTheirTextureCorners) {
    LoadedFont();
    ASSERT_EQ(Draw(TextRecord(1, "a?")), 12u);
    ASSERT_EQ(_batches.Size(), 1);
    EXPECT_EQ(_batches[0].vertexCount, 12u);
    EXPECT_EQ(_batches[0].texture->GetResourceId(), Util::String("fnt:three.dds"));
    // The first vertex is the top-left corner of "a": pen 100 plus its offset 1.
    EXPECT_FLOAT_EQ(PixelX(_vertices[0]), 101.0f);
    EXPECT_FLOAT_EQ(_vertices[2], 0.3f);  // layer 3 over the divisor 10
    EXPECT_FLOAT_EQ(_vertices[7], 0.0f);
    EXPECT_FLOAT_EQ(_vertices[8], 0.0f);
    // Its second vertex is the top-right corner: u of the glyph's right edge.
    EXPECT_FLOAT_EQ(PixelX(_vertices[9]), 111.0f);
    EXPECT_FLOAT_EQ(_vertices[9 + 7], 10.0f / 32.0f);
    // "?" follows after the advance of "a" (12).
    EXPECT_FLOAT_EQ(PixelX(_vertices[6 * 9]), 112.0f);
}

TEST_F(FontServerTest, LaysOutAgainOnlyWhenSomethingThatShapesTheTextChanged) {
    LoadedFont();
    const uint64_t before = Fonts().GetNumLayoutsBuilt();
    Draw(TextRecord(1, "aa"));
    const std::vector<float> first = _vertices;
    Draw(TextRecord(1, "aa"));
    EXPECT_EQ(_vertices, first);
    EXPECT_EQ(Fonts().GetNumLayoutsBuilt(), before + 1);

    Draw(TextRecord(1, "aa", "three", Math::float4(1, 0, 0, 1)));  // colour is baked into the quads
    EXPECT_EQ(Fonts().GetNumLayoutsBuilt(), before + 2);
    // A change of font alone lays out again, in the new font's glyphs.
    Draw(TextRecord(1, "aa", "second", Math::float4(1, 0, 0, 1)));
    EXPECT_EQ(Fonts().GetNumLayoutsBuilt(), before + 3);

    // An empty text makes an empty batch and is not laid out again while empty.
    _batches.Clear();
    EXPECT_EQ(Draw(TextRecord(2, "")), 0u);
    EXPECT_EQ(Draw(TextRecord(2, "")), 0u);
    ASSERT_EQ(_batches.Size(), 2);
    EXPECT_EQ(_batches[1].vertexCount, 0u);
    EXPECT_EQ(Fonts().GetNumLayoutsBuilt(), before + 4);

    // After a switch between window and full screen every text lays out again.
    Fonts().ClearTextLayouts();
    Draw(TextRecord(1, "aa", "three", Math::float4(1, 0, 0, 1)));
    EXPECT_EQ(Fonts().GetNumLayoutsBuilt(), before + 5);
}

TEST_F(FontServerTest, AFontStaysUntilTheLastTextUsingItGoes) {
    LoadedFont();
    Draw(TextRecord(1, "a"));
    Draw(TextRecord(2, "aa"));
    Fonts().RemoveTextLayout(99);  // no layout: nothing changes
    Fonts().RemoveTextLayout(1);
    EXPECT_TRUE(Fonts().HasFont("three"));
    Fonts().RemoveTextLayout(2);
    EXPECT_FALSE(Fonts().HasFont("three"));
    EXPECT_EQ(Fonts().GetNumTextLayouts(), 0);
    // The next text in that font loads it again.
    LoadedFont();
    EXPECT_EQ(Draw(TextRecord(3, "a")), 6u);
}

TEST_F(FontServerTest, CentredLinesAreJustifiedOnlyWhenTheGapStaysSmall) {
    LoadedFont();
    // Two lines in a box 60 wide: "aa a a" (56) justified to 60 by 2 per blank;
    // the single word of the second line starts at the block's left edge.
    Draw(TextRecord(1, "aa a a aaaaa", "three", Math::float4(1, 1, 1, 1), Font::Centre, 60.0f));
    EXPECT_FLOAT_EQ(PixelX(_vertices[3 * 6 * 9]), 131.0f);  // 100 + 24 + 4 + 2 + 1
    EXPECT_FLOAT_EQ(PixelX(_vertices[6 * 6 * 9]), 101.0f);
    // "aa a" (40) under "aaaaaa" (72) would need 32 per blank: left unjustified.
    Draw(TextRecord(2, "aa a aaaaaa", "three", Math::float4(1, 1, 1, 1), Font::Centre, 60.0f));
    EXPECT_FLOAT_EQ(PixelX(_vertices[3 * 6 * 9]), 100.0f + 30.0f - 36.0f + 29.0f);
}

TEST_F(FontServerTest, ALongTextWritesOnlyWhatFitsInTheRoomLeft) {
    LoadedFont();
    const std::string text(10000, 'a');
    EXPECT_EQ(Draw(TextRecord(1, text.c_str()), 600), 600u);
    EXPECT_EQ(_vertices[600 * 9], -7.0f);
}

// The graphics side's servers exist before the display's devices open, and
// a font asked for then is read without its texture: its first draw makes it.
class FontServerBeforeDevicesTest : public FontServerTest {
protected:
    bool OpensDevicesAtStart() const override { return false; }
};

TEST_F(FontServerBeforeDevicesTest, AFontReadBeforeTheDevicesOpenGetsItsTextureAtItsFirstDraw) {
    const Ptr<Font> early = Fonts().GetFont("three");
    EXPECT_FALSE(early->GetTexture().IsValid());
    EXPECT_GT(early->GetNumGlyphs(), 0) << "it measures already";
    OpenDisplay();
    ASSERT_EQ(Fonts().GetFont("three"), early) << "the server keeps the font it read";
    // Drawn until the texture has loaded: the text then shows.
    uint32_t written = 0;
    ASSERT_TRUE(TestSupport::WaitFor([&] {
        _graphics->DoWork();
        written = Draw(TextRecord(1, "a?"));
        return written > 0;
    })) << _reports.Printed();
    EXPECT_EQ(written, 12u);
    EXPECT_EQ(_batches.Back().texture->GetResourceId(), Util::String("fnt:three.dds"));
}

using FontServerBeforeDevicesDeathTest = FontServerBeforeDevicesTest;

// Nothing draws without devices: a text drawn then would stay invisible.
TEST_F(FontServerBeforeDevicesDeathTest, DrawingBeforeTheDevicesOpenIsFatalNamingTheFont) {
    EXPECT_EXIT(Draw(TextRecord(1, "a")), ::testing::ExitedWithCode(3),
                "Font::BuildTextQuads: 'fnt:three.fnt' is drawn before the display's devices opened: no texture "
                "'fnt:three.dds'!");
}

} // namespace
