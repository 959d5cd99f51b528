#pragma once

#include "foundation/math/float2.h"

#include <cstdint>

namespace Input {

// One thing that happened to the keyboard, the mouse or the window, as the
// input server hands it to its handlers: a plain value, copied freely.
class InputEvent {
public:
    enum Type : uint32_t {
        InvalidType = 0,
        FocusGained = 1,
        FocusLost = 2,
        Reset = 3,
        KeyDown = 4,
        KeyUp = 5,
        Character = 6,
        MouseMove = 7,
        MouseButtonDown = 11,
        MouseButtonUp = 12,
        MouseButtonDoubleClick = 13,
        MouseWheelForward = 14,
        MouseWheelBackward = 15,
        MouseCaptureBegun = 16,
        MouseCaptureEnded = 17,
        KeyboardCaptureBegun = 18,
        KeyboardCaptureEnded = 19,
        CursorAreaChanged = 20,
    };

    static constexpr uint32_t kNoKey = 137;
    static constexpr uint32_t kNoMouseButton = 4;

    InputEvent() = default;
    explicit InputEvent(Type type) : _type(type) {}

    Type GetType() const { return static_cast<Type>(_type); }
    void SetType(Type type) { _type = type; }
    // A key code of Input::Key for KeyDown and KeyUp.
    void SetKeyCode(uint32_t keyCode) { _keyCode = keyCode; }
    uint32_t GetKeyCode() const { return _keyCode; }
    void SetCharacter(unsigned char character) { _character = character; }
    unsigned char GetCharacter() const { return _character; }
    // 0 left, 1 right, 2 middle; kNoMouseButton for none.
    void SetMouseButton(uint32_t button) { _mouseButton = button; }
    uint32_t GetMouseButton() const { return _mouseButton; }
    // On the 1024 x 768 game screen.
    void SetPixelPosition(const Math::float2& position) { _pixelPosition = position; }
    const Math::float2& GetPixelPosition() const { return _pixelPosition; }
    void SetNormalizedPosition(const Math::float2& position) { _normalizedPosition = position; }
    const Math::float2& GetNormalizedPosition() const { return _normalizedPosition; }
    void SetCursorInsideClient(bool inside) { _cursorInsideClient = inside; }
    bool IsCursorInsideClient() const { return _cursorInsideClient; }

private:
    uint32_t _type = InvalidType;
    uint32_t _keyCode = kNoKey;
    unsigned char _character = 0;
    uint32_t _mouseButton = kNoMouseButton;
    Math::float2 _pixelPosition;
    Math::float2 _normalizedPosition;
    bool _cursorInsideClient = true;
};

} // namespace Input
