#pragma once

#include "coreui/CoreUIEffectBase.h"
#include "foundation/math/float2.h"

namespace Resources {
class ManagedTexture;
}

// The soft page turn: the screen as it is when the effect starts is captured
// into the shared texture "page_leaf_effect" and peeled off to the left at
// 600 virtual pixels a second, with a darkened, mirrored curl along the
// moving edge; whatever is drawn beneath shows through. It reports its end
// once the edge has passed x = -400 (about 2.37 s). After a device loss it
// draws nothing and reports its end: the capture does not survive a reset.
class PageLeaf : public CoreUIEffectBase {
    CORVANE_DECLARE_CLASS(PageLeaf);

public:
    static constexpr const char* kResourceId = "page_leaf_effect";
    static constexpr float kStartX = 1024.0f;
    static constexpr float kEndX = -400.0f;
    static constexpr float kSpeed = 600.0f;
    static constexpr float kMaxCurlWidth = 250.0f;
    static constexpr uint32_t kVertices = 18;

    PageLeaf();

    // 18 vertices in three batches (page, curl shading, curl overlay); 0
    // without a capture or with less room.
    uint32_t Render(Util::Array<CoreUI::RenderBatch>& batches, uint32_t firstVertex,
                    Ptr<CoreGraphics::VertexBuffer>& vertexBuffer, float* vertices, float depth, uint32_t maxVertices,
                    const Math::matrix44* transform) override;
    bool Update(double elapsedSec) override;
    // Captures the back buffer and reads the display's margins and size.
    void Setup() override;
    void Discard() override;
    void OnLostDevice() override;

    const Ptr<Resources::ManagedTexture>& GetTexture() const { return _texture; }
    float GetFoldX() const { return _foldX; }
    // Puts the edge somewhere else, as a turn resumed part-way would.
    void SetFoldX(float x) { _foldX = x; }
    float GetElapsed() const { return _elapsed; }
    const Math::float2& GetMarginUV() const { return _marginUV; }
    const Math::float2& GetMarginPixels() const { return _marginPixels; }
    const Math::float2& GetCaptureSize() const { return _captureSize; }

protected:
    ~PageLeaf() override;

private:
    // Six white vertices of the virtual-screen rectangle, mapped onto the
    // visible picture of the capture inside the display's margins.
    void WritePageRect(float*& out, float x, float y, float w, float h, float depth,
                       const Math::matrix44* transform) const;

    Ptr<Resources::ManagedTexture> _texture;
    float _foldX = kStartX;
    Math::float2 _marginUV;
    Math::float2 _marginPixels;
    Math::float2 _captureSize{1024.0f, 768.0f};
    float _elapsed = 0.0f;
};

CORVANE_REGISTER_CLASS(PageLeaf);
