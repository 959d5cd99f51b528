/*
 * Checks which handlers an input event reaches while one of them holds the mouse or keyboard
 * capture. An event put into the server goes to the holder alone if the capture covers its type,
 * and otherwise to the attached handlers in turn. Both recorders write into one shared log, so
 * comparing the log shows who was called and in which order. Obtaining and releasing a capture
 * write entries too, which is why many tests clear the log between the setup and the step they
 * check.
 */
#include "graphics/input/InputServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Input::InputEvent;

// Writes "<name>:<event type>" for every event it sees, and
// "<name>:obtain" / "<name>:release" for its capture changes.
class CaptureRecorder : public Input::InputHandler {
public:
    // The log belongs to the caller and must outlive the recorder.
    CaptureRecorder(std::vector<std::string>* log, const char* name) : _log(log), _name(name) {}
    bool OnEvent(const InputEvent& event) override {
        _log->push_back(_name + ":" + std::to_string(event.GetType()));
        // The result of the base class is passed on, so recording does not change how far the
        // event travels.
        return Input::InputHandler::OnEvent(event);
    }
    void OnObtainCapture() override {
        _log->push_back(_name + ":obtain");
        // The base class is still called, so the recorder takes part in capturing like an ordinary
        // handler.
        Input::InputHandler::OnObtainCapture();
    }
    void OnReleaseCapture() override {
        _log->push_back(_name + ":release");
        Input::InputHandler::OnReleaseCapture();
    }

private:
    std::vector<std::string>* _log;
    std::string _name;
};

// Sets key 14 and button 0 whatever the type, so one helper serves key and button events and the
// tests can ask the default devices about just these two.
InputEvent Typed(InputEvent::Type type) {
    InputEvent event(type);
    event.SetKeyCode(14);
    event.SetMouseButton(0);
    return event;
}

// The default keyboard and mouse plus two recorders around them.
class InputCaptureTest : public ::testing::Test {
protected:
    InputCaptureTest() {
        _server = Input::InputServer::Create();
        _server->Open();
        _first = new CaptureRecorder(&_log, "first");
        _last = new CaptureRecorder(&_log, "last");
        _server->AttachInputHandler(0, _first);
        _server->AttachInputHandler(2, _last);
    }
    ~InputCaptureTest() override { _server->Close(); }

    // Declared first and so destroyed last among the members, as both recorders keep a pointer to
    // it.
    std::vector<std::string> _log;
    Ptr<Input::InputServer> _server;
    Ptr<CaptureRecorder> _first;
    Ptr<CaptureRecorder> _last;
};

TEST_F(InputCaptureTest, MouseCaptureDivertsButtonsAndWheelButNotMoves) {
    _server->ObtainMouseCapture(_last);
    _log.clear();
    struct Case { InputEvent::Type type; bool onlyHolder; };
    const Case cases[] = {
        {InputEvent::MouseButtonDown, true}, {InputEvent::MouseButtonUp, true},
        {InputEvent::MouseButtonDoubleClick, true}, {InputEvent::MouseWheelForward, true},
        {InputEvent::MouseWheelBackward, true}, {InputEvent::MouseMove, false},
        {InputEvent::CursorAreaChanged, false}, {InputEvent::KeyDown, false}, {InputEvent::Character, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        _log.clear();
        _server->PutEvent(Typed(c.type));
        const std::string type = std::to_string(c.type);
        if (c.onlyHolder) {
            EXPECT_EQ(_log, (std::vector<std::string>{"last:" + type}));
        } else {
            // The holder sees such an event in its usual place and only once, with no extra
            // delivery for holding the capture.
            EXPECT_EQ(_log, (std::vector<std::string>{"first:" + type, "last:" + type}));
        }
    }
    // The default mouse never saw the diverted press.
    EXPECT_FALSE(_server->GetDefaultMouse()->ButtonWentDown(0));
}

TEST_F(InputCaptureTest, KeyboardCaptureDivertsKeysAndCharacters) {
    _server->ObtainKeyboardCapture(_first);
    for (InputEvent::Type type : {InputEvent::KeyDown, InputEvent::KeyUp, InputEvent::Character}) {
        SCOPED_TRACE(type);
        _log.clear();
        _server->PutEvent(Typed(type));
        EXPECT_EQ(_log, (std::vector<std::string>{"first:" + std::to_string(type)}));
    }
    // KeyDown went to the first recorder alone, so the default keyboard knows nothing of key 14.
    EXPECT_FALSE(_server->GetDefaultKeyboard()->KeyHeld(14));
    _log.clear();
    // A keyboard capture does not cover the mouse: the press reaches both recorders and the
    // default mouse.
    _server->PutEvent(Typed(InputEvent::MouseButtonDown));
    EXPECT_EQ(_log.size(), 2u);
    EXPECT_TRUE(_server->GetDefaultMouse()->ButtonWentDown(0));
}

TEST_F(InputCaptureTest, FocusLossReleasesBothCapturesThenReachesEveryHandler) {
    _server->ObtainMouseCapture(_first);
    _server->ObtainKeyboardCapture(_last);
    _log.clear();
    _server->PutEvent(InputEvent(InputEvent::FocusLost));
    // Both releases come before the event, mouse before keyboard. FocusLost (2) then reaches both
    // recorders, not just a former holder.
    EXPECT_EQ(_log, (std::vector<std::string>{"first:release", "last:release", "first:2", "last:2"}));
    EXPECT_EQ(_server->GetMouseCaptureHandler(), nullptr);
    EXPECT_EQ(_server->GetKeyboardCaptureHandler(), nullptr);
    EXPECT_TRUE(_server->GetDefaultMouse()->IsFocusLost());
}

TEST_F(InputCaptureTest, TheDefaultDevicesAnnounceTheirCaptures) {
    const Ptr<Input::Mouse>& mouse = _server->GetDefaultMouse();
    const Ptr<Input::Keyboard>& keyboard = _server->GetDefaultKeyboard();
    // Unlike the recorders, the default mouse sends an input event about its own capture: type 16
    // when it begins, 17 when it ends.
    mouse->BeginCapture();
    EXPECT_EQ(_server->GetMouseCaptureHandler(), mouse);
    EXPECT_TRUE(mouse->IsCapturing());
    // Every handler hears of it, the holder too.
    EXPECT_EQ(_log, (std::vector<std::string>{"first:16", "last:16"}));
    _log.clear();
    // Focus loss: the mouse's capture-ended event comes before the focus loss.
    _server->PutEvent(InputEvent(InputEvent::FocusLost));
    EXPECT_EQ(_log, (std::vector<std::string>{"first:17", "last:17", "first:2", "last:2"}));
    EXPECT_FALSE(mouse->IsCapturing());

    keyboard->BeginCapture();
    keyboard->BeginCapture();  // again: released, then obtained
    _log.clear();
    keyboard->EndCapture();
    EXPECT_EQ(_log, (std::vector<std::string>{"first:19", "last:19"}));
    EXPECT_EQ(_server->GetKeyboardCaptureHandler(), nullptr);
    keyboard->EndCapture();  // not the holder any more: nothing
    // Still the two entries of the first EndCapture, as the log was not cleared in between.
    EXPECT_EQ(_log.size(), 2u);
}

TEST_F(InputCaptureTest, ObtainingTheHeldCaptureAgainReleasesThenObtains) {
    _server->ObtainMouseCapture(_first);
    _log.clear();
    _server->ObtainMouseCapture(_first);
    EXPECT_EQ(_log, (std::vector<std::string>{"first:release", "first:obtain"}));
    _log.clear();
    _server->ObtainMouseCapture(_last);
    // The old holder is released before the new one obtains, so the two never overlap.
    EXPECT_EQ(_log, (std::vector<std::string>{"first:release", "last:obtain"}));
    _log.clear();
    _server->ReleaseMouseCapture(_first);  // not the holder
    EXPECT_TRUE(_log.empty());
    EXPECT_EQ(_server->GetMouseCaptureHandler(), _last);
}

TEST_F(InputCaptureTest, ResetDeliversTheEventAndReleasesTheCaptures) {
    _server->Reset();
    EXPECT_EQ(_log, (std::vector<std::string>{"first:3", "last:3"}));
    // One handler may hold both captures. It is then released twice, once for each, and only
    // afterwards does the reset event (3) go out.
    _server->ObtainMouseCapture(_last);
    _server->ObtainKeyboardCapture(_last);
    _log.clear();
    _server->Reset();
    EXPECT_EQ(_log, (std::vector<std::string>{"last:release", "last:release", "first:3", "last:3"}));
    EXPECT_EQ(_server->GetMouseCaptureHandler(), nullptr);
    EXPECT_EQ(_server->GetKeyboardCaptureHandler(), nullptr);
}

TEST_F(InputCaptureTest, CloseDropsTheCapturesWithoutReleasing) {
    _server->ObtainMouseCapture(_first);
    _server->ObtainKeyboardCapture(_last);
    _log.clear();
    // Unlike Reset, Close makes no release call, so a handler cannot count on OnReleaseCapture to
    // learn that its capture has ended.
    _server->Close();
    EXPECT_TRUE(_log.empty());
    EXPECT_EQ(_server->GetMouseCaptureHandler(), nullptr);
    EXPECT_EQ(_server->GetKeyboardCaptureHandler(), nullptr);
    _server->Open();  // for the fixture's Close
}

// Many orders of obtaining and releasing both captures by the default devices
// and a recorder: a capturing handler always holds a capture, and a reset
// leaves no holder.
TEST_F(InputCaptureTest, CapturesInEveryOrderStayConsistent) {
    const Ptr<Input::InputHandler> handlers[] = {_server->GetDefaultMouse().Get(),
                                                 _server->GetDefaultKeyboard().Get(), _first.Get()};
    // The values have to stay 0 to 3, since a step is stored as handler * 4 + action. Step 9, for
    // example, is 9 / 4 = 2, the first recorder, and 9 % 4 = 1, ReleaseMouse.
    enum Step { ObtainMouse, ReleaseMouse, ObtainKeyboard, ReleaseKeyboard };
    std::vector<int> steps;
    for (int h = 0; h < 3; h++) {
        for (int s = 0; s < 4; s++) {
            steps.push_back(h * 4 + s);
        }
    }
    // A fixed set of rotations and reversals stands for the permutations.
    for (int round = 0; round < 24; round++) {
        // Works on the order left by the round before, so the changes add up. The remainder keeps
        // the offset within the 12 steps: round 13 rotates by 1.
        std::rotate(steps.begin(), steps.begin() + (round % steps.size()), steps.end());
        if (round % 2 == 1) {
            std::reverse(steps.begin(), steps.end());
        }
        for (int code : steps) {
            const Ptr<Input::InputHandler>& handler = handlers[code / 4];
            switch (code % 4) {
                case ObtainMouse: _server->ObtainMouseCapture(handler); break;
                case ReleaseMouse: _server->ReleaseMouseCapture(handler); break;
                case ObtainKeyboard: _server->ObtainKeyboardCapture(handler); break;
                case ReleaseKeyboard: _server->ReleaseKeyboardCapture(handler); break;
            }
            for (const Ptr<Input::InputHandler>& h : handlers) {
                const bool holds = _server->GetMouseCaptureHandler() == h || _server->GetKeyboardCaptureHandler() == h;
                // The rule runs one way: a handler that says it is capturing must hold the mouse
                // or the keyboard, while a holder that says it is not capturing passes.
                EXPECT_TRUE(!h->IsCapturing() || holds);
            }
        }
        // Also gives the next round a start without holders, so only the order of the steps
        // carries over.
        _server->Reset();
        EXPECT_EQ(_server->GetMouseCaptureHandler(), nullptr);
        EXPECT_EQ(_server->GetKeyboardCaptureHandler(), nullptr);
    }
}

} // namespace
