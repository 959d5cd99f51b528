#pragma once

#include "platform/gfx/Backend.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Direct3D.h"
#include "platform/gfx/Ref.h"
#include "platform/gfx/Types.h"
#include "platform/gfx/WindowSystem.h"
#include "platform/gfx/WindowTypes.h"
#include "support/DrawingProbe.h"

#include <cstdint>
#include <string>

namespace BenchSupport {

// A shown popup window at (0, 0) on the current backend with a windowed
// device on it whose back buffer is the window's size and which presents
// at once, unsynced: what the drawing benchmarks draw in.
struct WindowDevice {
    Platform::Gfx::WindowHandle window = nullptr;
    Platform::Gfx::Ref<Platform::Gfx::Direct3D> d3d;
    Platform::Gfx::Ref<Platform::Gfx::Device> device;

    // False when the window, the Direct3D object or the device is missing.
    bool Open(const char* className, uint32_t width, uint32_t height) {
        namespace Gfx = Platform::Gfx;
        Gfx::Backend& backend = Gfx::Backend::Current();
        Gfx::WindowSystem& windows = backend.GetWindowSystem();
        Gfx::WindowClass cls;
        cls.className = className;
        cls.procedure = [](Gfx::WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
            return Gfx::Backend::Current().GetWindowSystem().DefWindowProc(w, m, wp, lp);
        };
        windows.RegisterClass(cls);
        window = windows.CreateWindow(0, cls.className, "bench", Gfx::Style::Popup | Gfx::Style::Visible, 0, 0,
                                      static_cast<int32_t>(width), static_cast<int32_t>(height), nullptr);
        d3d = Gfx::Ref<Gfx::Direct3D>::Adopt(backend.CreateDirect3D(32));
        if (!window || !d3d) {
            return false;
        }
        Gfx::PresentParameters p;
        p.backBufferWidth = width;
        p.backBufferHeight = height;
        p.backBufferFormat = Gfx::Format::X8R8G8B8;
        p.windowed = true;
        p.presentationInterval = Gfx::PresentInterval::Immediate;
        return !Gfx::Failed(d3d->CreateDevice(0, Gfx::DeviceType::Hal, window, 0x24, p, device.Out()));
    }

    // Opens them where the backend can draw; why not, else (empty when open).
    std::string OpenOrSayWhy(const char* className, uint32_t width, uint32_t height) {
        std::string problem = DrawingUnavailable();
        if (problem.empty() && !Open(className, width, height)) {
            problem = "no window with an OpenGL device: " + Platform::Gfx::Backend::Current().GetLastError();
        }
        return problem;
    }
};

} // namespace BenchSupport
