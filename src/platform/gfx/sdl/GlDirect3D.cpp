/*
 * Resolves a window handle to its SDL window, refuses what the GL device cannot serve and leaves
 * the rest to GlDevice::Create. The caller's pointer is cleared first and set only on success, so
 * a failed call never leaves a stale device in it.
 */
#include "platform/gfx/sdl/GlDirect3D.h"

#include "platform/gfx/sdl/GlDevice.h"
#include "platform/gfx/sdl/SdlBackend.h"
#include "platform/gfx/sdl/SdlWindowSystem.h"

namespace Platform::Gfx {

GlDirect3D::GlDirect3D(SdlWindowSystem& windows) : Direct3DBase(windows), _sdlWindows(windows) {}

Result GlDirect3D::CreateDevice(uint32_t adapter, DeviceType type, WindowHandle focusWindow, uint32_t behaviourFlags,
                                PresentParameters& parameters, Device** device) {
    if (!device) {
        return Results::InvalidCall;
    }
    *device = nullptr;
    SDL_Window* window = _sdlWindows.GetSdlWindow(focusWindow);
    // Only windowed parameters pass, and adapter is an index: with one adapter, 0 passes and 1 is
    // refused.
    if (!window || !parameters.windowed || adapter >= GetAdapterCount()) {
        SdlBackend::LastError() = "CreateDevice needs an open window and windowed parameters";
        return Results::InvalidCall;
    }
    GlDevice* created = nullptr;
    std::string error;
    Result r = GlDevice::Create(window, parameters, &created, error);
    if (Failed(r)) {
        SdlBackend::LastError() = error;
        return r;
    }
    *device = created;
    return Results::Ok;
}

} // namespace Platform::Gfx
