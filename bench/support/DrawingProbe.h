#pragma once

#include "platform/gfx/Backend.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Direct3D.h"
#include "platform/gfx/Ref.h"
#include "platform/gfx/Types.h"
#include "platform/gfx/WindowSystem.h"
#include "platform/gfx/WindowTypes.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace BenchSupport {

// The driver the probes ask for, as their reasons name it: SDL's offscreen
// driver unless the environment names one, so a benchmark needs no display.
inline std::string ProbeDriver() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return std::string(" (SDL_VIDEODRIVER=") + (driver != nullptr ? driver : "") + ")";
}

// Why the current backend cannot start the display, its Direct3D object;
// empty when it can. Without it the render device ends the program in a
// fatal error that names no benchmark and leaves a crash report behind.
inline std::string ProbeDisplay() {
    namespace Gfx = Platform::Gfx;
    const std::string where = ProbeDriver();
    Gfx::Backend& backend = Gfx::Backend::Current();
    if (Gfx::Ref<Gfx::Direct3D>::Adopt(backend.CreateDirect3D(32))) {
        return std::string();
    }
    // The platform's reason names the driver itself.
    const std::string reason = backend.GetLastError();
    return "the display cannot start" + (reason.empty() ? where : ": " + reason);
}

// Why the current backend cannot open what the game's display opens, a
// window and an OpenGL device on it; empty when it can. Without them the
// display device, too, ends the program in a fatal error.
inline std::string ProbeDrawing() {
    namespace Gfx = Platform::Gfx;
    std::string problem = ProbeDisplay();
    if (!problem.empty()) {
        return problem;
    }
    const std::string where = ProbeDriver();
    Gfx::Backend& backend = Gfx::Backend::Current();
    Gfx::WindowSystem& windows = backend.GetWindowSystem();
    Gfx::WindowClass windowClass;
    windowClass.className = "Corvane::BenchDrawingProbe";
    windowClass.procedure = [](Gfx::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
        return Gfx::Backend::Current().GetWindowSystem().DefWindowProc(window, message, wParam, lParam);
    };
    windows.RegisterClass(windowClass);
    const Gfx::WindowHandle window =
        windows.CreateWindow(0, windowClass.className, "probe", Gfx::Style::Popup, 0, 0, 64, 64, nullptr);
    if (window == nullptr) {
        problem = "no window can be opened to draw in" + where;
    } else {
        Gfx::Ref<Gfx::Direct3D> direct3D = Gfx::Ref<Gfx::Direct3D>::Adopt(backend.CreateDirect3D(32));
        Gfx::Ref<Gfx::Device> device;
        Gfx::PresentParameters parameters;
        parameters.backBufferWidth = 64;
        parameters.backBufferHeight = 64;
        parameters.backBufferFormat = Gfx::Format::X8R8G8B8;
        parameters.windowed = true;
        if (!direct3D ||
            Gfx::Failed(direct3D->CreateDevice(0, Gfx::DeviceType::Hal, window, 0x24, parameters, device.Out()))) {
            problem = "no OpenGL device can be made" + where;
        }
        device.Reset();
        direct3D.Reset();
        windows.DestroyWindow(window);
    }
    windows.UnregisterClass(windowClass.className);
    const std::string reason = backend.GetLastError();
    if (!problem.empty() && !reason.empty()) {
        problem += ": " + reason;
    }
    return problem;
}

// The probe of this process, asked once.
inline const std::string& DrawingUnavailable() {
    static const std::string why = ProbeDrawing();
    return why;
}

// False, with the benchmark skipped and the reason given, when the probe
// found a reason: the benchmark names itself in the run's failures and its
// program fails, instead of ending on a fatal error.
inline bool CanRun(benchmark::State& state, const std::string& why) {
    if (why.empty()) {
        return true;
    }
    state.SkipWithError(("cannot run headless: " + why).c_str());
    return false;
}

inline bool CanDraw(benchmark::State& state) {
    return CanRun(state, DrawingUnavailable());
}

} // namespace BenchSupport
