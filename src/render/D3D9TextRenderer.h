#pragma once

#include "platform/gfx/Font.h"
#include "platform/gfx/Ref.h"
#include "platform/gfx/Sprite.h"
#include "render/TextRendererBase.h"

namespace Direct3D9 {

// Draws the calling thread's debug texts with a font and a sprite, once a
// frame, and forgets them. Closed by a device loss, opened by the reset.
class D3D9TextRenderer : public Base::TextRendererBase {
    CORVANE_DECLARE_CLASS(Direct3D9::D3D9TextRenderer);
    CORVANE_DECLARE_SINGLETON(D3D9TextRenderer)

public:
    // The conversion buffer in bytes: at most 8191 characters with the zero.
    static constexpr int kTextBufferBytes = 16384;
    // Texts are drawn at their point, unclipped.
    static constexpr uint32_t kNoClip = 0x100;

    D3D9TextRenderer();

    // Needs the open render device.
    void Open();
    // Also after a loss has closed it: then it only empties the list.
    void Close();
    // A text that does not fit the buffer is fatal.
    void DrawTextElements();

    // 0xAARRGGBB of a colour of 0 to 1 channels, each truncated.
    static uint32_t AsArgb(const Math::float4& colour);

protected:
    ~D3D9TextRenderer() override;

private:
    Platform::Gfx::Ref<Platform::Gfx::Font> _font;
    Platform::Gfx::Ref<Platform::Gfx::Sprite> _sprite;
};

} // namespace Direct3D9

CORVANE_REGISTER_CLASS(Direct3D9::D3D9TextRenderer);
