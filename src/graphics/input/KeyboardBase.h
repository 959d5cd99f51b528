#pragma once

#include "foundation/util/FixedArray.h"
#include "foundation/util/String.h"
#include "graphics/input/InputHandler.h"
#include "graphics/input/Key.h"

namespace Base {

// The keyboard's per-frame state: per key code whether it is held, went down
// or went up in this frame, and the characters typed since the frame began.
// Codes outside 0 to 135 change nothing and read as false.
class KeyboardBase : public Input::InputHandler {
    CORVANE_DECLARE_CLASS(Base::KeyboardBase);

public:
    KeyboardBase();

    bool KeyHeld(int keyCode) const;
    bool KeyWentDown(int keyCode) const;
    bool KeyWentUp(int keyCode) const;
    bool AnyKeyWentUp() const;
    const Util::String& GetCharInput() const { return _chars; }

    // Asks the input server for the keyboard capture: while held, keys and
    // characters reach this keyboard alone. Nothing without an input server.
    void BeginCapture() override;
    void EndCapture() override;

    void OnAttach() override;
    // A key that went up in the last frame is no longer held.
    void OnBeginFrame() override;
    bool OnEvent(const Input::InputEvent& event) override;
    // Held keys report went up in this frame.
    void OnReset() override;
    // Tell every other keyboard, which resets.
    void OnObtainCapture() override;
    void OnReleaseCapture() override;

protected:
    ~KeyboardBase() override = default;

private:
    struct KeyState {
        bool held = false;
        bool wentDown = false;
        bool wentUp = false;
    };

    static bool IsKeyCode(int keyCode) { return keyCode >= 0 && keyCode < Input::Key::kNumKeys; }

    Util::FixedArray<KeyState> _keyStates;
    Util::String _chars;
};

} // namespace Base

CORVANE_REGISTER_CLASS(Base::KeyboardBase);
