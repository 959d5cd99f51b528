/*
 * Draws the queued text elements over the frame with one font and one sprite, both created in Open
 * and released in Close. DrawTextElements converts each element's relative position to pixels, its
 * colour to a packed integer and its UTF-8 text to UTF-16, then draws it inside a single sprite
 * batch. Afterwards it removes the calling thread's elements from the list.
 */
#include "render/D3D9TextRenderer.h"

#include "foundation/threading/Thread.h"
#include "foundation/util/Win32StringConverter.h"
#include "graphics/display/D3D9DisplayDevice.h"
#include "platform/gfx/Extensions.h"
#include "render/D3D9RenderDevice.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Direct3D9 {

CORVANE_IMPLEMENT_CLASS(Direct3D9::D3D9TextRenderer, "D9TR", Base::TextRendererBase);

namespace Gfx = Platform::Gfx;

D3D9TextRenderer::D3D9TextRenderer() {
    CORVANE_CONSTRUCT_SINGLETON;
}

D3D9TextRenderer::~D3D9TextRenderer() {
    // The font and sprite are released here if nobody closed the renderer earlier.
    if (IsOpen()) {
        Close();
    }
    CORVANE_DESTRUCT_SINGLETON;
}

void D3D9TextRenderer::Open() {
    TextRendererBase::Open();
    Gfx::Device* device = D3D9RenderDevice::Instance()->GetDirect3DDevice();
    // Arial 18, bold, East European character set, not antialiased.
    Gfx::Extensions::CreateFont(device, 18, 0, 700, 0, false, 0xCD, 0, 3, 0, "Arial", _font.Out());
    // Creation may have left no font. DrawTextElements tests both pointers again for the same
    // reason.
    if (_font) {
        _font->PreloadGlyphs(32, 255);
    }
    Gfx::Extensions::CreateSprite(device, _sprite.Out());
}

void D3D9TextRenderer::Close() {
    _font.Reset();
    _sprite.Reset();
    TextRendererBase::Close();
}

namespace {

// The low 8 bits of value * 255 truncated toward zero, as a two's complement
// integer would hold them; without undefined conversions for channels far
// outside 0 to 1.
uint32_t D3D9TextRendererChannel(float value) {
    // Examples: 1.0 gives 255, 0.5 gives 127, 2.0 gives 510 and wraps to 254, and -0.5 gives -127,
    // which wraps to 129.
    double scaled = std::trunc(static_cast<double>(value) * 255.0);
    // NaN and infinity have no low bits to keep, so they count as 0.
    if (!std::isfinite(scaled)) {
        return 0;
    }
    scaled = std::fmod(scaled, 256.0);
    if (scaled < 0.0) {
        scaled += 256.0;
    }
    return static_cast<uint32_t>(scaled) & 0xFFu;
}

// size * relative, truncated toward zero and held within 32 bits.
int32_t D3D9TextRendererPixel(int32_t size, float relative) {
    // A width of 1280 at 0.5 gives pixel 640. The product is formed in double, so it can exceed 32
    // bits before the clamp.
    const double pixel = std::trunc(static_cast<double>(size) * static_cast<double>(relative));
    // NaN has to be caught first, because clamp would pass it through to an undefined conversion.
    if (std::isnan(pixel)) {
        return 0;
    }
    return static_cast<int32_t>(std::clamp(pixel, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

} // namespace

uint32_t D3D9TextRenderer::AsArgb(const Math::float4& colour) {
    auto channel = D3D9TextRendererChannel;
    // Alpha goes in the top byte, then red, green and blue: x 1, y 0.5, z 0, w 1 packs to
    // 0xFFFF7F00.
    return channel(colour.w()) << 24 | channel(colour.x()) << 16 | channel(colour.y()) << 8 | channel(colour.z());
}

void D3D9TextRenderer::DrawTextElements() {
    const Util::Array<CoreGraphics::TextElement>& elements = GetTextElements();
    if (elements.IsEmpty()) {
        return;
    }
    // Closed (after a loss) there is no font: the texts wait for the reset,
    // which empties the list anyway.
    if (!_font || !_sprite) {
        return;
    }
    const uint32_t threadId = Threading::Thread::GetMyThreadId();
    const CoreGraphics::DisplayMode& mode = D3D9DisplayDevice::Instance()->GetDisplayMode();
    _sprite->Begin(Gfx::SpriteFlags::AlphaBlend | Gfx::SpriteFlags::SortTexture);
    // One buffer serves every element. Its length is in 16-bit units, while the converter is given
    // the size in bytes.
    char16_t text[kTextBufferBytes / 2];
    for (const CoreGraphics::TextElement& element : elements) {
        const uint32_t colour = AsArgb(element.GetColour());
        const int32_t x = D3D9TextRendererPixel(mode.GetWidth(), element.GetX());
        const int32_t y = D3D9TextRendererPixel(mode.GetHeight(), element.GetY());
        const int count = Win32::Win32StringConverter::UTF8ToWide(element.GetText(), text, kTextBufferBytes);
        // The rectangle has no area and only marks where the text starts; kNoClip keeps the text
        // from being cut to it.
        Gfx::Rect rect;
        rect.left = x;
        rect.right = x;
        rect.top = y;
        rect.bottom = y;
        _font->DrawTextW(_sprite.Get(), text, count, &rect, kNoClip, colour);
    }
    _sprite->End();
    // Elements of other threads were drawn too but stay in the list. Deleting comes after the
    // loop, which walks that same list by reference.
    DeleteTextElementsByThreadId(threadId);
}

} // namespace Direct3D9
