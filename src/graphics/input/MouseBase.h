#pragma once

#include "foundation/math/float2.h"
#include "foundation/util/FixedArray.h"
#include "graphics/input/InputHandler.h"

namespace Base {

// The mouse's per-frame state: the three buttons (0 left, 1 right, 2
// middle), the position on the 1024 x 768 game screen, the wheel, whether the
// cursor is over the client area and whether the window has lost the focus.
// Other button numbers change nothing and read as false.
class MouseBase : public Input::InputHandler {
    CORVANE_DECLARE_CLASS(Base::MouseBase);

public:
    static constexpr int kNumButtons = 3;

    MouseBase();

    bool ButtonHeld(int button) const;
    bool ButtonWentDown(int button) const;
    bool ButtonWentUp(int button) const;
    bool ButtonDoubleClicked(int button) const;
    const Math::float2& GetPixelPosition() const { return _pixelPosition; }
    // The position came from the pointer since the attach or the last reset:
    // a reset (a focus change, a display switch) puts it at (0, 0), which is
    // no place the player has put the pointer.
    bool HasPointerPosition() const { return _hasPointerPosition; }
    // The position as fractions of the game screen.
    Math::float2 GetNormalizedPosition() const;
    bool WheelForward() const { return _wheelForward; }
    bool WheelBackward() const { return _wheelBackward; }
    bool IsCursorInClientArea() const { return _cursorInsideClient; }
    // Set while the window is minimised or has lost the input focus.
    bool IsFocusLost() const { return _focusLost; }
    // The play screen's pause, kept here for the game's readers; the mouse
    // itself never sets or reads it.
    void SetPaused(bool paused) { _paused = paused; }
    bool IsPaused() const { return _paused; }

    // Asks the input server for the mouse capture: while held, buttons and
    // the wheel reach this mouse alone. Nothing without an input server.
    void BeginCapture() override;
    void EndCapture() override;

    void OnAttach() override;
    void OnBeginFrame() override;
    bool OnEvent(const Input::InputEvent& event) override;
    // Held buttons report went up in this frame; focus and cursor area stay.
    void OnReset() override;
    // Tell every other mouse, which resets.
    void OnObtainCapture() override;
    void OnReleaseCapture() override;

protected:
    ~MouseBase() override = default;

private:
    struct ButtonState {
        bool held = false;
        bool wentDown = false;
        bool wentUp = false;
        bool doubleClicked = false;
    };

    static bool IsButton(int button) { return button >= 0 && button < kNumButtons; }
    // The event's position, which the pointer gave.
    void TakePointerPosition(const Input::InputEvent& event);

    Util::FixedArray<ButtonState> _buttons;
    Math::float2 _pixelPosition;
    bool _hasPointerPosition = false;
    bool _wheelForward = false;
    bool _wheelBackward = false;
    bool _cursorInsideClient = true;
    bool _focusLost = false;
    bool _paused = false;
};

} // namespace Base

CORVANE_REGISTER_CLASS(Base::MouseBase);
