/*
 * Keeps the size, format, clear values and status flags of a render target as plain data. The
 * public setters only record what they are given: they check no range and touch no device, so a
 * new value matters once other code reads it. The valid and in-pass flags are readable by everyone
 * but are changed through protected setters, which leaves them to the subclass that does the real
 * work.
 */
#pragma once

#include "foundation/core/RefCounted.h"

#include <cstdint>

namespace Base {

// What a render pass draws into and how the pass begins with a clear. The
// system has one: the default render target, the back buffer.
class RenderTargetBase : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Base::RenderTargetBase);

public:
    // Bits to be combined with |: ClearColor | ClearDepth is 3, and all three together are 7. The
    // initial value of 0 selects none.
    enum ClearFlag : uint32_t {
        ClearColor = 1,
        ClearDepth = 2,
        ClearStencil = 4,
    };

    RenderTargetBase() = default;

    // Not supported: ends the process.
    virtual void ResolveDepthBuffer();

    void SetWidth(uint32_t width) { _width = width; }
    uint32_t GetWidth() const { return _width; }
    void SetHeight(uint32_t height) { _height = height; }
    uint32_t GetHeight() const { return _height; }
    void SetRenderTargetIndex(uint32_t index) { _renderTargetIndex = index; }
    uint32_t GetRenderTargetIndex() const { return _renderTargetIndex; }
    void SetClearFlags(uint32_t flags) { _clearFlags = flags; }
    uint32_t GetClearFlags() const { return _clearFlags; }
    void SetClearColor(float red, float green, float blue, float alpha) {
        _clearColor[0] = red;
        _clearColor[1] = green;
        _clearColor[2] = blue;
        _clearColor[3] = alpha;
    }
    // Points at the four floats inside this object, in the order red, green, blue, alpha. It must
    // not outlive the target, and it shows the values of later SetClearColor calls.
    const float* GetClearColor() const { return _clearColor; }
    void SetClearDepth(float depth) { _clearDepth = depth; }
    float GetClearDepth() const { return _clearDepth; }
    void SetClearStencil(uint8_t stencil) { _clearStencil = stencil; }
    uint8_t GetClearStencil() const { return _clearStencil; }
    void SetAntiAliasQuality(uint32_t quality) { _antiAliasQuality = quality; }
    uint32_t GetAntiAliasQuality() const { return _antiAliasQuality; }
    void SetPixelFormat(uint32_t pixelFormat) { _pixelFormat = pixelFormat; }
    uint32_t GetPixelFormat() const { return _pixelFormat; }
    void SetDefaultRenderTarget(bool isDefault) { _isDefaultRenderTarget = isDefault; }
    bool IsDefaultRenderTarget() const { return _isDefaultRenderTarget; }
    bool IsValid() const { return _isValid; }
    bool IsInBeginPass() const { return _inBeginPass; }

protected:
    ~RenderTargetBase() override = default;

    // The flags themselves are private, so subclasses go through these two setters. Neither one
    // changes the other flag: a subclass that invalidates its target during a pass has to reset
    // both.
    void SetValid(bool valid) { _isValid = valid; }
    void SetInBeginPass(bool inPass) { _inBeginPass = inPass; }

private:
    uint32_t _width = 0;
    uint32_t _height = 0;
    uint32_t _renderTargetIndex = 0;
    uint32_t _clearFlags = 0;
    float _clearColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // The far end of Direct3D's usual 0 to 1 depth range, so after a clear nearer geometry passes
    // a less-or-equal test.
    float _clearDepth = 1.0f;
    uint8_t _clearStencil = 0;
    uint32_t _antiAliasQuality = 0;
    uint32_t _pixelFormat = 0;
    // A newly constructed target is not valid until a subclass calls SetValid(true).
    bool _isValid = false;
    bool _inBeginPass = false;
    bool _isDefaultRenderTarget = false;
};

} // namespace Base

CORVANE_REGISTER_CLASS(Base::RenderTargetBase);
