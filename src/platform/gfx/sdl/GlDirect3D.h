#pragma once

#include "platform/gfx/Direct3DBase.h"

namespace Platform::Gfx {

class SdlWindowSystem;

// The real Direct3D object: adapter answers from the display facts, devices
// over OpenGL on the SDL windows.
class GlDirect3D : public Direct3DBase {
public:
    explicit GlDirect3D(SdlWindowSystem& windows);

    // NotAvailable when the window has no OpenGL 3.3 core context; the reason
    // is in SdlBackend::LastError().
    Result CreateDevice(uint32_t adapter, DeviceType type, WindowHandle focusWindow, uint32_t behaviourFlags,
                        PresentParameters& parameters, Device** device) override;

private:
    SdlWindowSystem& _sdlWindows;
};

} // namespace Platform::Gfx
