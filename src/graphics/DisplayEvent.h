#pragma once

#include "foundation/math/float2.h"

#include <cstdint>

namespace CoreGraphics {

// What happened to the main window, as the display device tells its event
// handlers: a plain value, copied whole into the handlers' queues. A default
// record (code 0) fills the new slots of those queues before the event is
// copied in.
class DisplayEvent {
public:
    enum Code : uint32_t {
        InvalidCode = 0,
        DisplayOpen = 1,
        DisplayClose = 2,
        CloseRequested = 3,
        WindowMinimized = 4,
        WindowRestored = 5,
        FullscreenToggled = 6,
        SetCursor = 7,
        Paint = 8,
        SetFocus = 9,
        KillFocus = 10,
        KeyDown = 11,
        KeyUp = 12,
        Character = 13,
        MouseMove = 14,
        MouseButtonDown = 15,
        MouseButtonUp = 16,
        MouseButtonDoubleClick = 17,
        MouseWheelForward = 18,
        MouseWheelBackward = 19,
        WindowMaximized = 20,
    };

    static constexpr uint32_t kNoKey = 137;
    static constexpr uint32_t kNoMouseButton = 4;

    DisplayEvent() = default;
    explicit DisplayEvent(Code code) : _code(code) {}
    DisplayEvent(Code code, uint32_t keyCode) : _code(code), _keyCode(keyCode) {}
    DisplayEvent(Code code, unsigned char character) : _code(code), _character(character) {}

    Code GetCode() const { return static_cast<Code>(_code); }

    void SetPixelPosition(const Math::float2& position) { _pixelPosition = position; }
    const Math::float2& GetPixelPosition() const { return _pixelPosition; }
    void SetNormalizedPosition(const Math::float2& position) { _normalizedPosition = position; }
    const Math::float2& GetNormalizedPosition() const { return _normalizedPosition; }

    void SetKeyCode(uint32_t keyCode) { _keyCode = keyCode; }
    uint32_t GetKeyCode() const { return _keyCode; }
    void SetCharacter(unsigned char character) { _character = character; }
    unsigned char GetCharacter() const { return _character; }
    // 0 left, 1 right, 2 middle; kNoMouseButton for none.
    void SetMouseButton(uint32_t button) { _mouseButton = button; }
    uint32_t GetMouseButton() const { return _mouseButton; }
    void SetCursorInsideClient(bool inside) { _cursorInsideClient = inside; }
    bool IsCursorInsideClient() const { return _cursorInsideClient; }

private:
    uint32_t _code = InvalidCode;
    Math::float2 _pixelPosition;
    Math::float2 _normalizedPosition;
    uint32_t _keyCode = kNoKey;
    unsigned char _character = 0;
    uint32_t _mouseButton = kNoMouseButton;
    bool _cursorInsideClient = true;
};

} // namespace CoreGraphics
