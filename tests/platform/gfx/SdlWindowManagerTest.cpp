#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/EnvScope.h"
#include "platform/gfx/Backend.h"
#include "platform/gfx/WindowSystem.h"
#include "platform/gfx/sdl/SdlWindowSystem.h"

#include <SDL_syswm.h>

// Last: its macros (None, Status, Bool...) would reach the headers above.
#include <X11/Xlib.h>

using namespace Platform::Gfx;

namespace {

intptr_t QuietProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return Backend::Current().GetWindowSystem().DefWindowProc(window, message, wParam, lParam);
}

// SDL's own connection to the X server named for the test, with a window
// of the game's that no one shows. Only with an X server of its own
// (CORVANE_TEST_X_DISPLAY, as the display test sets it).
void RefuseAFocusRequest() {
    const char* named = std::getenv("CORVANE_TEST_X_DISPLAY");
    PlatformTest::EnvScope display("DISPLAY", named);
    PlatformTest::EnvScope driver("SDL_VIDEODRIVER", "x11");
    WindowSystem& windows = Backend::Current().GetWindowSystem();
    auto* sdlWindows = dynamic_cast<SdlWindowSystem*>(&windows);
    if (sdlWindows == nullptr || !sdlWindows->IsVideoAvailable()) {
        std::exit(4);
    }
    WindowClass cls;
    cls.className = "Corvane::SdlWindowManagerTest";
    cls.procedure = QuietProc;
    windows.RegisterClass(cls);
    WindowHandle window = windows.CreateWindow(0, cls.className, "unseen", Style::Popup, 0, 0, 640, 480, nullptr);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(sdlWindows->GetSdlWindow(window), &info) || info.subsystem != SDL_SYSWM_X11) {
        std::exit(5);
    }
    // What SDL does itself when it shows a window under a manager that
    // started after it, and the manager unmaps it meanwhile: BadMatch.
    XSetInputFocus(info.info.x11.display, info.info.x11.window, RevertToNone, CurrentTime);
    XSync(info.info.x11.display, False);
    windows.DestroyWindow(window);
    std::exit(0);
}

} // namespace

TEST(SdlWindowManagerTest, ARequestTheXServerRefusesDoesNotEndTheGame) {
    const char* named = std::getenv("CORVANE_TEST_X_DISPLAY");
    if (named == nullptr || *named == 0) {
        GTEST_SKIP() << "needs an X server of its own: the display test runs it with CORVANE_TEST_X_DISPLAY set";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RefuseAFocusRequest(), ::testing::ExitedWithCode(0), "");
}

TEST(SdlWindowManagerTest, AWindowMovedAlongOneAxisIsMovedThere) {
    // On whatever driver the process's backend has; the place asked is SDL's.
    WindowSystem& windows = Backend::Current().GetWindowSystem();
    auto* sdlWindows = dynamic_cast<SdlWindowSystem*>(&windows);
    ASSERT_NE(sdlWindows, nullptr);
    ASSERT_TRUE(sdlWindows->IsVideoAvailable()) << sdlWindows->GetInitError();
    WindowClass cls;
    cls.className = "Corvane::SdlWindowMoveTest";
    cls.procedure = QuietProc;
    windows.RegisterClass(cls);
    WindowHandle window = windows.CreateWindow(0, cls.className, "moved", Style::Popup, 10, 20, 640, 480, nullptr);
    ASSERT_NE(window, nullptr) << sdlWindows->GetInitError();
    struct Step {
        int x;
        int y;
    };
    const Step steps[] = {{50, 20}, {50, 90}, {30, 40}, {30, 40}};
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.x << " " << step.y);
        windows.SetWindowPos(window, nullptr, step.x, step.y, 640, 480, 0);
        int x = 0;
        int y = 0;
        SDL_GetWindowPosition(sdlWindows->GetSdlWindow(window), &x, &y);
        EXPECT_EQ(x, step.x);
        EXPECT_EQ(y, step.y);
    }
    windows.DestroyWindow(window);
    windows.UnregisterClass(cls.className);
}
