/*
 * Checks the text renderer on a fake device by comparing the font and sprite calls it logs. Texts
 * are queued with a thread id, and a draw takes only those of the calling thread out of the queue.
 * Further tests follow the renderer through a device loss and reset, and check the colour
 * conversion and the longest text it can draw.
 */
#include "render/TextRenderer.h"

#include "FakeDeviceTest.h"
#include "foundation/threading/Thread.h"

#include <string>
#include <vector>

namespace {

using CoreGraphics::TextElement;

class TextRendererTest : public RenderTest::FakeDeviceTest {
protected:
    // The base class has to go first, because Open creates its font and sprite on the device.
    void SetUp() override {
        FakeDeviceTest::SetUp();
        _text = CoreGraphics::TextRenderer::Create();
        _text->Open();
    }
    // The renderer is let go while the device still exists.
    void TearDown() override {
        _text = nullptr;
        FakeDeviceTest::TearDown();
    }
    static uint32_t Me() { return Threading::Thread::GetMyThreadId(); }

    Ptr<CoreGraphics::TextRenderer> _text;
};

TEST_F(TextRendererTest, OpensFontAndSpriteAndDrawsOnlyItsThreadsTexts) {
    EXPECT_TRUE(_text->IsOpen());
    EXPECT_EQ(Log().Calls("Device::CreateFont").size(), 1u);
    EXPECT_NE(Log().Calls("Device::CreateFont")[0].find("18, 0, 700, 0, false, 205, 0, 3, 0, \"Arial\""), std::string::npos)
        << Log().Calls("Device::CreateFont")[0];
    EXPECT_EQ(Log().Count("Font::PreloadGlyphs"), 1u);
    EXPECT_NE(Log().Calls("Font::PreloadGlyphs")[0].find("32, 255)"), std::string::npos);
    EXPECT_EQ(Log().Count("Device::CreateSprite"), 1u);

    Log().Clear();
    // With nothing queued, the sprite isn't even begun.
    _text->DrawTextElements();
    EXPECT_EQ(Log().Count("Sprite::Begin"), 0u);

    _text->AddTextElement(TextElement(Me(), "Hi", Math::float4(1.0f, 0.5f, 0.0f, 1.0f), 0.5f, 0.5f));
    // Me() + 1 is simply an id that differs from the calling thread's.
    _text->AddTextElement(TextElement(Me() + 1, "other", Math::float4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 0.0f));
    _text->DrawTextElements();
    ASSERT_EQ(Log().Calls("Font::DrawTextW").size(), 2u);
    // Count with the zero; a point rectangle at (512, 384), unclipped; ARGB.
    const std::string first = Log().Calls("Font::DrawTextW")[0];
    // Positions are fractions of the target: 0.5 becomes 512 across and 384 down, which fits 1024
    // by 768. "Hi" and its zero make the count 3.
    EXPECT_NE(first.find("3, {512 384 512 384}, 0x100, 0xFFFF7F00)"), std::string::npos) << first;
    EXPECT_NE(Log().Calls("Sprite::Begin")[0].find("0x30"), std::string::npos);
    EXPECT_EQ(Log().Count("Sprite::End"), 1u);
    // The other thread's text stays for the next frame.
    ASSERT_EQ(_text->GetTextElements().Size(), 1);
    EXPECT_EQ(_text->GetTextElements()[0].GetText(), "other");
}

TEST_F(TextRendererTest, ColoursTruncateToTheirLowEightBits) {
    const struct {
        float r, g, b, a;
        uint32_t argb;
    } cases[] = {
        {1.0f, 0.5f, 0.0f, 1.0f, 0xFFFF7F00u},
        {0.0f, 0.0f, 1.0f, 0.0f, 0x000000FFu},
        {2.0f, -1.0f, 0.999f, 0.5f, 0x7FFE01FEu},
        {1e30f, 0.0f, 0.0f, 1.0f, 0xFF000000u},
    };
    // Each channel is multiplied by 255 and cut to its low byte without clamping: 0.5 gives 127.5
    // and so 0x7F, 2.0 gives 510 = 0x1FE and so 0xFE, and -1.0 gives -255 and so 0x01.
    for (const auto& c : cases) {
        EXPECT_EQ(Direct3D9::D3D9TextRenderer::AsArgb(Math::float4(c.r, c.g, c.b, c.a)), c.argb) << c.r << " " << c.g;
    }
}

TEST_F(TextRendererTest, ADeviceLossDropsTheTextsAndTheResetReopens) {
    // Queued for another thread, so no draw on this one could remove it. If it is gone afterwards,
    // the device loss dropped it.
    _text->AddTextElement(TextElement(Me() + 1, "queued", Math::float4(1, 1, 1, 1), 0.1f, 0.1f));
    Log().Script("Device::TestCooperativeLevel", {Platform::Gfx::Results::DeviceNotReset});
    EXPECT_FALSE(_renderDevice->BeginFrame());
    EXPECT_TRUE(_text->IsOpen());
    EXPECT_TRUE(_text->GetTextElements().IsEmpty());
    // One font was created in SetUp and the second when the reset reopened the renderer.
    EXPECT_EQ(Log().Count("Device::CreateFont"), 2u);

    // A loss and then the end of the game: the second close finds nothing to release.
    _renderDevice->HandleLostDevice();
    EXPECT_FALSE(_text->IsOpen());
    // A closed renderer still accepts texts, but drawing does nothing; the Close below empties the
    // queue.
    _text->AddTextElement(TextElement(Me(), "late", Math::float4(1, 1, 1, 1), 0.1f, 0.1f));
    _text->DrawTextElements();
    EXPECT_EQ(Log().Count("Font::DrawTextW"), 0u);
    _text->Close();
    EXPECT_TRUE(_text->GetTextElements().IsEmpty());
    _renderDevice->ResetDevice();
    EXPECT_TRUE(_text->IsOpen());
}

TEST_F(TextRendererTest, ATextLongerThanTheBufferEndsTheProcess) {
    // 8190 characters and the zero make 8191, which still fits. One character more ends the
    // process, so 8190 is the longest text.
    _text->AddTextElement(TextElement(Me(), Util::String(std::string(8190, 'x').c_str()), Math::float4(1, 1, 1, 1), 0, 0));
    _text->DrawTextElements();
    EXPECT_NE(Log().Calls("Font::DrawTextW")[0].find(", 8191, "), std::string::npos);
    _text->AddTextElement(TextElement(Me(), Util::String(std::string(8191, 'x').c_str()), Math::float4(1, 1, 1, 1), 0, 0));
    // The first text was drawn and removed above, so the exit in the child process comes from the
    // longer one alone.
    EXPECT_EXIT(_text->DrawTextElements(), ::testing::ExitedWithCode(3), "failed to convert string");
}

} // namespace
