#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/EnvScope.h"
#include "platform/LogSeam.h"
#include "platform/gfx/Backend.h"
#include "platform/gfx/WindowSystem.h"
#include "platform/gfx/sdl/SdlWindowManager.h"
#include "platform/gfx/sdl/SdlWindowSystem.h"

#include <SDL_syswm.h>

// Last: its macros (None, Status, Bool...) would reach the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

using namespace Platform::Gfx;

namespace {

intptr_t QuietProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return Backend::Current().GetWindowSystem().DefWindowProc(window, message, wParam, lParam);
}

// The window system on the X server the caller named, with a class of quiet
// windows registered; in a death test's child, which ends with code 4 where
// SDL's video does not start there.
SdlWindowSystem& QuietWindowsOrExit(const char* className) {
    auto* sdlWindows = dynamic_cast<SdlWindowSystem*>(&Backend::Current().GetWindowSystem());
    if (sdlWindows == nullptr || !sdlWindows->IsVideoAvailable()) {
        std::exit(4);
    }
    WindowClass cls;
    cls.className = className;
    cls.procedure = QuietProc;
    sdlWindows->RegisterClass(cls);
    return *sdlWindows;
}

// A window of the game's that no one shows, on SDL's own connection to the X
// server named for the test. Only with an X server of its own
// (CORVANE_TEST_X_DISPLAY, as the display test sets it); in a death test's
// child, which ends with code 4 or 5 when the window cannot be had.
class UnseenWindow {
public:
    UnseenWindow() : _display("DISPLAY", std::getenv("CORVANE_TEST_X_DISPLAY")), _driver("SDL_VIDEODRIVER", "x11") {
        SdlWindowSystem* sdlWindows = &QuietWindowsOrExit("Corvane::SdlWindowManagerTest");
        _window = _windows.CreateWindow(0, "Corvane::SdlWindowManagerTest", "unseen", Style::Popup, 0, 0, 640, 480, nullptr);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (_window == nullptr || !SDL_GetWindowWMInfo(sdlWindows->GetSdlWindow(_window), &info) ||
            info.subsystem != SDL_SYSWM_X11) {
            std::exit(5);
        }
        display = info.info.x11.display;
        window = info.info.x11.window;
        sdl = sdlWindows->GetSdlWindow(_window);
    }
    ~UnseenWindow() { _windows.DestroyWindow(_window); }

    ::Display* display = nullptr;
    ::Window window = 0;
    SDL_Window* sdl = nullptr;

private:
    PlatformTest::EnvScope _display;
    PlatformTest::EnvScope _driver;
    WindowSystem& _windows = Backend::Current().GetWindowSystem();
    WindowHandle _window = nullptr;
};

// What reaches the game's log, and its debug output, on standard error.
void WriteMarked(Platform::LogSeam::Kind kind, const char* line) {
    const char* mark = kind == Platform::LogSeam::Kind::Warning ? "[log] " : kind == Platform::LogSeam::Kind::DebugOut ? "[debug] " : "";
    std::fprintf(stderr, "%s%s", mark, line);
}

void RefuseRequests() {
    UnseenWindow unseen;
    Platform::LogSeam::SetWriter(WriteMarked);
    // What SDL does itself when it shows a window under a manager that
    // started after it, and the manager unmaps it meanwhile: BadMatch.
    XSetInputFocus(unseen.display, unseen.window, RevertToNone, CurrentTime);
    XSync(unseen.display, False);
    // A request of our own the server refuses, twice: BadWindow.
    for (int i = 0; i < 2; i++) {
        const unsigned char value = 1;
        XChangeProperty(unseen.display, 0, XA_WM_NAME, XA_STRING, 8, PropModeReplace, &value, 1);
        XSync(unseen.display, False);
    }
    // Wider than the server keeps a pixmap: BadAlloc.
    XCreatePixmap(unseen.display, unseen.window, 65535, 1, 24);
    XSync(unseen.display, False);
    Platform::LogSeam::SetWriter(nullptr);
    std::exit(0);
}

void LoseTheDisplay() {
    UnseenWindow unseen;
    // As when the server ends: the connection's reads meet its end.
    shutdown(ConnectionNumber(unseen.display), SHUT_RD);
    XSync(unseen.display, False);
    std::exit(0);
}

// Plays a manager that owns the screen's selection, on a connection of its
// own, and answers the game's probe by refusing the conversion.
void AnswerAProbe() {
    UnseenWindow unseen;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    ::Display* manager = XOpenDisplay(nullptr);
    if (manager == nullptr) {
        std::exit(6);
    }
    const Atom selection = XInternAtom(manager, ("WM_S" + std::to_string(DefaultScreen(manager))).c_str(), False);
    const ::Window owner = XCreateSimpleWindow(manager, DefaultRootWindow(manager), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(manager, selection, owner, CurrentTime);
    XSync(manager, False);
    SdlWindowManager::Probe(unseen.sdl);
    XEvent request{};
    for (int i = 0; i < 500 && request.type != SelectionRequest; i++) {
        if (XPending(manager) > 0) {
            XNextEvent(manager, &request);
        } else {
            SDL_Delay(10);
        }
    }
    if (request.type != SelectionRequest) {
        std::fprintf(stderr, "the probe never reached the manager\n");
        std::exit(1);
    }
    if (request.xselectionrequest.requestor == unseen.window) {
        std::fprintf(stderr, "the probe's requestor is the game's window\n");
    }
    // SDL asks the game's window for its children as it moves it, and loses
    // the list it is given.
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(manager, unseen.window, &root, &parent, &children, &count) && count > 0) {
        std::fprintf(stderr, "the game's window has %u children\n", count);
    }
    if (children != nullptr) {
        XFree(children);
    }
    XEvent answer{};
    answer.xselection.type = SelectionNotify;
    answer.xselection.requestor = request.xselectionrequest.requestor;
    answer.xselection.selection = request.xselectionrequest.selection;
    answer.xselection.target = request.xselectionrequest.target;
    answer.xselection.property = 0;
    answer.xselection.time = request.xselectionrequest.time;
    XSendEvent(manager, request.xselectionrequest.requestor, False, 0, &answer);
    XSync(manager, False);
    for (int i = 0; i < 500; i++) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            uint64_t xWindow = 0;
            if (SdlWindowManager::HearAnswer(event, xWindow) == SdlWindowManager::Answer::Probe) {
                std::fprintf(stderr, "the answer is the probe's of window %s\n", xWindow == unseen.window ? "the game's" : "another");
                std::exit(0);
            }
        }
        SDL_Delay(10);
    }
    std::fprintf(stderr, "the answer was never heard\n");
    std::exit(1);
}

// Reads the active window the root names, as a manager leaves it, and says
// where the game reads another than it should.
void ReadTheActiveWindow() {
    UnseenWindow unseen;
    const ::Window root = DefaultRootWindow(unseen.display);
    const Atom active = XInternAtom(unseen.display, "_NET_ACTIVE_WINDOW", False);
    const ::Window other = XCreateSimpleWindow(unseen.display, root, 0, 0, 1, 1, 0, 0, 0);
    using Focus = WindowManagerDialogue::Focus;
    struct Case {
        const char* name;
        bool written;
        ::Window named;
        Focus focus;
    };
    const Case cases[] = {
        {"no active window", true, 0, Focus::Nobody},
        {"another program's window", true, other, Focus::AnotherClient},
        {"the game's window", true, unseen.window, Focus::ThisWindow},
        {"nothing written, as without a manager", false, 0, Focus::Nobody},
    };
    for (const Case& c : cases) {
        if (c.written) {
            const unsigned long named = c.named;
            XChangeProperty(unseen.display, root, active, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&named), 1);
        } else {
            XDeleteProperty(unseen.display, root, active);
        }
        XSync(unseen.display, False);
        const Focus read = SdlWindowManager::ReadFocus(unseen.sdl);
        if (read != c.focus) {
            const char* const names[] = {"unknown", "this window", "nobody", "another client"};
            std::fprintf(stderr, "%s: read as %s, not %s\n", c.name, names[static_cast<int>(read)], names[static_cast<int>(c.focus)]);
        }
    }
    XDeleteProperty(unseen.display, root, active);
    XDestroyWindow(unseen.display, other);
    XSync(unseen.display, False);
    std::exit(0);
}

// A game that reads its options after it made its window, and finds full
// screen there: the window must not be seen framed first. A manager is played
// by a check window that names the full-screen state, and never answers.
void StartInFullScreen() {
    ::Display* own = XOpenDisplay(std::getenv("CORVANE_TEST_X_DISPLAY"));
    if (own == nullptr) {
        std::exit(6);
    }
    const ::Window root = DefaultRootWindow(own);
    const Atom check = XInternAtom(own, "_NET_SUPPORTING_WM_CHECK", False);
    const Atom supported = XInternAtom(own, "_NET_SUPPORTED", False);
    const ::Window manager = XCreateSimpleWindow(own, root, 0, 0, 1, 1, 0, 0, 0);
    XChangeProperty(own, manager, check, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&manager), 1);
    XChangeProperty(own, root, check, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&manager), 1);
    const Atom fullscreen = XInternAtom(own, "_NET_WM_STATE_FULLSCREEN", False);
    XChangeProperty(own, root, supported, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&fullscreen), 1);
    XSync(own, False);
    {
        PlatformTest::EnvScope display("DISPLAY", std::getenv("CORVANE_TEST_X_DISPLAY"));
        PlatformTest::EnvScope driver("SDL_VIDEODRIVER", "x11");
        SdlWindowSystem& windows = QuietWindowsOrExit("Corvane::SdlWindowStartTest");
        auto* sdlWindows = &windows;
        WindowClass cls;
        cls.className = "Corvane::SdlWindowStartTest";
        const uint32_t windowed = Style::Popup | Style::Visible | Style::Caption | Style::SysMenu;
        WindowHandle window = windows.CreateWindow(0, cls.className, "started", windowed, 128, 128, 1030, 793, nullptr);
        SDL_Window* sdl = sdlWindows->GetSdlWindow(window);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (window == nullptr || !SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11) {
            std::exit(5);
        }
        auto look = [&](const char* when) {
            XWindowAttributes attributes;
            XGetWindowAttributes(own, info.info.x11.window, &attributes);
            std::fprintf(stderr, "%s: %s at %d %d %d %d\n", when, attributes.map_state == IsUnmapped ? "unmapped" : "mapped",
                         attributes.x, attributes.y, attributes.width, attributes.height);
            Atom type = 0;
            int format = 0;
            unsigned long count = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            bool asked = false;
            if (XGetWindowProperty(own, info.info.x11.window, XInternAtom(own, "_NET_WM_STATE", False), 0, 16, False, XA_ATOM, &type,
                                   &format, &count, &after, &data) == Success && data != nullptr) {
                const auto* atoms = reinterpret_cast<const unsigned long*>(data);
                asked = std::find(atoms, atoms + count, fullscreen) != atoms + count;
                XFree(data);
            }
            std::fprintf(stderr, "%s: the full-screen state %s\n", when, asked ? "written" : "not written");
        };
        look("made");
        // As the game turns full screen once it has read its options.
        const Rect& monitor = windows.GetDisplayFacts().monitors.front();
        windows.SetWindowLong(window, WindowLong::Style, Style::Popup | Style::Visible);
        windows.SetWindowPos(window, nullptr, monitor.left, monitor.top, monitor.Width(), monitor.Height(), SetPosFlags::FrameChanged);
        look("turned full screen");
        SdlWindowSystem::ShowWithFirstFrame(sdl);
        XSync(own, False);
        look("first frame");
        windows.DestroyWindow(window);
        windows.UnregisterClass(cls.className);
    }
    XDeleteProperty(own, root, check);
    XDeleteProperty(own, root, supported);
    XDestroyWindow(own, manager);
    XCloseDisplay(own);
    std::exit(0);
}

// dwm gives the game's window a border of its own: its place read there
// was the picture's, a pixel off the place SDL names and asks, and each
// return from full screen was corrected by that pixel.
void ReadThePlaceOfAWindowWithABorder() {
    UnseenWindow unseen;
    XSetWindowBorderWidth(unseen.display, unseen.window, 1);
    SDL_SetWindowPosition(unseen.sdl, 100, 50);
    XSync(unseen.display, False);
    int x = 0;
    int y = 0;
    SdlWindowManager::ReadPlace(unseen.sdl, x, y);
    int sdlX = 0;
    int sdlY = 0;
    SDL_GetWindowPosition(unseen.sdl, &sdlX, &sdlY);
    std::fprintf(stderr, "read %d %d, SDL's %d %d\n", x, y, sdlX, sdlY);
    std::exit(0);
}

bool HasOwnXServer() {
    const char* named = std::getenv("CORVANE_TEST_X_DISPLAY");
    return named != nullptr && *named != 0;
}

} // namespace

// Xlib's own handler ended the process on any refusal (exit code 1), and
// then ours only noted it on the debug output, never in the log.
TEST(SdlWindowManagerTest, ARefusedRequestIsNotedInTheLogOnceForEachKindAndTheGameGoesOn) {
    if (!HasOwnXServer()) {
        GTEST_SKIP() << "needs an X server of its own: the display test runs it with CORVANE_TEST_X_DISPLAY set";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    using ::testing::HasSubstr;
    using ::testing::Not;
    EXPECT_EXIT(RefuseRequests(), ::testing::ExitedWithCode(0),
                ::testing::AllOf(HasSubstr("[debug] The X server refused X_SetInputFocus (request 42.0, error 8): BadMatch"),
                                 Not(HasSubstr("[log] The X server refused X_SetInputFocus")),
                                 HasSubstr("[log] The X server refused X_ChangeProperty (request 18.0, error 3): BadWindow"),
                                 HasSubstr("[debug] The X server refused X_ChangeProperty (request 18.0, error 3)"),
                                 HasSubstr("[log] The X server refused X_CreatePixmap (request 53.0, error 11): BadAlloc")));
}

// Xlib's own handler ended the game in its words with exit code 1.
TEST(SdlWindowManagerTest, ALostDisplayEndsTheGameWithItsOwnLine) {
    if (!HasOwnXServer()) {
        GTEST_SKIP() << "needs an X server of its own: the display test runs it with CORVANE_TEST_X_DISPLAY set";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LoseTheDisplay(), ::testing::ExitedWithCode(3),
                "The display ':[0-9.]+' was lost: its X server ended or closed the game's connection");
}

// A manager built on GTK (metacity) wraps a conversion's requestor under the
// frame it has then, and sends it WM_DELETE_WINDOW when that frame goes, as
// the window turns full screen: with the game's window asking, the game
// ended now and then at Alt+Enter.
TEST(SdlWindowManagerTest, AProbeOfTheManagerIsAnsweredOnAWindowOfItsOwnAndHeardForTheGamesWindow) {
    if (!HasOwnXServer()) {
        GTEST_SKIP() << "needs an X server of its own: the display test runs it with CORVANE_TEST_X_DISPLAY set";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    using ::testing::HasSubstr;
    using ::testing::Not;
    EXPECT_EXIT(AnswerAProbe(), ::testing::ExitedWithCode(0),
                ::testing::AllOf(Not(HasSubstr("the probe's requestor is the game's window")), Not(HasSubstr("children")),
                                 HasSubstr("the answer is the probe's of window the game's")));
}

// Taken for another program's window, "no active window" (a manager passing
// the focus around as it changes a window's state) minimised a full-screen game.
TEST(SdlWindowManagerTest, TheActiveWindowIsReadAsTheManagerNamesIt) {
    if (!HasOwnXServer()) {
        GTEST_SKIP() << "needs an X server of its own: the display test runs it with CORVANE_TEST_X_DISPLAY set";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ReadTheActiveWindow(), ::testing::ExitedWithCode(0), ::testing::Not(::testing::HasSubstr("read as")));
}

// The window was mapped as it was made, framed at 1024 x 768, and shown so,
// black, until the game read its options seconds later.
TEST(SdlWindowManagerTest, AWindowIsFirstMappedWithItsFirstFrameInTheStateAskedMeanwhile) {
    if (!HasOwnXServer()) {
        GTEST_SKIP() << "needs an X server of its own: the display test runs it with CORVANE_TEST_X_DISPLAY set";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    using ::testing::HasSubstr;
    EXPECT_EXIT(StartInFullScreen(), ::testing::ExitedWithCode(0),
                ::testing::AllOf(HasSubstr("made: unmapped"), HasSubstr("turned full screen: unmapped"),
                                 ::testing::ContainsRegex("first frame: mapped at 0 0 [0-9]+ [0-9]+"),
                                 HasSubstr("first frame: the full-screen state written")));
}

TEST(SdlWindowManagerTest, AWindowsPlaceIsReadAsSdlNamesItOutsideABorderOfItsOwn) {
    if (!HasOwnXServer()) {
        GTEST_SKIP() << "needs an X server of its own: the display test runs it with CORVANE_TEST_X_DISPLAY set";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ReadThePlaceOfAWindowWithABorder(), ::testing::ExitedWithCode(0), ::testing::HasSubstr("read 100 50, SDL's 100 50"));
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

namespace {

// A game held up before its first frame (a start on a slow disk, a driver
// compiling its shaders) still shows its window in time: the frames it pumps
// meanwhile map it once the first frame is overdue, and not before. Says
// whether the window was mapped after a second of them, and when it was.
void PumpWithoutAFirstFrame() {
    ::Display* own = XOpenDisplay(std::getenv("CORVANE_TEST_X_DISPLAY"));
    if (own == nullptr) {
        std::exit(6);
    }
    PlatformTest::EnvScope display("DISPLAY", std::getenv("CORVANE_TEST_X_DISPLAY"));
    PlatformTest::EnvScope driver("SDL_VIDEODRIVER", "x11");
    SdlWindowSystem& windows = QuietWindowsOrExit("Corvane::SdlWindowUndrawnTest");
    auto* sdlWindows = &windows;
    WindowClass cls;
    cls.className = "Corvane::SdlWindowUndrawnTest";
    const uint64_t madeMs = SDL_GetTicks64();
    WindowHandle window = windows.CreateWindow(0, cls.className, "undrawn", Style::Popup | Style::Visible, 0, 0, 320, 240, nullptr);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(sdlWindows->GetSdlWindow(window), &info) || info.subsystem != SDL_SYSWM_X11) {
        std::exit(5);
    }
    auto mapped = [&] {
        XWindowAttributes attributes;
        return XGetWindowAttributes(own, info.info.x11.window, &attributes) && attributes.map_state != IsUnmapped;
    };
    auto pumpUntil = [&](uint64_t sinceMadeMs) {
        while (SDL_GetTicks64() - madeMs < sinceMadeMs && !mapped()) {
            Message message;
            while (windows.PeekMessage(message, nullptr, true)) {
            }
            SDL_Delay(10);
        }
    };
    pumpUntil(1000);
    std::fprintf(stderr, "after a second of frames: %s\n", mapped() ? "mapped" : "unmapped");
    pumpUntil(30000);
    if (mapped()) {
        std::fprintf(stderr, "mapped after %d whole seconds\n", static_cast<int>((SDL_GetTicks64() - madeMs) / 1000));
    }
    windows.DestroyWindow(window);
    windows.UnregisterClass(cls.className);
    XCloseDisplay(own);
    std::exit(0);
}

} // namespace

TEST(SdlWindowManagerTest, AVisibleWindowNobodyDrawsInIsShownOnceItsFirstFrameIsOverdue) {
    if (!HasOwnXServer()) {
        GTEST_SKIP() << "needs an X server of its own: the display test runs it with CORVANE_TEST_X_DISPLAY set";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    using ::testing::HasSubstr;
    EXPECT_EXIT(PumpWithoutAFirstFrame(), ::testing::ExitedWithCode(0),
                ::testing::AllOf(HasSubstr("after a second of frames: unmapped"),
                                 ::testing::ContainsRegex("mapped after ([5-9]|[12][0-9]) whole seconds")));
}
