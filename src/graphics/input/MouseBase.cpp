/*
 * Keeps the mouse state that is polled through a frame. OnEvent folds button, move and wheel
 * events into flags and a position, and OnBeginFrame drops what counts for one frame only, so it
 * has to run before the new frame's events. Position, cursor area and focus last across frames.
 * Capture requests go through the input server, whose callbacks put an event of their own; a begun
 * event makes attached mice without the capture let their buttons go.
 */
#include "graphics/input/MouseBase.h"

#include "graphics/input/InputServer.h"

namespace Base {

CORVANE_IMPLEMENT_CLASS(Base::MouseBase, "MSBS", Input::InputHandler);

namespace {
constexpr float kMouseBaseScreenWidth = 1024.0f;
constexpr float kMouseBaseScreenHeight = 768.0f;
} // namespace

MouseBase::MouseBase() : _buttons(kNumButtons) {}

bool MouseBase::ButtonHeld(int button) const {
    return IsButton(button) && _buttons[button].held;
}

bool MouseBase::ButtonWentDown(int button) const {
    return IsButton(button) && _buttons[button].wentDown;
}

bool MouseBase::ButtonWentUp(int button) const {
    return IsButton(button) && _buttons[button].wentUp;
}

bool MouseBase::ButtonDoubleClicked(int button) const {
    return IsButton(button) && _buttons[button].doubleClicked;
}

Math::float2 MouseBase::GetNormalizedPosition() const {
    // Not clamped: (512, 192) gives (0.5, 0.25), and a position past the screen's edge gives a
    // value outside 0 to 1.
    return Math::float2(_pixelPosition.x() / kMouseBaseScreenWidth, _pixelPosition.y() / kMouseBaseScreenHeight);
}

void MouseBase::BeginCapture() {
    if (Input::InputServer* server = Input::InputServer::Instance()) {
        server->ObtainMouseCapture(this);
    }
}

void MouseBase::EndCapture() {
    if (Input::InputServer* server = Input::InputServer::Instance()) {
        server->ReleaseMouseCapture(this);
    }
}

void MouseBase::OnObtainCapture() {
    // The flag goes up before the event: OnEvent resets a mouse that is not capturing, and this
    // one hears the event too when attached.
    Input::InputHandler::OnObtainCapture();
    if (Input::InputServer* server = Input::InputServer::Instance()) {
        server->PutEvent(Input::InputEvent(Input::InputEvent::MouseCaptureBegun));
    }
}

void MouseBase::OnReleaseCapture() {
    if (Input::InputServer* server = Input::InputServer::Instance()) {
        server->PutEvent(Input::InputEvent(Input::InputEvent::MouseCaptureEnded));
    }
    Input::InputHandler::OnReleaseCapture();
}

void MouseBase::OnAttach() {
    // Blank states, unlike OnReset: a button held before the attach is not reported as went up.
    _buttons.Fill(ButtonState());
    _pixelPosition = Math::float2(0.0f, 0.0f);
    _hasPointerPosition = false;
    _wheelForward = false;
    _wheelBackward = false;
}

void MouseBase::OnBeginFrame() {
    for (ButtonState& state : _buttons) {
        // A release reaches held one pass late, so a click that begins and ends within one frame
        // still reads as held during it.
        if (state.wentUp) {
            state.held = false;
        }
        state.wentDown = false;
        state.wentUp = false;
        state.doubleClicked = false;
    }
    _wheelForward = false;
    _wheelBackward = false;
}

void MouseBase::TakePointerPosition(const Input::InputEvent& event) {
    _pixelPosition = event.GetPixelPosition();
    _hasPointerPosition = true;
}

bool MouseBase::OnEvent(const Input::InputEvent& event) {
    const int button = static_cast<int>(event.GetMouseButton());
    switch (event.GetType()) {
        case Input::InputEvent::FocusGained:
            _focusLost = false;
            break;
        case Input::InputEvent::FocusLost:
            _focusLost = true;
            break;
        case Input::InputEvent::MouseMove:
            TakePointerPosition(event);
            _cursorInsideClient = event.IsCursorInsideClient();
            break;
        case Input::InputEvent::MouseButtonDown:
            // An event without a button carries kNoMouseButton, 4, which fails the check, so
            // neither the states nor the position change.
            if (IsButton(button)) {
                _buttons[button].wentDown = true;
                _buttons[button].held = true;
                TakePointerPosition(event);
            }
            break;
        case Input::InputEvent::MouseButtonUp:
            if (IsButton(button)) {
                _buttons[button].wentUp = true;
                TakePointerPosition(event);
            }
            break;
        case Input::InputEvent::MouseButtonDoubleClick:
            if (IsButton(button)) {
                _buttons[button].doubleClicked = true;
                TakePointerPosition(event);
            }
            break;
        case Input::InputEvent::MouseWheelForward:
            // A flag, not a count: three forward events in one frame read the same as one, and
            // both directions can be set together.
            _wheelForward = true;
            break;
        case Input::InputEvent::MouseWheelBackward:
            _wheelBackward = true;
            break;
        case Input::InputEvent::MouseCaptureBegun:
            if (!IsCapturing()) {
                // Another handler holding the mouse lets the buttons go, but
                // the pointer stays where it is: sent to the corner, a still
                // pointer would rest on the left edge after a load screen and
                // hover nothing.
                const Math::float2 position = _pixelPosition;
                // Saved with the position because OnReset clears both: (300, 200) would otherwise
                // come back while HasPointerPosition answered false.
                const bool hasPosition = _hasPointerPosition;
                OnReset();
                _pixelPosition = position;
                _hasPointerPosition = hasPosition;
            }
            break;
        case Input::InputEvent::CursorAreaChanged:
            _cursorInsideClient = event.IsCursorInsideClient();
            break;
        default:
            break;
    }
    return Input::InputHandler::OnEvent(event);
}

void MouseBase::OnReset() {
    for (ButtonState& state : _buttons) {
        // Noted before held is cleared below: a held button then reads as went up but not held
        // until the next frame begins.
        state.wentUp = state.held;
        state.wentDown = false;
        state.held = false;
    }
    _pixelPosition = Math::float2(0.0f, 0.0f);
    _hasPointerPosition = false;
    _wheelForward = false;
    _wheelBackward = false;
}

} // namespace Base
