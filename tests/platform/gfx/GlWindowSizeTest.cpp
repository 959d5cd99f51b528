#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/EnvScope.h"
#include "platform/gfx/Backend.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Direct3D.h"
#include "platform/gfx/Ref.h"
#include "platform/gfx/WindowSystem.h"
#include "platform/gfx/sdl/SdlBackend.h"
#include "platform/gfx/sdl/SdlWindowSystem.h"
#include "support/WaitFor.h"
#include "support/WindowedPresent.h"

#include <SDL_syswm.h>

// Last: its macros (None, Status, Bool...) would reach the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace Platform::Gfx;

namespace {

intptr_t QuietProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return Backend::Current().GetWindowSystem().DefWindowProc(window, message, wParam, lParam);
}

int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

struct Size {
    int width;
    int height;
};

// The real device in a real window on an X server with no window manager,
// whose size another client changes, as a window manager or xdotool does.
// Only with an X server named for it (CORVANE_TEST_X_DISPLAY, which the
// display test sets to its own Xvfb): a run of the test binaries opens no
// window on a desktop.
class GlWindowSizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* named = std::getenv("CORVANE_TEST_X_DISPLAY");
        if (named == nullptr || *named == 0) {
            GTEST_SKIP() << "needs an X server of its own: the display test runs it with CORVANE_TEST_X_DISPLAY set";
        }
        _displayName.emplace("DISPLAY", named);
        _driver.emplace("SDL_VIDEODRIVER", "x11");
        _outside = XOpenDisplay(named);
        ASSERT_NE(_outside, nullptr) << "cannot open the X server " << named;
        // The process's own backend, as the game's: SDL's video, once started,
        // stays to the end of the process.
        WindowSystem& windows = Backend::Current().GetWindowSystem();
        _sdlWindows = dynamic_cast<SdlWindowSystem*>(&windows);
        ASSERT_NE(_sdlWindows, nullptr) << "another backend is installed";
        const char* driver = SDL_GetCurrentVideoDriver();
        ASSERT_STREQ(driver ? driver : "none", "x11") << "SDL's video started before this test on another driver: run it alone";
        WindowClass cls;
        cls.className = "Corvane::GlWindowSizeTest";
        cls.procedure = QuietProc;
        windows.RegisterClass(cls);
        _window = windows.CreateWindow(0, cls.className, "size test", Style::Popup | Style::Visible, 0, 0, 1024, 768, nullptr);
        ASSERT_NE(_window, nullptr) << "no window: " << SdlBackend::LastError();
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(_sdlWindows->GetSdlWindow(_window), &info));
        _xWindow = info.info.x11.window;
        _d3d = Ref<Direct3D>::Adopt(Backend::Current().CreateDirect3D(32));
        ASSERT_TRUE(_d3d) << "no Direct3D object: " << SdlBackend::LastError();
        PresentParameters p = TestSupport::WindowedPresent(_window);
        ASSERT_EQ(_d3d->CreateDevice(0, DeviceType::Hal, _window, CreateFlags::SoftwareVertexProcessing, p, _device.Out()), Results::Ok)
            << SdlBackend::LastError();
        _oldHandler = XSetErrorHandler(IgnoreXError);
        _handlerSet = true;
    }

    void TearDown() override {
        if (_handlerSet) {
            XSetErrorHandler(_oldHandler);
        }
        _device.Reset();
        _d3d.Reset();
        if (_sdlWindows) {
            if (_window) {
                _sdlWindows->DestroyWindow(_window);
            }
            _sdlWindows->UnregisterClass("Corvane::GlWindowSizeTest");
        }
        if (_outside) {
            XCloseDisplay(_outside);
        }
    }

    // The frame's pump: the messages, with the sizes the server told so far.
    void Pump() {
        Message m;
        while (_sdlWindows->PeekMessage(m, nullptr, true)) {
            _sdlWindows->DispatchMessage(m);
        }
    }

    void Resize(Size size) {
        XResizeWindow(_outside, _xWindow, static_cast<unsigned>(size.width), static_cast<unsigned>(size.height));
        XSync(_outside, False);
    }

    Size LaidOutFor() {
        uint32_t width = 0;
        uint32_t height = 0;
        _sdlWindows->GetDrawableSize(_window, width, height);
        return {static_cast<int>(width), static_cast<int>(height)};
    }

    // The rest of a frame begun: the back buffer in one colour, shown.
    void EndFrame(uint32_t argb) {
        ASSERT_EQ(_device->Clear(0, nullptr, ClearFlags::Target, argb, 1.0f, 0), Results::Ok);
        ASSERT_EQ(_device->EndScene(), Results::Ok);
        ASSERT_EQ(_device->Present(), Results::Ok);
    }

    // The window's pixel as the server shows it (0xRRGGBB), or ~0 when it
    // cannot be read.
    uint32_t ShownPixel(int x, int y) {
        XImage* image = XGetImage(_outside, _xWindow, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) {
            return ~0u;
        }
        const auto pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFF);
        XDestroyImage(image);
        return pixel;
    }

    bool FillsWindow(Size size, uint32_t rgb) {
        for (const Size corner : {Size{0, 0}, Size{size.width - 1, 0}, Size{0, size.height - 1}, Size{size.width - 1, size.height - 1}}) {
            if (ShownPixel(corner.width, corner.height) != rgb) {
                return false;
            }
        }
        return true;
    }

    std::optional<PlatformTest::EnvScope> _displayName;
    std::optional<PlatformTest::EnvScope> _driver;
    Display* _outside = nullptr;
    SdlWindowSystem* _sdlWindows = nullptr;
    WindowHandle _window = nullptr;
    ::Window _xWindow = 0;
    Ref<Direct3D> _d3d;
    Ref<Device> _device;
    XErrorHandler _oldHandler = nullptr;
    bool _handlerSet = false;
};

// The server sizes the window after the frame's pump and before its scene
// begins (a window manager answering a switch at that moment): the frame is
// laid out for the size GL draws the window at, and the copy fills it.
TEST_F(GlWindowSizeTest, AWindowSizedBetweenTheFramesPumpAndItsSceneGetsAFrameForItsNewSize) {
    struct Case {
        const char* what;
        std::vector<Size> sizes;  // as the server applies them, in that order
    };
    const Case cases[] = {
        {"grown to the monitor", {{1280, 1024}}},
        {"shrunk", {{800, 600}}},
        {"sized twice, as a manager that answers with two configure events", {{1152, 864}, {1280, 960}}},
        {"back to the first size", {{1024, 768}}},
    };
    uint32_t colour = 0xFF204060u;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A whole frame at the size the window has now.
        Pump();
        ASSERT_EQ(_device->BeginScene(), Results::Ok);
        EndFrame(colour);
        const Size before = LaidOutFor();
        // The next frame's pump, then the server's word, then its scene.
        Pump();
        for (const Size size : c.sizes) {
            Resize(size);
        }
        ASSERT_EQ(_device->BeginScene(), Results::Ok);
        const Size after = c.sizes.back();
        const Size laidOut = LaidOutFor();
        EXPECT_EQ(laidOut.width, after.width) << "the frame is laid out for " << laidOut.width << " x " << laidOut.height
                                              << ", the window shows " << after.width << " x " << after.height << " (it showed "
                                              << before.width << " x " << before.height << ")";
        EXPECT_EQ(laidOut.height, after.height);
        colour += 0x00101010u;
        EndFrame(colour);
        EXPECT_TRUE(TestSupport::WaitFor([&] { return FillsWindow(after, colour & 0xFFFFFF); }, std::chrono::seconds(20)))
            << "the frame does not fill the " << after.width << " x " << after.height << " window: its corners show "
            << std::hex << ShownPixel(0, 0) << " " << ShownPixel(after.width - 1, 0) << " " << ShownPixel(0, after.height - 1) << " "
            << ShownPixel(after.width - 1, after.height - 1) << ", not " << (colour & 0xFFFFFF);
    }
}

// The server sizes the window again once the frame's scene began: GL keeps
// the size it took as the scene began, the one the frame is laid out for, so
// the frame reaches the window whole, from its top-left corner. Had GL taken
// the size only at the copy, it would draw the window at its new size, and
// the frame laid out for the old one would sit at the bottom of a taller
// window.
TEST_F(GlWindowSizeTest, AWindowSizedAfterItsSceneBeganGetsTheWholeFrameItWasLaidOutFor) {
    struct Case {
        const char* what;
        Size during;
    };
    const Case cases[] = {
        {"grown to the monitor", {1280, 1024}},
        {"grown in height only", {1024, 1000}},
    };
    const Size start = {1024, 768};
    uint32_t colour = 0xFF406080u;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A whole frame at the starting size.
        Resize(start);
        Pump();
        ASSERT_EQ(_device->BeginScene(), Results::Ok);
        EndFrame(colour);
        // The next frame's scene begins, then the server's word.
        Pump();
        ASSERT_EQ(_device->BeginScene(), Results::Ok);
        const Size laidOut = LaidOutFor();
        EXPECT_EQ(laidOut.width, start.width);
        EXPECT_EQ(laidOut.height, start.height);
        Resize(c.during);
        colour += 0x00101010u;
        EndFrame(colour);
        EXPECT_TRUE(TestSupport::WaitFor([&] { return FillsWindow(laidOut, colour & 0xFFFFFF); }, std::chrono::seconds(20)))
            << "the frame laid out for " << laidOut.width << " x " << laidOut.height << " is not whole in the window's top-left "
            << "corner: the corners of that area show " << std::hex << ShownPixel(0, 0) << " " << ShownPixel(laidOut.width - 1, 0)
            << " " << ShownPixel(0, laidOut.height - 1) << " " << ShownPixel(laidOut.width - 1, laidOut.height - 1) << ", not "
            << (colour & 0xFFFFFF);
    }
}

} // namespace
