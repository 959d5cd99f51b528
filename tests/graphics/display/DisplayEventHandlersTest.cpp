/*
 * Checks how window events travel through a queue to the input system. PutEvent only stores an
 * event; HandlePendingEvents later passes the stored ones to HandleEvent in order. After a check
 * of class registration, the first tests watch that queue through a recorder. The fixture tests
 * use the Win32 handler instead, which turns display events into input events for an open
 * InputServer, and look at what arrives at an attached recorder, the default mouse and keyboard,
 * and the quit flag.
 */
#include "graphics/display/Win32InputDisplayEventHandler.h"

#include "graphics/input/InputServer.h"
#include "platform/gfx/fake/FakeBackend.h"
#include "support/ClassRegistration.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using CoreGraphics::DisplayEvent;
using Input::InputEvent;

// Keeps the code and the address of every event it handles; can put one more
// event into its own queue while it handles the first.
class QueueRecorder : public CoreGraphics::ThreadSafeDisplayEventHandler {
public:
    std::vector<uint32_t> codes;
    // Kept only to compare positions in the storage. The events behind them may be gone once the
    // handling is over, so they must not be read through these pointers.
    std::vector<const DisplayEvent*> addresses;
    bool putWhileHandling = false;

protected:
    bool HandleEvent(const DisplayEvent& event) override {
        codes.push_back(event.GetCode());
        addresses.push_back(&event);
        if (putWhileHandling) {
            // Cleared before the put, so just one event is added however many are handled.
            putWhileHandling = false;
            PutEvent(DisplayEvent(DisplayEvent::Paint));
        }
        return true;
    }
};

// The Win32 handler with its handling open to the test.
class OpenInputHandler : public Win32::Win32InputDisplayEventHandler {
public:
    using Win32::Win32InputDisplayEventHandler::HandleEvent;
};

// Keeps every input event that reaches it.
class InputRecorder : public Input::InputHandler {
public:
    std::vector<InputEvent> events;
    bool OnEvent(const InputEvent& event) override {
        events.push_back(event);
        return true;
    }
};

// From the second row on, the last name repeats the class of the row before, so the rows form one
// chain that starts at Core::RefCounted.
TEST(DisplayEventHandlersTest, ClassesAreRegistered) {
    const TestSupport::RegisteredClass classes[] = {
        {"CoreGraphics::DisplayEventHandler", "DSEH", "Core::RefCounted"},
        {"CoreGraphics::ThreadSafeDisplayEventHandler", "TDEH", "CoreGraphics::DisplayEventHandler"},
        {"Win32::Win32InputDisplayEventHandler", "WIEH", "CoreGraphics::ThreadSafeDisplayEventHandler"},
    };
    for (const TestSupport::RegisteredClass& c : classes) {
        TestSupport::ExpectRegistered(c);
    }
}

TEST(DisplayEventHandlersTest, QueueHandsOverEachEventOnceInArrivalOrder) {
    Ptr<QueueRecorder> handler = new QueueRecorder();
    handler->HandlePendingEvents();  // nothing arrived
    EXPECT_TRUE(handler->codes.empty());

    // False from PutEvent: the event is stored, and HandleEvent has not seen it yet.
    EXPECT_FALSE(handler->PutEvent(DisplayEvent(DisplayEvent::KeyDown, 3u)));
    EXPECT_TRUE(handler->GetPutEvent().Peek());  // signalled on the put, taken by the peek
    EXPECT_FALSE(handler->GetPutEvent().Peek());
    handler->PutEvent(DisplayEvent(DisplayEvent::KeyUp, 3u));
    handler->PutEvent(DisplayEvent(DisplayEvent::MouseMove));
    handler->HandlePendingEvents();
    // The codes of KeyDown, KeyUp and MouseMove, in the order of the puts.
    EXPECT_EQ(handler->codes, (std::vector<uint32_t>{11, 12, 14}));
    handler->HandlePendingEvents();  // a frame without messages handles nothing again
    EXPECT_EQ(handler->codes.size(), 3u);
}

TEST(DisplayEventHandlersTest, EventPutWhileHandlingWaitsForTheNextCall) {
    Ptr<QueueRecorder> handler = new QueueRecorder();
    handler->putWhileHandling = true;
    handler->PutEvent(DisplayEvent(DisplayEvent::SetFocus));
    handler->PutEvent(DisplayEvent(DisplayEvent::KillFocus));
    handler->HandlePendingEvents();
    // Paint (8) was put during the handling of SetFocus (9), before KillFocus (10) had its turn,
    // and is still not part of this call. A handler that puts an event each time it handles one
    // therefore cannot keep a single call running for ever.
    EXPECT_EQ(handler->codes, (std::vector<uint32_t>{9, 10}));
    handler->HandlePendingEvents();
    EXPECT_EQ(handler->codes, (std::vector<uint32_t>{9, 10, 8}));
}

TEST(DisplayEventHandlersTest, WorkArrayReusesItsStorage) {
    Ptr<QueueRecorder> handler = new QueueRecorder();
    // Frames of 64, 10, 64 and 1 events: after the first, every hand-over
    // lands in the same storage.
    const DisplayEvent* first = nullptr;
    // The largest burst comes first, so the later ones never need more room than is already there.
    for (int burst : {64, 10, 64, 1}) {
        SCOPED_TRACE(burst);
        handler->addresses.clear();
        for (int i = 0; i < burst; i++) {
            handler->PutEvent(DisplayEvent(DisplayEvent::MouseMove));
        }
        handler->HandlePendingEvents();
        ASSERT_EQ(handler->addresses.size(), static_cast<size_t>(burst));
        // The first round sets the reference and compares it with itself; reuse is really tested
        // from the second round on.
        if (first == nullptr) {
            first = handler->addresses[0];
        }
        EXPECT_EQ(handler->addresses[0], first);
        // The events lie side by side: with 10 of them the last is at first + 9, with a single one
        // it is at first itself.
        EXPECT_EQ(handler->addresses[burst - 1], first + (burst - 1));
    }
}

// Opens an input server, attaches a recorder to it and creates the handler under test. The handler
// is given no server, so the tests rely on its events reaching the one opened here. Close runs in
// the destructor body, while all members still exist.
class Win32InputDisplayEventHandlerTest : public ::testing::Test {
protected:
    Win32InputDisplayEventHandlerTest() : _installed(_backend) {
        _server = Input::InputServer::Create();
        _server->Open();
        _recorder = new InputRecorder();
        _server->AttachInputHandler(2, _recorder);
        _handler = new OpenInputHandler();
    }
    ~Win32InputDisplayEventHandlerTest() override { _server->Close(); }

    Platform::Gfx::FakeBackend _backend;
    // Must stay below _backend and above _server: members are built in this order and destroyed in
    // reverse, so the backend outlives its installation, and the installation outlives the
    // fixture's hold on the server.
    Platform::Gfx::ScopedBackend _installed;
    Ptr<Input::InputServer> _server;
    Ptr<InputRecorder> _recorder;
    Ptr<OpenInputHandler> _handler;
};

// Every code 0 to 255, with every field set: the mapped ones give one input
// event with the fields of the table, the rest nothing.
TEST_F(Win32InputDisplayEventHandlerTest, EveryCodeMapsByTheTable) {
    // The flags name the fields that the input event takes over from the display event. Flags left
    // out of a row are false, so {InputEvent::FocusLost} means that no field is taken over.
    struct Mapping { InputEvent::Type type; bool key, character, button, positions, cursor; };
    auto mappingOf = [](uint32_t code, Mapping& m) {
        switch (code) {
            case 4: case 10: m = {InputEvent::FocusLost}; return true;
            case 5: case 9: m = {InputEvent::FocusGained}; return true;
            case 7: m = {InputEvent::CursorAreaChanged, false, false, false, false, true}; return true;
            case 11: m = {InputEvent::KeyDown, true}; return true;
            case 12: m = {InputEvent::KeyUp, true}; return true;
            case 13: m = {InputEvent::Character, false, true}; return true;
            case 14: m = {InputEvent::MouseMove, false, false, false, true, true}; return true;
            case 15: m = {InputEvent::MouseButtonDown, false, false, true, true}; return true;
            case 16: m = {InputEvent::MouseButtonUp, false, false, true, true}; return true;
            case 17: m = {InputEvent::MouseButtonDoubleClick, false, false, true, true}; return true;
            case 18: m = {InputEvent::MouseWheelForward}; return true;
            case 19: m = {InputEvent::MouseWheelBackward}; return true;
            default: return false;
        }
    };
    for (uint32_t code = 0; code < 256; code++) {
        // Left out because a close request gives no input event but sets the quit flag, which must
        // still be clear at the end of this test.
        if (code == DisplayEvent::CloseRequested) {
            continue;
        }
        SCOPED_TRACE(code);
        // The key, character, button and cursor values all differ from what an input event holds
        // without them, so a field copied by mistake shows up below.
        DisplayEvent event(static_cast<DisplayEvent::Code>(code), 42u);
        event.SetCharacter('q');
        event.SetMouseButton(1);
        event.SetPixelPosition(Math::float2(512.0f, 384.0f));
        event.SetNormalizedPosition(Math::float2(0.5f, 0.5f));
        event.SetCursorInsideClient(false);
        _recorder->events.clear();
        Mapping m{};
        const bool mapped = mappingOf(code, m);
        // Called directly, past the queue, because the return value is checked too: true for the
        // codes in the table, false for the others.
        EXPECT_EQ(_handler->HandleEvent(event), mapped);
        if (!mapped) {
            EXPECT_TRUE(_recorder->events.empty());
            continue;
        }
        ASSERT_EQ(_recorder->events.size(), 1u);
        const InputEvent& input = _recorder->events[0];
        EXPECT_EQ(input.GetType(), m.type);
        // A field that is not taken over keeps its default: key code 137, character 0, button 4,
        // cursor inside. Positions are compared only where the table expects them.
        EXPECT_EQ(input.GetKeyCode(), m.key ? 42u : 137u);
        EXPECT_EQ(input.GetCharacter(), m.character ? 'q' : 0);
        EXPECT_EQ(input.GetMouseButton(), m.button ? 1u : 4u);
        EXPECT_EQ(input.IsCursorInsideClient(), !m.cursor);
        if (m.positions) {
            EXPECT_EQ(input.GetPixelPosition(), Math::float2(512.0f, 384.0f));
            EXPECT_EQ(input.GetNormalizedPosition(), Math::float2(0.5f, 0.5f));
        }
    }
    EXPECT_FALSE(_server->IsQuitRequested());
}

TEST_F(Win32InputDisplayEventHandlerTest, CloseRequestOnlySetsTheQuitFlagForGood) {
    _handler->PutEvent(DisplayEvent(DisplayEvent::CloseRequested));
    EXPECT_FALSE(_server->IsQuitRequested());  // queued until the frame
    _handler->HandlePendingEvents();
    EXPECT_TRUE(_server->IsQuitRequested());
    EXPECT_TRUE(_recorder->events.empty());
    // An ordinary event handled after the close request must not take the request back.
    _handler->PutEvent(DisplayEvent(DisplayEvent::SetFocus));
    _handler->HandlePendingEvents();
    EXPECT_TRUE(_server->IsQuitRequested());
}

TEST_F(Win32InputDisplayEventHandlerTest, MinimiseThenRestoreLosesThenGainsTheFocus) {
    _handler->PutEvent(DisplayEvent(DisplayEvent::WindowMinimized));
    _handler->PutEvent(DisplayEvent(DisplayEvent::WindowRestored));
    _handler->HandlePendingEvents();
    ASSERT_EQ(_recorder->events.size(), 2u);
    EXPECT_EQ(_recorder->events[0].GetType(), InputEvent::FocusLost);
    EXPECT_EQ(_recorder->events[1].GetType(), InputEvent::FocusGained);
    // The default mouse receives both events as well, and the later one decides its state.
    EXPECT_FALSE(_server->GetDefaultMouse()->IsFocusLost());
}

// Key codes 0 to 255 and button numbers 0 to 9 arrive from the window: only
// the key codes and buttons that exist change any state.
TEST_F(Win32InputDisplayEventHandlerTest, OutOfRangeCodesChangeNothing) {
    const Ptr<Input::Keyboard>& keyboard = _server->GetDefaultKeyboard();
    const Ptr<Input::Mouse>& mouse = _server->GetDefaultMouse();
    for (uint32_t key = 0; key < 256; key++) {
        _handler->PutEvent(DisplayEvent(DisplayEvent::KeyDown, key));
    }
    for (uint32_t button = 0; button < 10; button++) {
        DisplayEvent press(DisplayEvent::MouseButtonDown);
        press.SetMouseButton(button);
        _handler->PutEvent(press);
    }
    // The frame begins before the queue is emptied, so the presses belong to the frame in which
    // KeyWentDown is asked.
    _server->BeginFrame();
    _handler->HandlePendingEvents();
    for (int key = 0; key < Input::Key::kNumKeys; key++) {
        EXPECT_TRUE(keyboard->KeyWentDown(key)) << key;
    }
    // 137 is also the key code of an event without a key, and -1 was never sent. The query itself
    // has to answer false for such codes.
    for (int key : {136, 137, 255, -1}) {
        EXPECT_FALSE(keyboard->KeyHeld(key)) << key;
    }
    // Buttons 0 to 2 exist; the presses of 3 to 9 were queued as well and must leave no state
    // behind.
    for (int button = 0; button < 10; button++) {
        EXPECT_EQ(mouse->ButtonHeld(button), button < 3) << button;
    }
}

// Thousands of events in one frame all arrive, in order, and leave the
// devices in the state of the last ones.
TEST_F(Win32InputDisplayEventHandlerTest, BurstOfThousandsInOneFrame) {
    constexpr int kEvents = 5000;
    for (int i = 0; i < kEvents; i++) {
        DisplayEvent move(DisplayEvent::MouseMove);
        move.SetPixelPosition(Math::float2(static_cast<float>(i % 1024), 1.0f));
        _handler->PutEvent(move);
        // Key 110 goes down on even i and up on odd i, so its last event, at i = 4999, is a
        // release.
        _handler->PutEvent(DisplayEvent(i % 2 == 0 ? DisplayEvent::KeyDown : DisplayEvent::KeyUp, 110u));
        _handler->PutEvent(DisplayEvent(DisplayEvent::Character, static_cast<unsigned char>('a' + i % 26)));
    }
    _server->BeginFrame();
    _handler->HandlePendingEvents();
    EXPECT_EQ(_recorder->events.size(), static_cast<size_t>(3 * kEvents));
    // The last move decides: 4999 % 1024 = 903.
    EXPECT_EQ(_server->GetDefaultMouse()->GetPixelPosition().x(), static_cast<float>((kEvents - 1) % 1024));
    EXPECT_EQ(_server->GetDefaultKeyboard()->GetCharInput().Length(), kEvents);
    EXPECT_TRUE(_server->GetDefaultKeyboard()->KeyWentUp(110));
    _server->BeginFrame();
    EXPECT_FALSE(_server->GetDefaultKeyboard()->KeyHeld(110));
}

} // namespace
