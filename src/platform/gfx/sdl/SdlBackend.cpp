/*
 * Creates the window system on first use and hands out the Direct3D, input and effect pool objects
 * built on this layer. Failure texts go into a string kept per thread, which GetLastError reads
 * back.
 */
#include "platform/gfx/sdl/SdlBackend.h"

#include "platform/gfx/EffectPool.h"
#include "platform/gfx/sdl/BusAutolaunchBlock.h"
#include "platform/gfx/sdl/GlDirect3D.h"
#include "platform/gfx/sdl/NullDirectInput.h"
#include "platform/gfx/sdl/SdlWindowSystem.h"

namespace Platform::Gfx {

SdlBackend::SdlBackend() = default;

SdlBackend::SdlBackend(DisplayFacts facts) : _facts(std::move(facts)) {}

SdlBackend::~SdlBackend() = default;

bool& SdlBackend::OneContextOnly() {
    static bool one = false;
    return one;
}

std::string& SdlBackend::LastError() {
    thread_local std::string error;
    return error;
}

SdlWindowSystem& SdlBackend::GetSdlWindows() {
    if (!_windows) {
        const BusAutolaunchBlock noBusLaunch;
        // The window system gets a pointer into _facts, so _facts must outlive it; being declared
        // before _windows, it is destroyed after it. The object is kept even when video fails to
        // start, so later calls do not try again.
        _windows = std::make_unique<SdlWindowSystem>(_facts ? &*_facts : nullptr);
        if (!_windows->IsVideoAvailable()) {
            LastError() = _windows->GetInitError();
        }
    }
    return *_windows;
}

WindowSystem& SdlBackend::GetWindowSystem() {
    return GetSdlWindows();
}

Direct3D* SdlBackend::CreateDirect3D(uint32_t sdkVersion) {
    SdlWindowSystem& windows = GetSdlWindows();
    if (!windows.IsVideoAvailable()) {
        // Set again here because the first failure may have been recorded on another thread.
        LastError() = windows.GetInitError();
        return nullptr;
    }
    return new GlDirect3D(windows);
}

Result SdlBackend::CreateDirectInput(uint32_t version, DirectInput** directInput) {
    if (!directInput) {
        return Results::InvalidCall;
    }
    *directInput = new NullDirectInput();
    return Results::Ok;
}

Result SdlBackend::CreateEffectPool(EffectPool** pool) {
    if (!pool) {
        return Results::InvalidCall;
    }
    *pool = new EffectPool();
    return Results::Ok;
}

} // namespace Platform::Gfx
