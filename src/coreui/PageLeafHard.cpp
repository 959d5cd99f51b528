/*
 * Draws a page turn with a straight crease: an animated corner is pulled away from an anchor, and
 * the crease is worked out from these two points. Update moves the corner, and Render finds the
 * fold afresh and splits the page into up to two rectangles, a flat triangle and the turned flap.
 * Positions are divided by the capture's own size to give texture coordinates, so a capture
 * without a size draws nothing.
 */
#include "coreui/PageLeafHard.h"

#include "render/D3D9Texture.h"
#include "render/ManagedTexture.h"
#include "render/ShaderInstance.h"
#include "ui/UIAnimator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

CORVANE_IMPLEMENT_EFFECT_CLASS(PageLeafHard, "PAH_");

namespace {

constexpr float kPageLeafHardHalfPixel = -1.0f;
constexpr uint32_t kPageLeafHardQuad = 6;
constexpr uint32_t kPageLeafHardTriangle = 3;

// Where the fold line crosses the page's edges, or a flat page.
struct PageLeafHardFold {
    // While this is false the other fields are not to be used: Render then draws the whole page as
    // one rectangle.
    bool folded = false;
    float x0 = 0.0f;  // on the top edge
    float y0 = 0.0f;  // on the left edge, at most the page's height
    float s0 = 0.0f;  // the flap's lower vertex once the line reaches the bottom edge
    float xc = 0.0f;  // the right side of the flat triangle
};

// The crease is the perpendicular bisector of the line from anchor to corner, and x0 and y0 are
// its crossings with the two axes through the anchor. For a corner at (300, 400) from the anchor,
// d is 500 and half is 250, which gives x0 = 250 / 0.6 = 416.7 and y0 = 250 / 0.8 = 312.5.
PageLeafHardFold PageLeafHardFindFold(const Math::float2& anchor, const Math::float2& corner, float height) {
    PageLeafHardFold fold;
    const float cx = corner.x() - anchor.x();
    const float cy = corner.y() - anchor.y();
    // On an axis through the anchor (the first frame's corner (1024, 0) is
    // one) an intercept is infinite; behind the anchor there is no fold.
    if (!(cx > 0.0f) || !(cy > 0.0f)) {
        return fold;
    }
    const float d = std::sqrt(cx * cx + cy * cy);
    const float half = d / 2.0f;
    // Rounding can push the quotient just above 1, where asin would return NaN. The angle is
    // measured from the vertical, so its cosine is cy / d and the cosine of its complement is cx /
    // d.
    const float a = std::asin(std::min(cx / d, 1.0f));
    const float halfPi = std::numbers::pi_v<float> / 2.0f;
    fold.x0 = half / std::cos(halfPi - a);
    fold.y0 = half / std::cos(a);
    if (height <= fold.y0) {
        fold.s0 = (height - fold.y0) / std::tan(halfPi - a);
        fold.y0 = height;
    }
    // Taking the larger of the two keeps the right-hand rectangle clear of both the crease's top
    // end and the lifted corner.
    fold.xc = std::max(fold.x0, cx);
    // A corner very close to an axis can still overflow an intercept; the page then counts as
    // flat, and no infinite vertex is written.
    fold.folded = std::isfinite(fold.x0) && std::isfinite(fold.y0) && std::isfinite(fold.s0) && std::isfinite(fold.xc);
    return fold;
}

} // namespace

PageLeafHard::PageLeafHard() = default;

PageLeafHard::~PageLeafHard() = default;

void PageLeafHard::Setup() {
    _texture = CaptureScreen(kResourceId);
    _animator = UIAnimator::Create();
    _animator->StartMove(0.0f, 0.0f, 2000.0f, 600.0f, kTurnSec);
    _animator->SetCurved(false);
}

// The corner keeps its last place when the step is not finite or Setup has not run. The result is
// true in each case, also without a capture.
bool PageLeafHard::Update(double elapsedSec) {
    if (_animator.IsValid() && std::isfinite(elapsedSec)) {
        _animator->Update(static_cast<float>(elapsedSec));
        _corner = _animator->GetPosition();
    }
    return true;
}

// Zero stands for no capture and for a capture without a device texture alike; Render tests for it
// before anything divides by the size.
Math::float2 PageLeafHard::PageSize() const {
    if (!_texture.IsValid()) {
        return Math::float2();
    }
    const Ptr<Direct3D9::D3D9Texture> capture = _texture->GetResourcePointer();
    if (!capture.IsValid()) {
        return Math::float2();
    }
    return Math::float2(static_cast<float>(capture->GetWidth()), static_cast<float>(capture->GetHeight()));
}

void PageLeafHard::WriteRect(float*& out, float x, float y, float w, float h, const Math::float2& page, float depth,
                             const Math::matrix44* transform) {
    const Math::float4 white(1.0f, 1.0f, 1.0f, 1.0f);
    // Two triangles that share the diagonal from top right to bottom left. The texture coordinate
    // is the position over the page size, so each piece shows the part of the capture that belongs
    // at its place.
    const float corners[6][2] = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    for (const auto& p : corners) {
        WriteVertex(out, ClipX(p[0]), ClipY(p[1], kPageLeafHardHalfPixel), depth, white, p[0] / page.x(),
                    p[1] / page.y(), transform);
    }
}

void PageLeafHard::WriteTriangle(float*& out, const Math::float2 (&positions)[3], const Math::float2 (&uvs)[3],
                                 const Math::float4 (&colours)[3], float depth, const Math::matrix44* transform) {
    for (int i = 0; i < 3; ++i) {
        WriteVertex(out, ClipX(positions[i].x()), ClipY(positions[i].y(), kPageLeafHardHalfPixel), depth, colours[i],
                    uvs[i].x(), uvs[i].y(), transform);
    }
}

uint32_t PageLeafHard::Render(Util::Array<CoreUI::RenderBatch>& batches, uint32_t firstVertex,
                              Ptr<CoreGraphics::VertexBuffer>&, float* vertices, float depth, uint32_t maxVertices,
                              const Math::matrix44* transform) {
    const Math::float2 page = PageSize();
    // A capture without pixels has no texture coordinates to give.
    if (vertices == nullptr || !(page.x() >= 1.0f) || !(page.y() >= 1.0f)) {
        return 0;
    }
    const float w = page.x();
    const float h = page.y();
    float* out = vertices;
    const PageLeafHardFold fold = PageLeafHardFindFold(_anchor, _corner, h);
    if (!fold.folded) {
        if (maxVertices < kPageLeafHardQuad) {
            return 0;
        }
        WriteRect(out, 0.0f, 0.0f, w, h, page, depth, transform);
        AppendBatch(batches, firstVertex, kPageLeafHardQuad, _texture, Ptr<CoreGraphics::ShaderInstance>());
        return kPageLeafHardQuad;
    }
    // Each rectangle is left out when the fold has passed its side of the page: the right one once
    // xc reaches the page's width, the lower one once y0 has been capped at its height.
    const bool right = fold.xc < w;
    const bool lower = fold.y0 < h;
    // n is 0, 6 or 12, and the two triangles add 6 more. On a 1024 x 768 page the corner (300,
    // 400), with the anchor at the origin, needs both rectangles and so 18 vertices. The room is
    // checked before the first write, so a piece is not left half drawn.
    const uint32_t n = (right ? kPageLeafHardQuad : 0) + (lower ? kPageLeafHardQuad : 0);
    if (maxVertices < n + 2 * kPageLeafHardTriangle) {
        return 0;
    }
    if (right) {
        WriteRect(out, fold.xc, 0.0f, w - fold.xc, h, page, depth, transform);
    }
    if (lower) {
        // As tall as the page, so it runs past the bottom edge.
        WriteRect(out, 0.0f, fold.y0, fold.xc, h, page, depth, transform);
    }
    const Math::float4 white(1.0f, 1.0f, 1.0f, 1.0f);
    // The half of the upper left block that still lies flat; the other half, towards the page's
    // top left corner, stays undrawn as the part that has been lifted.
    const Math::float2 flat[3] = {{fold.xc, fold.y0}, {fold.xc, 0.0f}, {0.0f, fold.y0}};
    const Math::float2 flatUV[3] = {{fold.xc / w, fold.y0 / h}, {fold.xc / w, 0.0f}, {0.0f, fold.y0 / h}};
    const Math::float4 flatColours[3] = {white, white, white};
    WriteTriangle(out, flat, flatUV, flatColours, depth, transform);
    // The flap's back: white along the fold line, black at the lifted corner.
    const Math::float2 flap[3] = {{fold.s0, fold.y0}, {fold.x0, 0.0f}, _corner};
    // All three vertices share one texture coordinate, so the shading across the flap comes from
    // the vertex colours alone.
    const Math::float2 flapUV[3] = {};
    const Math::float4 flapColours[3] = {white, white, Math::float4(0.0f, 0.0f, 0.0f, 1.0f)};
    WriteTriangle(out, flap, flapUV, flapColours, depth, transform);

    const Ptr<CoreGraphics::ShaderInstance> normal = ParticleNormalShader();
    // The ranges follow the order of writing: n rectangle vertices, the flat triangle, then the
    // flap. The flap has a batch of its own because it uses another shader.
    AppendBatch(batches, firstVertex, n, _texture, normal);
    AppendBatch(batches, firstVertex + n, kPageLeafHardTriangle, _texture, normal);
    AppendBatch(batches, firstVertex + n + kPageLeafHardTriangle, kPageLeafHardTriangle, _texture, QuadShader());
    return n + 2 * kPageLeafHardTriangle;
}

void PageLeafHard::Discard() {
    ReleaseCapture(_texture);
}

void PageLeafHard::OnLostDevice() {
    Discard();
}
