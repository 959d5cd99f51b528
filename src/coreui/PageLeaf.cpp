/*
 * Draws a page turn as a flat rectangle of the captured screen left of a moving edge, with a
 * shaded strip laid over that edge. Setup takes the capture and the display's margins, Update
 * turns the summed time into the edge's position, and Render builds all vertices anew from that
 * position. The capture doubles as the running state: without it Update reports the end and Render
 * writes nothing.
 */
#include "coreui/PageLeaf.h"

#include "graphics/display/DisplayDevice.h"
#include "render/ManagedTexture.h"
#include "render/ShaderInstance.h"

#include <algorithm>
#include <cmath>

CORVANE_IMPLEMENT_EFFECT_CLASS(PageLeaf, "PAG_");

namespace {

// The y half-pixel shifts of the page (down) and of its curl (up).
constexpr float kPageLeafPageHalfPixel = 1.0f;
constexpr float kPageLeafCurlHalfPixel = -1.0f;

} // namespace

PageLeaf::PageLeaf() = default;

PageLeaf::~PageLeaf() = default;

void PageLeaf::Setup() {
    _texture = CaptureScreen(kResourceId);
    // The fallback values go in first, since the method returns early when there is no display
    // device. Margins of zero and a size of 1024 x 768 then map the page onto the whole capture.
    _marginPixels = Math::float2();
    _marginUV = Math::float2();
    _captureSize = Math::float2(1024.0f, 768.0f);
    const CoreGraphics::DisplayDevice* display = CoreGraphics::DisplayDevice::Instance();
    if (display == nullptr) {
        return;
    }
    // The copy holds the picture as the renderer laid it out: fitted into
    // the size the window shows (1024 x 768 in a window).
    const Base::DisplayDeviceBase::PictureFit fit = display->GetShownFit();
    _marginPixels = Math::float2(fit.borderX, fit.borderY);
    // A mode without a size leaves the margins out of the texture coordinates.
    _marginUV = Math::float2(fit.width > 0.0f ? _marginPixels.x() / fit.width : 0.0f,
                             fit.height > 0.0f ? _marginPixels.y() / fit.height : 0.0f);
    // The size is a divisor in WritePageRect, so a fit with a zero side keeps the fallback.
    if (fit.width > 0.0f && fit.height > 0.0f) {
        _captureSize = Math::float2(fit.width, fit.height);
    }
}

bool PageLeaf::Update(double elapsedSec) {
    // A broken clock step must not carry the edge to NaN.
    if (std::isfinite(elapsedSec)) {
        _elapsed += static_cast<float>(elapsedSec);
    }
    if (!_texture.IsValid()) {
        return false;
    }
    // The edge follows from the total time, not from its last place, so uneven frames do not add
    // up to drift: after 1 s it stands at 1024 - 600 = 424. The step that carries it past the end
    // still returns true; at 2.4 s it reaches -416, and the next call returns false.
    if (_foldX > kEndX) {
        _foldX = kStartX - _elapsed * kSpeed;
        return true;
    }
    return false;
}

void PageLeaf::WritePageRect(float*& out, float x, float y, float w, float h, float depth,
                             const Math::matrix44* transform) const {
    const float mx = _marginPixels.x();
    const float my = _marginPixels.y();
    const float sx = _captureSize.x();
    const float sy = _captureSize.y();
    // Virtual units become texture coordinates by scaling to the picture inside the margins and
    // adding the left or top margin. With a capture 1280 wide, margins of 128 and x = 0, w = 512,
    // left is 128 / 1280 = 0.1 and right is (1024 * 512 / 1024 + 128) / 1280 = 0.5.
    const float left = (x + mx) / sx;
    const float right = ((sx - 2.0f * mx) * w / 1024.0f + x + mx) / sx;
    const float top = (y + my) / sy;
    const float bottom = ((sy - 2.0f * my) * h / 768.0f + y + my) / sy;
    const float x0 = ClipX(x);
    const float x1 = ClipX(x + w);
    const float y0 = ClipY(y, kPageLeafPageHalfPixel);
    const float y1 = ClipY(y + h, kPageLeafPageHalfPixel);
    const Math::float4 white(1.0f, 1.0f, 1.0f, 1.0f);
    WriteVertex(out, x0, y0, depth, white, left, top, transform);
    WriteVertex(out, x1, y0, depth, white, right, top, transform);
    WriteVertex(out, x0, y1, depth, white, left, bottom, transform);
    WriteVertex(out, x1, y0, depth, white, right, top, transform);
    WriteVertex(out, x1, y1, depth, white, right, bottom, transform);
    WriteVertex(out, x0, y1, depth, white, left, bottom, transform);
}

uint32_t PageLeaf::Render(Util::Array<CoreUI::RenderBatch>& batches, uint32_t firstVertex,
                          Ptr<CoreGraphics::VertexBuffer>&, float* vertices, float depth, uint32_t maxVertices,
                          const Math::matrix44* transform) {
    // All or nothing: the three batches at the end count on all 18 vertices being there.
    if (!_texture.IsValid() || vertices == nullptr || maxVertices < kVertices) {
        return 0;
    }
    float* out = vertices;
    WritePageRect(out, 0.0f, 0.0f, _foldX, 768.0f, depth, transform);

    // The curl widens from nothing as the edge moves and stops growing at x = 524, where (1024 -
    // 524) / 2 = 250. A quarter of it lies left of the edge and half of it right, so at 524 the
    // strip runs from 461.5 to 649.
    const float curl = std::min((kStartX - _foldX) / 2.0f, kMaxCurlWidth);
    const float l = _foldX - curl / 4.0f;
    const float r = _foldX + curl / 2.0f;
    const float xl = ClipX(l);
    const float xr = ClipX(r);
    const float top = ClipY(0.0f, kPageLeafCurlHalfPixel);
    const float bottom = ClipY(768.0f, kPageLeafCurlHalfPixel);
    // The two curl quads differ in colour and texture coordinates only: the
    // shading mirrors the page across the strip, dark at its left edge; the
    // overlay lays a half-transparent, narrower copy over it.
    struct Corners {
        Math::float4 leftColour, rightColour;
        float uLeft, uRight, vTop, vBottom;
    };
    // The left side takes its u from r and the right side from l, and this swap is what mirrors
    // the picture. Both quads share the same four corners and depth, so the overlay has to come
    // second to lie on top.
    const Corners quads[2] = {
        {Math::float4(0.0f, 0.0f, 0.0f, 1.0f), Math::float4(1.0f, 1.0f, 1.0f, 1.0f), r / 1024.0f, l / 1024.0f, 0.0f,
         1.0f},
        {Math::float4(0.0f, 0.0f, 0.0f, 0.5f), Math::float4(1.0f, 1.0f, 1.0f, 0.5f),
         r * 0.6f / 1024.0f + _marginUV.x(), l * 0.6f / 1024.0f - _marginUV.x(), _marginUV.y(), 1.0f - _marginUV.y()},
    };
    for (const Corners& q : quads) {
        WriteVertex(out, xl, top, depth, q.leftColour, q.uLeft, q.vTop, transform);
        WriteVertex(out, xr, top, depth, q.rightColour, q.uRight, q.vTop, transform);
        WriteVertex(out, xl, bottom, depth, q.leftColour, q.uLeft, q.vBottom, transform);
        WriteVertex(out, xr, top, depth, q.rightColour, q.uRight, q.vTop, transform);
        WriteVertex(out, xr, bottom, depth, q.rightColour, q.uRight, q.vBottom, transform);
        WriteVertex(out, xl, bottom, depth, q.leftColour, q.uLeft, q.vBottom, transform);
    }
    // The offsets repeat the order of writing: page, shading, overlay. vertices already points at
    // this effect's own room, while the batches count from the start of the buffer, hence
    // firstVertex.
    AppendBatch(batches, firstVertex, 6, _texture, Ptr<CoreGraphics::ShaderInstance>());
    AppendBatch(batches, firstVertex + 6, 6, _texture, QuadShader());
    AppendBatch(batches, firstVertex + 12, 6, _texture, ParticleNormalShader());
    return kVertices;
}

void PageLeaf::Discard() {
    ReleaseCapture(_texture);
}

void PageLeaf::OnLostDevice() {
    Discard();
}
