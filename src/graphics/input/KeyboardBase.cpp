/*
 * Turns keyboard events into state that can be polled through the frame. OnEvent raises the flags,
 * the queries read them, and OnBeginFrame ends the one-frame part, so it must run before the new
 * frame's events are put. Capture requests go to the input server, which calls back
 * OnObtainCapture or OnReleaseCapture; the begun event put there makes attached keyboards without
 * the capture reset.
 */
#include "graphics/input/KeyboardBase.h"

#include "graphics/input/InputServer.h"

namespace Base {

CORVANE_IMPLEMENT_CLASS(Base::KeyboardBase, "KBBS", Input::InputHandler);

KeyboardBase::KeyboardBase() : _keyStates(Input::Key::kNumKeys) {}

bool KeyboardBase::KeyHeld(int keyCode) const {
    // The range check comes first and guards the index: kInvalidKey, 137, answers false without a
    // read.
    return IsKeyCode(keyCode) && _keyStates[keyCode].held;
}

bool KeyboardBase::KeyWentDown(int keyCode) const {
    return IsKeyCode(keyCode) && _keyStates[keyCode].wentDown;
}

bool KeyboardBase::KeyWentUp(int keyCode) const {
    return IsKeyCode(keyCode) && _keyStates[keyCode].wentUp;
}

bool KeyboardBase::AnyKeyWentUp() const {
    for (const KeyState& state : _keyStates) {
        if (state.wentUp) {
            return true;
        }
    }
    return false;
}

void KeyboardBase::BeginCapture() {
    if (Input::InputServer* server = Input::InputServer::Instance()) {
        server->ObtainKeyboardCapture(this);
    }
}

void KeyboardBase::EndCapture() {
    if (Input::InputServer* server = Input::InputServer::Instance()) {
        server->ReleaseKeyboardCapture(this);
    }
}

void KeyboardBase::OnObtainCapture() {
    // The flag is set before the event goes out: this keyboard, if attached, gets the event too,
    // and OnEvent would otherwise reset it.
    Input::InputHandler::OnObtainCapture();
    if (Input::InputServer* server = Input::InputServer::Instance()) {
        server->PutEvent(Input::InputEvent(Input::InputEvent::KeyboardCaptureBegun));
    }
}

void KeyboardBase::OnReleaseCapture() {
    if (Input::InputServer* server = Input::InputServer::Instance()) {
        server->PutEvent(Input::InputEvent(Input::InputEvent::KeyboardCaptureEnded));
    }
    Input::InputHandler::OnReleaseCapture();
}

void KeyboardBase::OnAttach() {
    _keyStates.Fill(KeyState());
    _chars = "";
}

void KeyboardBase::OnBeginFrame() {
    for (KeyState& state : _keyStates) {
        // held falls here and not at KeyUp, so a key pressed and released within one frame still
        // reads as held until the next.
        if (state.wentUp) {
            state.held = false;
        }
        state.wentDown = false;
        state.wentUp = false;
    }
    _chars = "";
}

bool KeyboardBase::OnEvent(const Input::InputEvent& event) {
    const int keyCode = static_cast<int>(event.GetKeyCode());
    switch (event.GetType()) {
        case Input::InputEvent::KeyDown:
            // An auto-repeated down of a held key changes nothing.
            if (IsKeyCode(keyCode) && !_keyStates[keyCode].held) {
                _keyStates[keyCode].wentDown = true;
                _keyStates[keyCode].held = true;
            }
            break;
        case Input::InputEvent::KeyUp:
            if (IsKeyCode(keyCode)) {
                _keyStates[keyCode].wentUp = true;
            }
            break;
        case Input::InputEvent::Character: {
            const char character = static_cast<char>(event.GetCharacter());
            _chars.AppendRange(&character, 1);
            break;
        }
        case Input::InputEvent::KeyboardCaptureBegun:
            if (!IsCapturing()) {
                OnReset();
            }
            break;
        default:
            break;
    }
    return Input::InputHandler::OnEvent(event);
}

void KeyboardBase::OnReset() {
    for (KeyState& state : _keyStates) {
        // held is copied before it is cleared: a held key ends as went up and not held, an idle
        // key with all three flags false.
        state.wentUp = state.held;
        state.wentDown = false;
        state.held = false;
    }
    _chars = "";
}

} // namespace Base
