#pragma once

#include "platform/gfx/Ref.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/Types.h"
#include "render/RenderTargetBase.h"

namespace Direct3D9 {

// The render target on the Direct3D device. The default render target owns no
// surface: each pass binds the device's back buffer and runs without depth.
class D3D9RenderTarget : public Base::RenderTargetBase {
    CORVANE_DECLARE_CLASS(Direct3D9::D3D9RenderTarget);

public:
    D3D9RenderTarget() = default;

    // Takes the size and format of the display device's current mode.
    void Setup();
    void BeginPass();
    void EndPass();
    // Drops the surfaces it owns; the target is no longer valid.
    void Discard();

    uint32_t GetMultiSampleType() const { return _multiSampleType; }
    uint32_t GetMultiSampleQuality() const { return _multiSampleQuality; }
    Platform::Gfx::Format GetD3D9Format() const { return _d3dFormat; }

protected:
    ~D3D9RenderTarget() override = default;

private:
    Platform::Gfx::Ref<Platform::Gfx::Surface> _surface;
    Platform::Gfx::Ref<Platform::Gfx::Surface> _depthStencilSurface;
    uint32_t _multiSampleType = 0;
    uint32_t _multiSampleQuality = 0;
    Platform::Gfx::Format _d3dFormat = Platform::Gfx::Format::Unknown;
    bool _needsResolve = false;
};

} // namespace Direct3D9

CORVANE_REGISTER_CLASS(Direct3D9::D3D9RenderTarget);
