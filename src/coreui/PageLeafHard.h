#pragma once

#include "coreui/CoreUIEffectBase.h"
#include "foundation/math/float2.h"

namespace Resources {
class ManagedTexture;
}
class UIAnimator;

// The hard page turn: the screen captured into the shared texture
// "page_leaf_hard_effect" is folded along the perpendicular bisector of its
// top-left corner (the anchor) and a corner point that its animator moves
// from (0, 0) to (2000, 600) in 2 s. The flap shows its darkened back; the
// rest of the page lies flat. It runs until its element is removed.
class PageLeafHard : public CoreUIEffectBase {
    CORVANE_DECLARE_CLASS(PageLeafHard);

public:
    static constexpr const char* kResourceId = "page_leaf_hard_effect";
    static constexpr float kTurnSec = 2.0f;

    PageLeafHard();

    // 6 vertices for a flat page, 6, 12 or 18 for a folded one; 0 without a
    // capture or with less room than that. A corner on or beyond an edge
    // through the anchor leaves the page flat: the fold line would meet that
    // edge at infinity.
    uint32_t Render(Util::Array<CoreUI::RenderBatch>& batches, uint32_t firstVertex,
                    Ptr<CoreGraphics::VertexBuffer>& vertexBuffer, float* vertices, float depth, uint32_t maxVertices,
                    const Math::matrix44* transform) override;
    // Moves the corner along; always true.
    bool Update(double elapsedSec) override;
    // Captures the back buffer and starts the corner's animator.
    void Setup() override;
    void Discard() override;
    void OnLostDevice() override;

    const Ptr<Resources::ManagedTexture>& GetTexture() const { return _texture; }
    const Math::float2& GetCorner() const { return _corner; }
    void SetCorner(const Math::float2& corner) { _corner = corner; }
    const Math::float2& GetAnchor() const { return _anchor; }
    const Ptr<UIAnimator>& GetAnimator() const { return _animator; }

protected:
    ~PageLeafHard() override;

private:
    // The page as a size in pixels: the capture's own size; (0, 0) without one.
    Math::float2 PageSize() const;
    // Six white vertices; texture coordinates are positions over the page size.
    static void WriteRect(float*& out, float x, float y, float w, float h, const Math::float2& page, float depth,
                          const Math::matrix44* transform);
    static void WriteTriangle(float*& out, const Math::float2 (&positions)[3], const Math::float2 (&uvs)[3],
                              const Math::float4 (&colours)[3], float depth, const Math::matrix44* transform);

    Ptr<Resources::ManagedTexture> _texture;
    Math::float2 _corner{1024.0f, 0.0f};
    Math::float2 _anchor{0.0f, 0.0f};
    Ptr<UIAnimator> _animator;
};

CORVANE_REGISTER_CLASS(PageLeafHard);
