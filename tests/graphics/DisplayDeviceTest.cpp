/*
 * Runs the display device against a fake backend and checks what it does to its window and which
 * events it hands on. Open builds the fake from a description of the monitor, makes it current,
 * creates the devices and attaches a recording handler. Tests then call the device, send a message
 * straight to the window, or post one and pump it, and compare the window's rectangle and style,
 * the call log and the recorded events. Tests that walk a table of monitors close everything with
 * TearDown after a round and open anew for the next.
 */
#include "graphics/display/DisplayDevice.h"

#include "GraphicsTestSupport.h"
#include "platform/gfx/fake/FakeBackend.h"
#include "platform/gfx/fake/FakeWindowSystem.h"
#include "render/RenderDevice.h"
#include "support/ReportRecorder.h"

#include <gtest/gtest.h>

namespace {

namespace Gfx = Platform::Gfx;
using CoreGraphics::DisplayEvent;
using GraphicsTest::RecordingEventHandler;

// The display device on the fake, with the render device beside it (not
// opened) as the graphics handler makes them.
class DisplayDeviceTest : public ::testing::Test {
protected:
    // The fake has to be current before the devices are created, and mode, flag and handler are
    // set before the display's own Open, which chooses the window from them. Opening may already
    // record events, so tests clear the handler's list before they count.
    void Open(const Gfx::DisplayFacts& facts, CoreGraphics::DisplayMode requested = CoreGraphics::DisplayMode(),
              bool fullscreen = false) {
        _backend = std::make_unique<Gfx::FakeBackend>(facts);
        _scope = std::make_unique<Gfx::ScopedBackend>(*_backend);
        _renderDevice = CoreGraphics::RenderDevice::Create();
        _display = CoreGraphics::DisplayDevice::Create();
        _display->SetDisplayMode(requested);
        _display->SetFullscreenFlag(fullscreen);
        _handler = new RecordingEventHandler();
        _display->AttachEventHandler(_handler);
        ASSERT_TRUE(_display->Open());
        _window = _display->GetWindowHandle();
        ASSERT_NE(_window, nullptr);
    }
    // The devices go first, while the fake is still current, and the scope goes before the backend
    // it refers to. Table tests call this after a round and the framework calls it again at the
    // end, when it finds null pointers and does nothing.
    void TearDown() override {
        _display = nullptr;
        _renderDevice = nullptr;
        _scope.reset();
        _backend.reset();
    }
    Gfx::FakeWindowSystem& Windows() { return _backend->GetFakeWindows(); }
    // Reaches the window procedure at once and gives back its answer, without the queue that Post
    // and ProcessWindowMessages go through.
    intptr_t Send(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
        return Windows().SendMessage(_window, message, wParam, lParam);
    }
    Gfx::Rect WindowRect() {
        Gfx::Rect r;
        Windows().GetWindowRect(_window, r);
        return r;
    }

    // Members are destroyed from the last to the first, so the recorder outlives the devices, and
    // the scope goes before the backend.
    TestSupport::ReportRecorder _reports;
    std::unique_ptr<Gfx::FakeBackend> _backend;
    std::unique_ptr<Gfx::ScopedBackend> _scope;
    Ptr<CoreGraphics::RenderDevice> _renderDevice;
    Ptr<CoreGraphics::DisplayDevice> _display;
    Ptr<RecordingEventHandler> _handler;
    // A copy of the handle taken in Open. It keeps its value after the window is destroyed, so a
    // test can still ask whether the old window exists.
    Gfx::WindowHandle _window = nullptr;
};

// A monitor larger than 1100 x 800 in both directions gets a window and may switch; otherwise full
// screen is forced. So 1101 x 801 gives case 5 and 1100 x 800 gives case 4, while a requested x of
// 10 turns these into 3 and 2.
TEST_F(DisplayDeviceTest, ModeChoiceByDesktopAndOfferedModes) {
    struct Case {
        int32_t width, height;
        bool offered;  // the adapter offers 1024 x 768
        int32_t x;     // a window position asked for
        // The number the device prints for its choice. Cases 1, 2 and 4 end in the same forced
        // full screen, so the printed line is what tells them apart.
        int modeCase;
        bool fullscreen, switchAllowed;
    };
    const Case cases[] = {
        {1920, 1080, true, 0, 5, false, true},
        {1101, 801, true, 0, 5, false, true},
        {1100, 800, true, 0, 4, true, false},   // not larger in both directions
        {1024, 768, true, 0, 4, true, false},
        {1920, 1080, true, 10, 3, false, true},  // a position is never an offered mode
        {1100, 800, true, 10, 2, true, false},
        {1100, 800, false, 0, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " case " << c.modeCase);
        CoreGraphics::DisplayMode requested;
        requested.SetXPos(c.x);
        Open(GraphicsTest::Monitor(c.width, c.height, c.offered), requested);
        EXPECT_NE(_reports.Printed().find("Mode choose: " + std::to_string(c.modeCase)), std::string::npos);
        EXPECT_EQ(_display->IsFullscreen(), c.fullscreen);
        EXPECT_EQ(_display->IsModeSwitchAllowed(), c.switchAllowed);
        EXPECT_EQ(_display->GetDisplayMode().IsFullscreen(), c.fullscreen);
        // The mask drops the low sixteen bits of the style. What remains differs by 0x00CA0000
        // between a caption window and a full screen one.
        EXPECT_EQ(Windows().GetStyle(_window) & 0xFFFF0000u, c.fullscreen ? 0x90000000u : 0x90CA0000u);
        if (c.fullscreen) {
            EXPECT_EQ(WindowRect(), (Gfx::Rect{0, 0, c.width, c.height}));
        }
        TearDown();
        // TearDown leaves the recorder alone. Without this the second round, which expects case 5
        // again, would find the line printed by the first.
        _reports.Clear();
    }
}

// The picture keeps 4:3 and sits in the middle. On 1920 x 1080 it is 1080 * 4 / 3 = 1440 wide and
// leaves (1920 - 1440) / 2 = 240 on each side; on 1280 x 1024 it is 960 high and leaves 32 above
// and below; on the upright 1080 x 1920 it is 810 high and leaves 555.
TEST_F(DisplayDeviceTest, FullScreenBordersFollowTheMonitorShape) {
    struct Case {
        int32_t left, top, width, height;
        float borderX, borderY;
        bool portrait;
    };
    const Case cases[] = {
        {0, 0, 1920, 1080, 240.0f, 0.0f, false},
        {0, 0, 1280, 1024, 0.0f, 32.0f, false},
        {0, 0, 1600, 1200, 0.0f, 0.0f, false},
        {0, 0, 1600, 1280, 0.0f, 40.0f, false},     // narrower than 4:3: bars from the width
        {0, 0, 1024, 736, 64.0f / 3.0f, 0.0f, false},  // wider than 4:3, the width short of 1024 * 736 / 768 by two bars
        {0, 0, 1080, 1920, 0.0f, 555.0f, true},
        {1920, 0, 1920, 1080, 240.0f, 0.0f, false},  // landscape beside another monitor is no portrait
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.left);
        Gfx::DisplayFacts facts = GraphicsTest::Monitor(c.width, c.height);
        // One monitor whose rectangle need not begin at 0: the last case reaches from x 1920 to
        // 3840, and the window has to follow it there instead of opening at the origin.
        facts.monitors = {{c.left, c.top, c.left + c.width, c.top + c.height}};
        Open(facts, CoreGraphics::DisplayMode(), true);
        const CoreGraphics::DisplayMode& mode = _display->GetDisplayMode();
        EXPECT_FLOAT_EQ(mode.GetBorderX(), c.borderX);
        EXPECT_FLOAT_EQ(mode.GetBorderY(), c.borderY);
        EXPECT_EQ(mode.GetWidth(), c.width);
        EXPECT_EQ(mode.GetHeight(), c.height);
        EXPECT_EQ(_display->IsPortrait(), c.portrait);
        EXPECT_EQ(WindowRect(), (Gfx::Rect{c.left, c.top, c.left + c.width, c.top + c.height}));
        TearDown();
    }
}

TEST_F(DisplayDeviceTest, FullScreenAndBackGivesTheFirstWindow) {
    Open(GraphicsTest::Monitor(1920, 1080));
    // Centred caption window whose client area is 1024 x 768.
    const Gfx::Rect first{445, 143, 445 + 1030, 143 + 794};
    // The frame adds 6 to the width and 26 to the height, which makes 1030 x 794 outside. Centring
    // then gives (1920 - 1030) / 2 = 445 and (1080 - 794) / 2 = 143.
    EXPECT_EQ(WindowRect(), first);
    Gfx::Rect client;
    Windows().GetClientRect(_window, client);
    EXPECT_EQ(client, (Gfx::Rect{0, 0, 1024, 768}));

    _display->SetFullscreen(true);
    EXPECT_TRUE(_display->IsFullscreen());
    EXPECT_EQ(WindowRect(), (Gfx::Rect{0, 0, 1920, 1080}));
    EXPECT_EQ(Windows().GetShowCommand(_window), Gfx::ShowCommand::ShowMaximized);
    EXPECT_FLOAT_EQ(_display->GetBorderX(), 240.0f);
    // Emptied here so that the checks of the call log below see nothing of the switch itself.
    _backend->GetLog().Clear();
    _display->SetFullscreen(true);  // already there: nothing at all
    EXPECT_TRUE(_backend->GetLog().Calls().empty());
    // Shown so already: not placed again on a reset or a focus gain.
    _display->RestoreFullscreenWindow();
    EXPECT_TRUE(_backend->GetLog().Calls("WindowSystem::SetWindowPlacement").empty());
    // Minimised on a focus loss, it is shown maximised again.
    Send(Gfx::Msg::KillFocus);
    // In full screen the loss of focus minimises the window from inside the window procedure, so
    // no pumping is needed before the check.
    EXPECT_EQ(Windows().GetShowCommand(_window), Gfx::ShowCommand::ShowMinimized);
    _display->RestoreFullscreenWindow();
    EXPECT_EQ(Windows().GetShowCommand(_window), Gfx::ShowCommand::ShowMaximized);

    _display->SetFullscreen(false);
    EXPECT_FALSE(_display->IsFullscreen());
    EXPECT_EQ(WindowRect(), first);
    // The caption has to come back with the place: a window with the old rectangle but the full
    // screen style would have a larger client area than 1024 x 768.
    EXPECT_EQ(Windows().GetStyle(_window) & 0xFFFF0000u, 0x90CA0000u);
}

// The player (or a window manager) may put the window elsewhere: back from
// full screen it is where it was, not centred anew. A start in full screen
// has no such place and opens the centred window.
TEST_F(DisplayDeviceTest, BackFromFullScreenTheWindowIsWhereItWas) {
    // A round that starts in full screen is not moved first, so its movedX and movedY go unused.
    struct Case {
        const char* name;
        bool startFullscreen;
        int32_t movedX, movedY;  // where the window is put before full screen
        Gfx::Rect back;
    };
    const Case cases[] = {
        {"centred", false, 445, 143, {445, 143, 445 + 1030, 143 + 794}},
        {"moved", false, 40, 60, {40, 60, 40 + 1030, 60 + 794}},
        {"started full screen", true, 0, 0, {445, 143, 445 + 1030, 143 + 794}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(GraphicsTest::Monitor(1920, 1080), CoreGraphics::DisplayMode(), c.startFullscreen);
        if (!c.startFullscreen) {
            // Moves the window through the window system, without a call to the device, as a
            // player's drag would. NoSize makes the two zeros for the size count for nothing: put
            // at 40, 60 the window still reaches to 1070, 854.
            Windows().SetWindowPos(_window, nullptr, c.movedX, c.movedY, 0, 0, Gfx::SetPosFlags::NoSize);
            _display->SetFullscreen(true);
        }
        _display->SetFullscreen(false);
        EXPECT_EQ(WindowRect(), c.back);
        // The stored mode has to name the place the window really has, not the one it was first
        // opened at.
        EXPECT_EQ(_display->GetDisplayMode().GetXPos(), c.back.left);
        // A second switch shows that coming back left the device able to fill the monitor again,
        // also after a start in full screen.
        _display->SetFullscreen(true);
        EXPECT_EQ(WindowRect(), (Gfx::Rect{0, 0, 1920, 1080}));
        TearDown();
    }
}

// The rate is asked of the adapter at the time of the call and not kept from the opening. That is
// why a failure scripted afterwards turns 75 into 0.
TEST_F(DisplayDeviceTest, RefreshRateIsTheDesktopsOrNoneWhenUnknown) {
    Gfx::DisplayFacts facts = GraphicsTest::Monitor(1920, 1080);
    facts.desktop.refreshRate = 75;
    Open(facts);
    EXPECT_EQ(_display->GetRefreshRate(), 75u);
    // A negative result code means failure, and the device answers it with 0 instead of the last
    // good rate.
    _backend->GetLog().Script("Direct3D::GetAdapterDisplayMode", {-1});
    EXPECT_EQ(_display->GetRefreshRate(), 0u);
}

// The answer 1 means the device has dealt with the command and the default handling is left out; 0
// lets the command through. The same five commands are sent in both states, so only the switch can
// account for the difference.
TEST_F(DisplayDeviceTest, SysCommandSwallowedOnlyFullScreen) {
    Open(GraphicsTest::Monitor(1920, 1080));
    const uintptr_t swallowed[] = {0xF030, 0xF000, 0xF010, 0xF100, 0xF170};
    for (uintptr_t command : swallowed) {
        SCOPED_TRACE(command);
        EXPECT_EQ(Send(Gfx::Msg::SysCommand, command), 0);
    }
    _display->SetFullscreen(true);
    for (uintptr_t command : swallowed) {
        SCOPED_TRACE(command);
        EXPECT_EQ(Send(Gfx::Msg::SysCommand, command), 1);
    }
    // With its low four bits masked off 0xF012 would become 0xF010 and be swallowed. The expected
    // 0 holds the device to comparing the value unmasked.
    EXPECT_EQ(Send(Gfx::Msg::SysCommand, 0xF012), 0);  // a caption drag: the whole wParam counts
    // A nonzero answer tells the system that the background is taken care of, so it does not paint
    // over the picture.
    EXPECT_EQ(Send(Gfx::Msg::EraseBackground), 1);
}

// Sends single messages to a windowed display and compares the event that comes out. The window is
// destroyed by the last message, so Close has to stay at the end.
TEST_F(DisplayDeviceTest, WindowMessagesBecomeDisplayEvents) {
    Open(GraphicsTest::Monitor(1920, 1080));
    struct Case {
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
        uint32_t code;  // 0: no event
    };
    // The wheel's turn is the signed high word of wParam: 120 is forward, 0xFF88 read as signed is
    // -120 and backward, and 0 counts as backward too. For a size message wParam alone decides,
    // and 1 and 4 both mean minimised.
    const Case cases[] = {
        {Gfx::Msg::Size, 1, 0, DisplayEvent::WindowMinimized},
        {Gfx::Msg::Size, 4, 0, DisplayEvent::WindowMinimized},
        {Gfx::Msg::Size, 2, 0, DisplayEvent::WindowMaximized},
        {Gfx::Msg::Size, 0, 0, DisplayEvent::WindowRestored},
        {Gfx::Msg::Size, 3, 0, DisplayEvent::WindowRestored},
        {Gfx::Msg::SetFocus, 0, 0, DisplayEvent::SetFocus},
        {Gfx::Msg::KillFocus, 0, 0, DisplayEvent::KillFocus},
        {Gfx::Msg::Paint, 0, 0, DisplayEvent::Paint},
        {Gfx::Msg::SetCursor, 0, 1, DisplayEvent::SetCursor},
        {Gfx::Msg::KeyDown, 0x41, 0, DisplayEvent::KeyDown},
        {Gfx::Msg::KeyUp, 0x0D, 0, DisplayEvent::KeyUp},
        {Gfx::Msg::KeyDown, 0x07, 0, 0},  // unmapped: no event
        {Gfx::Msg::Char, 0x1E9, 0, DisplayEvent::Character},
        {Gfx::Msg::MouseWheel, 120u << 16, 0, DisplayEvent::MouseWheelForward},
        {Gfx::Msg::MouseWheel, 0, 0, DisplayEvent::MouseWheelBackward},
        {Gfx::Msg::MouseWheel, 0xFF88u << 16, 0, DisplayEvent::MouseWheelBackward},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.message << " " << c.wParam);
        _handler->events.clear();
        Send(c.message, c.wParam, c.lParam);
        if (c.code == 0) {
            EXPECT_TRUE(_handler->events.empty());
        } else {
            // The exact count matters as well as the code: a message that raised a second event
            // would fail here.
            ASSERT_EQ(_handler->events.size(), 1u);
            EXPECT_EQ(_handler->events[0].GetCode(), c.code);
        }
    }
    _handler->events.clear();
    Send(Gfx::Msg::Char, 0x1E9);
    // A character is cut to its low byte, so 0x1E9 arrives as 0xE9.
    EXPECT_EQ(_handler->events[0].GetCharacter(), 0xE9);
    Send(Gfx::Msg::SetCursor, 0, 2);
    // The list was not cleared between the two messages, so the cursor event is the second entry.
    // A hit code of 1 in lParam means inside the client area, and 2 does not.
    EXPECT_FALSE(_handler->events[1].IsCursorInsideClient());

    _handler->events.clear();
    Send(Gfx::Msg::Close);
    EXPECT_EQ(_handler->Codes(), std::vector<uint32_t>{DisplayEvent::CloseRequested});
    // The device has let go of its handle, so the question whether the window still exists needs
    // the fixture's own copy.
    EXPECT_EQ(_display->GetWindowHandle(), nullptr);
    EXPECT_FALSE(Windows().IsWindow(_window));
}

// The translation is a static function and needs no window, so Open is not called.
TEST_F(DisplayDeviceTest, VirtualKeysMapToKeyCodes) {
    struct Case {
        uintptr_t vk;
        uint32_t key;
    };
    // The table holds the ends of the runs and the gaps between them; 137 is the answer for a key
    // without a code. Within a run the code grows with the key: 0x70 gives 50, so 0x87, which is
    // 23 further, gives 73. Neighbours may also be swapped, as 0x26 and 0x27 give 21 and 20. A
    // value beyond one byte, 0x1FF, has to give 137 as well.
    const Case cases[] = {
        {0x08, 0},   {0x09, 1},   {0x0A, 137}, {0x0C, 2},   {0x0D, 3},   {0x10, 4},   {0x14, 8},   {0x15, 137},
        {0x1B, 9},   {0x24, 18},  {0x25, 19},  {0x26, 21},  {0x27, 20},  {0x28, 22},  {0x2F, 29},  {0x30, 100},
        {0x39, 109}, {0x3A, 137}, {0x41, 110}, {0x5A, 135}, {0x5B, 30},  {0x5D, 32},  {0x5E, 137}, {0x5F, 33},
        {0x60, 34},  {0x6B, 45},  {0x6C, 47},  {0x6D, 46},  {0x6E, 48},  {0x6F, 49},  {0x70, 50},  {0x87, 73},
        {0x88, 137}, {0x90, 74},  {0x91, 75},  {0xA0, 76},  {0xB7, 99},  {0xB8, 137}, {0x07, 137}, {0x1FF, 137},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        EXPECT_EQ(Win32::Win32DisplayDevice::TranslateKeyCode(c.vk), c.key);
    }
}

// The event carries the position on the 1024 x 768 game screen, while GetLastMousePosition keeps
// the raw client position. In a window the two agree; in full screen they part.
TEST_F(DisplayDeviceTest, MouseMapsOntoTheGameScreenUnclamped) {
    Open(GraphicsTest::Monitor(1920, 1080));
    _handler->events.clear();
    // Each coordinate travels as 16 bits of lParam and has to be read back as signed: -5 is packed
    // as 0xFFFB, which would be 65531 unsigned.
    Send(Gfx::Msg::MouseMove, 0, Gfx::MakeLParam(-5, 800));
    ASSERT_EQ(_handler->events.size(), 1u);
    // Windowed: the client is the 1024 x 768 picture; nothing is clamped.
    EXPECT_EQ(_handler->events[0].GetPixelPosition(), Math::float2(-5.0f, 800.0f));
    EXPECT_EQ(_handler->events[0].GetNormalizedPosition(), Math::float2(-5.0f / 1024.0f, 800.0f / 768.0f));
    EXPECT_EQ(_display->GetLastMousePosition(), Math::float2(-5.0f, 800.0f));

    _display->SetFullscreen(true);
    _handler->events.clear();
    // Full screen on 1920 x 1080: the picture is 1440 wide from x 240.
    Send(Gfx::Msg::MouseMove, 0, Gfx::MakeLParam(240 + 720, 540));
    ASSERT_EQ(_handler->events.size(), 1u);
    // The bar is taken off and the rest scaled: (960 - 240) * 1024 / 1440 = 512, and 540 * 768 /
    // 1080 = 384.
    EXPECT_FLOAT_EQ(_handler->events[0].GetPixelPosition().x(), 512.0f);
    EXPECT_FLOAT_EQ(_handler->events[0].GetPixelPosition().y(), 384.0f);
    // The divisor here is the display mode's width of 1920, not the 1024 of the game screen, so
    // the middle of the picture gives about 0.267.
    EXPECT_FLOAT_EQ(_handler->events[0].GetNormalizedPosition().x(), 512.0f / 1920.0f);
    EXPECT_EQ(_display->GetLastMousePosition(), Math::float2(960.0f, 540.0f));
}

// The second press of a double click comes as a message of its own in place of a button down, and
// the event keeps that difference: 15 is down, 16 is up and 17 is the double click.
TEST_F(DisplayDeviceTest, DoubleClickComesAsDownUpDoubleUp) {
    Open(GraphicsTest::Monitor(1920, 1080));
    Windows().Post({_window, Gfx::Msg::LButtonDown, 0, Gfx::MakeLParam(10, 20), 0});
    Windows().Post({_window, Gfx::Msg::LButtonUp, 0, Gfx::MakeLParam(10, 20), 0});
    Windows().Post({_window, Gfx::Msg::LButtonDoubleClick, 0, Gfx::MakeLParam(10, 20), 0});
    Windows().Post({_window, Gfx::Msg::LButtonUp, 0, Gfx::MakeLParam(10, 20), 0});
    Windows().Post({_window, Gfx::Msg::RButtonDown, 0, Gfx::MakeLParam(1, 2), 0});
    // Posting only queues the messages. The list is emptied just before the pump, which delivers
    // all five in one call and in the order posted.
    _handler->events.clear();
    _display->ProcessWindowMessages();
    EXPECT_EQ(_handler->Codes(), (std::vector<uint32_t>{15, 16, 17, 16, 15}));
    EXPECT_EQ(_handler->events[0].GetMouseButton(), 0u);
    // Button 0 is the left and 1 the right; the code 15 is the same for both, so the number alone
    // tells them apart.
    EXPECT_EQ(_handler->events[4].GetMouseButton(), 1u);
    EXPECT_EQ(_handler->events[4].GetPixelPosition(), Math::float2(1.0f, 2.0f));
    EXPECT_EQ(Windows().GetCapture(), _window);  // the right button is still down
}

// Goes through the queue, as the key is dealt with while messages are pumped. The switch asks the
// same permission that the choice of mode sets: allowed on 1920 x 1080, refused on 1024 x 768.
TEST_F(DisplayDeviceTest, AltEnterSwitchesUnlessFullScreenIsForced) {
    Open(GraphicsTest::Monitor(1920, 1080));
    Gfx::Message altEnter{_window, Gfx::Msg::SysKeyDown, Gfx::VirtualKey::Return, 0, Gfx::KeyState::Alt};
    Windows().Post(altEnter);
    _handler->events.clear();
    _display->ProcessWindowMessages();
    EXPECT_TRUE(_display->IsFullscreen());
    // Other events may come before it during the switch, so only the last one is compared.
    EXPECT_EQ(_handler->Codes().back(), DisplayEvent::FullscreenToggled);
    TearDown();

    Open(GraphicsTest::Monitor(1024, 768));  // forced full screen
    ASSERT_TRUE(_display->IsFullscreen());
    // The second Open made a new window, and the message still names the one destroyed by
    // TearDown.
    altEnter.window = _window;
    Windows().Post(altEnter);
    _handler->events.clear();
    _display->ProcessWindowMessages();
    EXPECT_TRUE(_display->IsFullscreen());
    // A refused switch is silent: handlers get neither a toggle nor a key event.
    EXPECT_TRUE(_handler->events.empty());
}

TEST_F(DisplayDeviceTest, HandlerListKeepsOrderAndIgnoresStrangers) {
    Open(GraphicsTest::Monitor(1920, 1080));
    // The fixture's own handler is taken out so that the list is empty and the counts below are
    // those of the three new ones.
    _display->RemoveEventHandler(_handler);
    Ptr<RecordingEventHandler> a = new RecordingEventHandler();
    Ptr<RecordingEventHandler> b = new RecordingEventHandler();
    Ptr<RecordingEventHandler> c = new RecordingEventHandler();
    // With nobody attached there is no one to handle the event, and the answer is false.
    EXPECT_FALSE(_display->NotifyEventHandlers(DisplayEvent(DisplayEvent::Paint)));
    _display->AttachEventHandler(a);
    _display->AttachEventHandler(b);
    _display->AttachEventHandler(c);
    _display->RemoveEventHandler(new RecordingEventHandler());  // not attached: unchanged
    EXPECT_EQ(_display->GetNumEventHandlers(), 3);
    _display->RemoveEventHandler(a);
    Send(Gfx::Msg::Paint);
    // The test's own pointer keeps the removed handler alive, so its empty list can still be read.
    EXPECT_TRUE(a->events.empty());
    EXPECT_EQ(b->events.size(), 1u);
    EXPECT_EQ(c->events.size(), 1u);
}

} // namespace
