/*
 * Checks window, message, cursor and display-mode behaviour, mostly against a fake backend fed
 * with made-up display facts, and in the last test against the SDL backend. Windows are opened
 * with a class whose procedure writes each message it gets into one shared list and then hands it
 * to the current backend's default handling. Tests queue input, run the pump and compare that list
 * with the exact texts expected. Because the list outlives each test, a test that reads it clears
 * it first, and a fake backend must be installed as current for the procedure to reach it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/gfx/Backend.h"
#include "platform/gfx/Direct3D.h"
#include "platform/gfx/Ref.h"
#include "platform/gfx/WindowSystemBase.h"
#include "platform/gfx/fake/FakeBackend.h"
#include "platform/gfx/sdl/SdlBackend.h"
#include "platform/gfx/sdl/SdlWindowSystem.h"

using namespace Platform::Gfx;

namespace {

// What the window procedure was given, as "message wParam".
std::vector<std::string>& Received() {
    // Shared by the whole process, since the window procedure is a plain function with no test
    // object to write to. Entries left by an earlier test stay until someone calls clear().
    static std::vector<std::string> received;
    return received;
}

// Records before passing on, so a message that the default handling sends in turn lands after its
// cause: close is listed before destroy. The default handling is looked up through
// Backend::Current(), not through the window, so the current backend decides who answers.
intptr_t RecordingProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    char text[48];
    // Both numbers are upper-case hex without a prefix, so expected texts must be written that
    // way: key code 13 appears as "D". wParam is cut to 32 bits, which leaves at most 17
    // characters and the terminator, well inside the buffer.
    std::snprintf(text, sizeof(text), "%X %X", message, static_cast<unsigned>(wParam));
    Received().push_back(text);
    return Backend::Current().GetWindowSystem().DefWindowProc(window, message, wParam, lParam);
}

WindowClass MainClass() {
    WindowClass cls;
    // Without this style the second quick press in the SDL test could not be expected as "203 1",
    // the double-click message.
    cls.style = ClassStyle::DoubleClicks;
    cls.procedure = RecordingProc;
    cls.windowExtraBytes = 4;
    cls.className = "Tirrel3::MainWindow";
    return cls;
}

// The engine's pump: accelerators first, then translate and dispatch.
void Pump(WindowSystem& windows, WindowHandle window, AcceleratorHandle table) {
    Message m;
    // The true argument takes the message off the queue; if it stayed there, the loop would see
    // the same one forever.
    while (windows.PeekMessage(m, window, true)) {
        // A non-zero result means the key was turned into a command and already delivered.
        // Dispatching it as well would give the window both the command and the key. A null table
        // matches nothing, so each message is then dispatched.
        if (windows.TranslateAccelerator(window, table, m) == 0) {
            windows.TranslateMessage(m);
            windows.DispatchMessage(m);
        }
    }
}

// Describes one monitor at the origin whose desktop mode is also the first in the mode list. The
// two 800 x 600 entries differ only in refresh rate, so an index into the list can be told apart
// by it.
DisplayFacts Facts(uint32_t w, uint32_t h) {
    DisplayFacts f;
    f.desktop = {w, h, 60, Format::X8R8G8B8};
    f.modes = {{w, h, 60, Format::X8R8G8B8}, {800, 600, 60, Format::X8R8G8B8}, {800, 600, 75, Format::X8R8G8B8}};
    f.monitors = {{0, 0, static_cast<int32_t>(w), static_cast<int32_t>(h)}};
    // These sizes fix the client area of a captioned window: 1030 - 2 * 3 = 1024 wide and 794 - 2
    // * 3 - 20 = 768 high.
    f.frameWidth = 3;
    f.frameHeight = 3;
    f.captionHeight = 20;
    return f;
}

} // namespace

TEST(WindowSystemTest, LargeDesktopAlwaysOffersTheWindowMode) {
    struct Case { uint32_t w, h; bool has1024; };
    // The mode is added only when the width is above 1100 and the height above 800. 1101 x 801
    // just passes, 1100 x 800 sits on both limits and fails, and 1280 x 800 fails on height alone.
    // 1024 x 768 is far below the limits but has the mode already, as its own desktop mode.
    const Case cases[] = {{1920, 1080, true}, {1101, 801, true}, {1100, 800, false}, {1280, 800, false}, {1024, 768, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        DisplayFacts f = Facts(c.w, c.h);
        f.AddWindowModeOnLargeDesktop();
        bool found = false;
        for (const DisplayMode& m : f.modes) {
            found |= m.width == 1024 && m.height == 768;
        }
        EXPECT_EQ(found, c.has1024);
    }
}

TEST(WindowSystemTest, AdapterAnswersComeFromTheFacts) {
    FakeBackend backend(Facts(1600, 1200));
    Ref<Direct3D> d3d = Ref<Direct3D>::Adopt(backend.CreateDirect3D(32));
    DisplayMode mode;
    ASSERT_EQ(d3d->GetAdapterDisplayMode(0, mode), Results::Ok);
    EXPECT_EQ(mode, (DisplayMode{1600, 1200, 60, Format::X8R8G8B8}));
    // Modes are counted per format: all three entries share the desktop format, so another format
    // gives zero.
    EXPECT_EQ(d3d->GetAdapterModeCount(0, Format::X8R8G8B8), 3u);
    EXPECT_EQ(d3d->GetAdapterModeCount(0, Format::R5G6B5), 0u);
    // Indexes start at zero, so 2 is the last of three modes, the 75 Hz one, and 3 is the first
    // one refused.
    ASSERT_EQ(d3d->EnumAdapterModes(0, Format::X8R8G8B8, 2, mode), Results::Ok);
    EXPECT_EQ(mode.refreshRate, 75u);
    EXPECT_EQ(d3d->EnumAdapterModes(0, Format::X8R8G8B8, 3, mode), Results::InvalidCall);
    MonitorInfo info;
    ASSERT_TRUE(backend.GetWindowSystem().GetMonitorInfo(d3d->GetAdapterMonitor(0), info));
    EXPECT_EQ(info.monitor, (Rect{0, 0, 1600, 1200}));
    WindowSystem& w = backend.GetWindowSystem();
    EXPECT_EQ(w.GetSystemMetrics(Metric::CxScreen), 1600);
    EXPECT_EQ(w.GetSystemMetrics(Metric::CyCaption), 20);
    EXPECT_EQ(w.GetSystemMetrics(Metric::CxFixedFrame), 3);
    uint32_t levels = 5;
    EXPECT_EQ(d3d->CheckDeviceMultiSampleType(0, DeviceType::Hal, Format::X8R8G8B8, false, static_cast<MultiSampleType>(2), &levels),
              Results::NotAvailable);
}

// Size messages on creation and on every change, the client area inside the
// frame, full screen and back, and close.
TEST(WindowSystemTest, SizeMessagesFollowEveryChange) {
    FakeBackend backend(Facts(1920, 1080));
    // Makes the fake the backend that RecordingProc finds through Backend::Current(). It is
    // declared after the backend, so it is destroyed before it.
    ScopedBackend installed(backend);
    WindowSystem& w = backend.GetWindowSystem();
    // Must come before the window is created, because creation itself sends the size message
    // checked below.
    Received().clear();
    ASSERT_TRUE(w.RegisterClass(MainClass()));
    WindowHandle window = w.CreateWindow(0, "Tirrel3::MainWindow", "Corvane", 0x90CA0000u, 445, 143, 1030, 794, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(w.FindWindow("Tirrel3::MainWindow"), window);
    Rect client;
    ASSERT_TRUE(w.GetClientRect(window, client));
    EXPECT_EQ(client, (Rect{0, 0, 1024, 768}));
    EXPECT_EQ(Received(), (std::vector<std::string>{"5 0"}));

    Received().clear();
    // The new style has no caption or frame, so after the resize the client area equals the full
    // 1920 x 1080 outer size, with nothing taken off.
    w.SetWindowLong(window, WindowLong::Style, 0x90000000u);
    w.SetWindowPos(window, InsertAfter::Top(), 0, 0, 1920, 1080, SetPosFlags::FrameChanged);
    WindowPlacement placement;
    w.GetWindowPlacement(window, placement);
    placement.showCommand = ShowCommand::ShowMaximized;
    w.SetWindowPlacement(window, placement);
    w.SetWindowPlacement(window, placement);  // no change, no message
    placement.showCommand = ShowCommand::Minimize;
    w.SetWindowPlacement(window, placement);
    // One entry for each real change: the resize gives "5 0", maximizing "5 2" and minimizing "5
    // 1". The repeated maximize adds nothing.
    EXPECT_EQ(Received(), (std::vector<std::string>{"5 0", "5 2", "5 1"}));
    ASSERT_TRUE(w.GetClientRect(window, client));
    // Still the full-screen size although the window was minimized last: minimizing leaves the
    // stored client area alone.
    EXPECT_EQ(client, (Rect{0, 0, 1920, 1080}));

    Received().clear();
    backend.GetFakeWindows().Post({window, Msg::Close, 0, 0, 0});
    Pump(w, window, nullptr);
    EXPECT_EQ(Received(), (std::vector<std::string>{"10 0", "2 0"}));  // close, then the default procedure destroys
    EXPECT_FALSE(w.IsWindow(window));
    // Unregistering succeeds here with no DestroyWindow call, since the close message has already
    // destroyed the window.
    EXPECT_TRUE(w.UnregisterClass("Tirrel3::MainWindow"));
}

// Window positions come from the command line ("-x", "-y"): any value must give
// a window, never an overflow.
TEST(WindowSystemTest, ExtremePositionsAndSizesStayInRange) {
    FakeBackend backend(Facts(1920, 1080));
    ScopedBackend installed(backend);
    WindowSystem& w = backend.GetWindowSystem();
    ASSERT_TRUE(w.RegisterClass(MainClass()));
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // With a caption, so the frame sizes are taken off too.
    WindowHandle window = w.CreateWindow(0, "Tirrel3::MainWindow", "Corvane", 0x10CA0000u, kMax - 5, kMin + 3, kMax, 794, nullptr);
    ASSERT_NE(window, nullptr);
    Rect outer;
    Rect client;
    ASSERT_TRUE(w.GetWindowRect(window, outer));
    EXPECT_GT(outer.right, outer.left);
    EXPECT_EQ(outer.Height(), 794);
    ASSERT_TRUE(w.GetClientRect(window, client));
    EXPECT_EQ(client.bottom, 768);

    // Now the vertical axis is the one that overflows: top and height are both the maximum.
    // Horizontally, the minimum plus the maximum is -1, which fits.
    EXPECT_TRUE(w.SetWindowPos(window, InsertAfter::Top(), kMin, kMax, kMax, kMax, SetPosFlags::FrameChanged));
    ASSERT_TRUE(w.GetWindowRect(window, outer));
    EXPECT_GT(outer.right, outer.left);
    EXPECT_GT(outer.bottom, outer.top);
    // Going back to ordinary values must give the usual 1024 x 768 client area, so the extreme
    // ones leave nothing behind.
    EXPECT_TRUE(w.SetWindowPos(window, InsertAfter::Top(), 445, 143, 1030, 794, SetPosFlags::FrameChanged));
    ASSERT_TRUE(w.GetClientRect(window, client));
    EXPECT_EQ(client, (Rect{0, 0, 1024, 768}));
    w.DestroyWindow(window);
    EXPECT_TRUE(w.UnregisterClass("Tirrel3::MainWindow"));
}

TEST(WindowSystemTest, AltEnterBecomesTheCommandAndIsSwallowed) {
    FakeBackend backend;
    ScopedBackend installed(backend);
    WindowSystem& w = backend.GetWindowSystem();
    w.RegisterClass(MainClass());
    WindowHandle window = w.CreateWindow(0, "Tirrel3::MainWindow", "t", Style::Popup, 0, 0, 1024, 768, nullptr);
    // Matches Return with Alt held and no other modifier. The last value is the command id, which
    // comes back in the low half of the command's wParam.
    const Accelerator entry{AccelFlags::VirtKey | AccelFlags::NoInvert | AccelFlags::Alt, VirtualKey::Return, 7};
    AcceleratorHandle table = w.CreateAcceleratorTable(&entry, 1);
    Received().clear();
    FakeWindowSystem& fake = backend.GetFakeWindows();
    // The last field is the modifier state at the time of the key, and the accelerator is matched
    // against it.
    fake.Post({window, Msg::SysKeyDown, VirtualKey::Return, 1 << 29, KeyState::Alt});
    fake.Post({window, Msg::KeyDown, VirtualKey::Return, 0, 0});  // Enter without Alt is a plain key
    fake.Post({window, Msg::SysKeyDown, VirtualKey::Return, 1 << 29, KeyState::Alt | KeyState::Shift});
    Pump(w, window, table);
    // The first key arrives only as the command: 0x10007 is id 7 with a 1 in the high half,
    // marking an accelerator. Plain Enter passes through as "100 D". Alt+Shift+Enter passes as
    // "104 D", because the entry does not ask for Shift.
    EXPECT_EQ(Received(), (std::vector<std::string>{"111 10007", "100 D", "104 D"}));
    EXPECT_TRUE(w.DestroyAcceleratorTable(table));
    w.DestroyWindow(window);
    w.UnregisterClass("Tirrel3::MainWindow");
}

TEST(WindowSystemTest, CaptureCursorAndScriptedCreationFailure) {
    FakeBackend backend;
    WindowSystem& w = backend.GetWindowSystem();
    w.RegisterClass(MainClass());
    // Scripts a single failure, used up by the next creation. The second creation fails because
    // its class was never registered, and the third succeeds.
    backend.GetLog().Script("WindowSystem::CreateWindow", {Results::Fail});
    EXPECT_EQ(w.CreateWindow(0, "Tirrel3::MainWindow", "t", Style::Popup, 0, 0, 10, 10, nullptr), nullptr);
    EXPECT_EQ(w.CreateWindow(0, "Unknown::Class", "t", Style::Popup, 0, 0, 10, 10, nullptr), nullptr);
    WindowHandle window = w.CreateWindow(0, "Tirrel3::MainWindow", "t", Style::Popup, 0, 0, 10, 10, nullptr);
    ASSERT_NE(window, nullptr);
    w.SetCapture(window);
    EXPECT_EQ(w.GetCapture(), window);
    w.ReleaseCapture();
    EXPECT_EQ(w.GetCapture(), nullptr);
    CursorHandle hand = w.LoadCursor(SystemCursor::Hand);
    EXPECT_NE(hand, nullptr);
    EXPECT_EQ(w.LoadCursor(12345), nullptr);
    w.SetCursor(hand);
    w.SetCursor(nullptr);
    // The log shows a cursor by its numeric id, and a null cursor as 0.
    EXPECT_EQ(backend.GetLog().Calls("WindowSystem::SetCursor"),
              (std::vector<std::string>{"WindowSystem::SetCursor(32649)", "WindowSystem::SetCursor(0)"}));
    w.DestroyWindow(window);
}

// A window system that counts what it puts on the screen.
class CursorCountingWindows : public WindowSystemBase {
public:
    CursorCountingWindows() : WindowSystemBase(Facts(1024, 768)) {}
    // Ids in the order they reached the screen, with 0 for a hidden cursor. A SetCursor call that
    // changes nothing adds no entry.
    std::vector<uint32_t> applied;

protected:
    void OnCursorChanged(CursorHandle cursor) override { applied.push_back(CursorId(cursor)); }
};

// The game sets its cursor on every frame; the screen gets it when it differs
// from the one it has, and again after what may have left a window without
// it: a window made or shown, the pointer entering a window.
TEST(WindowSystemTest, ACursorIsPutOnTheScreenWhenItChangesOrAWindowMayLackIt) {
    const CursorHandle arrow = reinterpret_cast<CursorHandle>(uintptr_t{SystemCursor::Arrow});
    const CursorHandle hand = reinterpret_cast<CursorHandle>(uintptr_t{SystemCursor::Hand});
    const uint32_t none = 0;
    struct Case {
        const char* what;
        // Between the first frame's cursor and three more frames of another.
        std::function<void(CursorCountingWindows&, WindowHandle)> meanwhile;
        CursorHandle next;
        // The whole expected list, including the arrow set before the step in between, so it is
        // never empty.
        std::vector<uint32_t> applied;
    };
    // Builds the message that reports where the pointer is: the hit result goes in the low half of
    // lParam and the mouse message that caused it in the high half.
    auto entering = [](WindowHandle window, uint16_t hit) {
        return Message{window, Msg::SetCursor, reinterpret_cast<uintptr_t>(window), MakeLParam(hit, Msg::MouseMove), 0};
    };
    const Case cases[] = {
        {"idle frames", [](CursorCountingWindows&, WindowHandle) {}, arrow, {SystemCursor::Arrow}},
        {"hidden on idle frames", [](CursorCountingWindows&, WindowHandle) {}, nullptr, {SystemCursor::Arrow, none}},
        {"another cursor", [](CursorCountingWindows&, WindowHandle) {}, hand, {SystemCursor::Arrow, SystemCursor::Hand}},
        {"a window shown", [](CursorCountingWindows& w, WindowHandle window) { w.ShowWindow(window, ShowCommand::Show); }, arrow,
         {SystemCursor::Arrow, SystemCursor::Arrow}},
        {"a window hidden", [](CursorCountingWindows& w, WindowHandle window) { w.ShowWindow(window, ShowCommand::Hide); }, arrow,
         {SystemCursor::Arrow}},
        {"a window made",
         [](CursorCountingWindows& w, WindowHandle) {
             w.CreateWindow(0, "Tirrel3::MainWindow", "t2", Style::Popup | Style::Visible, 0, 0, 10, 10, nullptr);
         },
         arrow, {SystemCursor::Arrow, SystemCursor::Arrow}},
        {"the pointer entering",
         [&](CursorCountingWindows& w, WindowHandle window) {
             // Leaving and coming back is what counts as entering. The pointer is already over the
             // client area from the setup, so a second Client report alone would change nothing,
             // as the last case shows.
             w.Post(entering(window, HitTest::Nowhere));
             w.Post(entering(window, HitTest::Client));
         },
         arrow, {SystemCursor::Arrow, SystemCursor::Arrow}},
        {"the pointer moving over the window",
         [&](CursorCountingWindows& w, WindowHandle window) {
             w.Post(entering(window, HitTest::Client));
             w.Post(entering(window, HitTest::Client));
         },
         arrow, {SystemCursor::Arrow}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CursorCountingWindows w;
        w.RegisterClass(MainClass());
        const WindowHandle window = w.CreateWindow(0, "Tirrel3::MainWindow", "t", Style::Popup | Style::Visible, 0, 0, 10, 10, nullptr);
        // Puts the pointer inside the window before the first cursor is set, so creation and entry
        // are both covered by that one arrow. No pump runs in this test: posting alone is enough
        // to be noticed.
        w.Post(entering(window, HitTest::Client));
        w.SetCursor(arrow);
        c.meanwhile(w, window);
        // Three frames set the same cursor, yet at most one more entry may appear, whether the
        // cursor changed or had to be put back.
        for (int frame = 0; frame < 3; ++frame) {
            w.SetCursor(c.next);
        }
        EXPECT_EQ(w.applied, c.applied);
        EXPECT_EQ(w.CountCursorsApplied(), c.applied.size());
        EXPECT_EQ(w.GetCurrentCursor(), c.next);
    }
}

// The real window system end to end: SDL events through the pump.
TEST(WindowSystemTest, RealPumpSpreadsTapsOverPumpsAndDeliversAltEnter) {
    // The process's real backend: it lives to the end, so the GL driver is never unloaded under a test.
    auto* real = dynamic_cast<SdlBackend*>(&Backend::Current());
    ASSERT_NE(real, nullptr);
    SdlWindowSystem& w = real->GetSdlWindows();
    ASSERT_TRUE(w.IsVideoAvailable()) << w.GetInitError();
    w.RegisterClass(MainClass());
    WindowHandle window = w.CreateWindow(0, "Tirrel3::MainWindow", "pump test", Style::Popup, 0, 0, 1024, 768, nullptr);
    ASSERT_NE(window, nullptr) << w.GetInitError();
    const Accelerator entry{AccelFlags::VirtKey | AccelFlags::NoInvert | AccelFlags::Alt, VirtualKey::Return, 1};
    AcceleratorHandle table = w.CreateAcceleratorTable(&entry, 1);
    Message m;
    // Throws away what creating the window queued, without dispatching it, so the pumps below see
    // only the pushed events.
    while (w.PeekMessage(m, window, true)) {
    }
    Received().clear();
    uint32_t id = SDL_GetWindowID(w.GetSdlWindow(window));
    // Takes the event by value, so the caller's copy can be changed and pushed again. The window
    // id sits in a different union member for keys and buttons, hence the check of the type before
    // writing.
    auto push = [id](SDL_Event e) {
        if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) e.key.windowID = id;
        if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) e.button.windowID = id;
        SDL_PushEvent(&e);
    };
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.clicks = 1;
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    push(down);
    push(up);
    // A click count of 2 marks the second press as part of a double click, which is expected as
    // "203 1" instead of "201 1".
    down.button.clicks = 2;
    up.button.clicks = 2;
    push(down);
    push(up);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_RETURN;
    key.key.keysym.mod = KMOD_LALT;
    push(key);
    // A release never shares a pump with its press: the game reads the mouse
    // once a frame. What follows a held release waits with it.
    for (int pump = 0; pump < 3; pump++) {
        Pump(w, window, table);
        Received().push_back("|");
    }
    // The first pump delivers the press and holds its release. The second delivers that release
    // and the double-click press, then holds the next release with the key queued behind it. The
    // third delivers both, the key as command id 1 from an accelerator.
    EXPECT_EQ(Received(), (std::vector<std::string>{"201 1", "|", "202 0", "203 1", "|", "202 0", "111 10001", "|"}));
    w.DestroyAcceleratorTable(table);
    w.DestroyWindow(window);
    w.UnregisterClass("Tirrel3::MainWindow");
}
