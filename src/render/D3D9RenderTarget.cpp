/*
 * Binds and clears the surfaces a pass draws into. Setup copies size and format from the display
 * mode and works out the multisample settings; BeginPass binds and clears, EndPass unbinds, and
 * Discard drops the surfaces before a device reset. Setup needs only the shared adapter object,
 * while the pass methods need an open render device.
 */
#include "render/D3D9RenderTarget.h"

#include "graphics/display/DisplayDeviceBase.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Direct3D.h"
#include "render/D3D9RenderDevice.h"
#include "render/D3D9Types.h"

namespace Direct3D9 {

CORVANE_IMPLEMENT_CLASS(Direct3D9::D3D9RenderTarget, "D9RT", Base::RenderTargetBase);

namespace Gfx = Platform::Gfx;

void D3D9RenderTarget::Setup() {
    SetValid(true);
    // Without a display device, size and pixel format keep the values they had.
    if (Base::DisplayDeviceBase* display = Base::DisplayDeviceBase::Instance()) {
        const CoreGraphics::DisplayMode& mode = display->GetDisplayMode();
        SetWidth(static_cast<uint32_t>(mode.GetWidth()));
        SetHeight(static_cast<uint32_t>(mode.GetHeight()));
        SetPixelFormat(mode.GetPixelFormat());
    }
    SetAntiAliasQuality(0);
    _d3dFormat = D3D9Types::AsD3D9PixelFormat(GetPixelFormat());
    _multiSampleType = D3D9Types::AsD3D9MultiSampleType(GetAntiAliasQuality());
    Gfx::Direct3D* d3d = D3D9RenderDevice::GetDirect3D();
    uint32_t qualityLevels = 0;
    Gfx::Result colour = d3d->CheckDeviceMultiSampleType(0, Gfx::DeviceType::Hal, _d3dFormat, false,
                                                         static_cast<Gfx::MultiSampleType>(_multiSampleType), &qualityLevels);
    Gfx::Result depth = d3d->CheckDeviceMultiSampleType(0, Gfx::DeviceType::Hal, Gfx::Format::D24S8, false,
                                                        static_cast<Gfx::MultiSampleType>(_multiSampleType), nullptr);
    if (colour == Gfx::Results::NotAvailable || depth == Gfx::Results::NotAvailable) {
        _multiSampleType = 0;
        _multiSampleQuality = 0;
    }
    // Quality levels count from 0, so the highest is one less than their number: 4 levels give 3.
    // The test for 0 keeps the unsigned subtraction from wrapping.
    _multiSampleQuality = qualityLevels > 0 ? qualityLevels - 1 : 0;
    _needsResolve = false;
}

void D3D9RenderTarget::BeginPass() {
    Gfx::Device* device = D3D9RenderDevice::Instance()->GetDirect3DDevice();
    if (_surface) {
        device->SetRenderTarget(GetRenderTargetIndex(), _surface.Get());
    } else {
        Gfx::Ref<Gfx::Surface> backBuffer;
        // Fetched anew for each pass and let go at the end of this block, so no reference to the
        // back buffer is left over to block a reset.
        device->GetBackBuffer(0, 0, Gfx::BackBufferType::Mono, backBuffer.Out());
        device->SetRenderTarget(GetRenderTargetIndex(), backBuffer.Get());
    }
    if (_depthStencilSurface || !IsDefaultRenderTarget()) {
        device->SetDepthStencilSurface(_depthStencilSurface.Get());
    } else {
        // Null also takes off the depth buffer that the device made for itself at creation.
        device->SetDepthStencilSurface(nullptr);
    }
    SetInBeginPass(true);

    uint32_t flags = 0;
    if (GetClearFlags() & ClearColor) {
        flags |= Gfx::ClearFlags::Target;
    }
    // Direct3D fails a clear of depth or stencil when no depth surface is bound, so these flags
    // are added only when there is one.
    if (_depthStencilSurface) {
        flags |= (GetClearFlags() & ClearDepth) ? Gfx::ClearFlags::ZBuffer : 0;
        flags |= (GetClearFlags() & ClearStencil) ? Gfx::ClearFlags::Stencil : 0;
    }
    if (flags != 0) {
        const float* c = GetClearColor();
        device->Clear(0, nullptr, flags, Gfx::ColorValue(c[0], c[1], c[2], c[3]), GetClearDepth(), GetClearStencil());
    }
}

void D3D9RenderTarget::EndPass() {
    // Target 0 stays bound, because Direct3D allows null only for the others; the next pass
    // replaces it.
    if (GetRenderTargetIndex() > 0) {
        D3D9RenderDevice::Instance()->GetDirect3DDevice()->SetRenderTarget(GetRenderTargetIndex(), nullptr);
    }
    SetInBeginPass(false);
}

// Size and format are kept, but the target counts as invalid until Setup runs again.
void D3D9RenderTarget::Discard() {
    SetValid(false);
    _surface.Reset();
    _depthStencilSurface.Reset();
}

} // namespace Direct3D9
