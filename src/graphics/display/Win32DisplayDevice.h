#pragma once

#include "foundation/math/float2.h"
#include "graphics/display/DisplayDeviceBase.h"

namespace Platform::Gfx {
class WindowSystem;
}

namespace Win32 {

// The main window "Tirrel3::MainWindow": opened and closed with the device,
// its messages pumped once per frame and turned into display events. Mouse
// positions are mapped onto the game's fixed 1024 x 768 screen, virtual keys
// onto the engine's key codes. Main thread only.
class Win32DisplayDevice : public Base::DisplayDeviceBase {
    CORVANE_DECLARE_CLASS(Win32::Win32DisplayDevice);
    CORVANE_DECLARE_SINGLETON(Win32DisplayDevice)

public:
    static constexpr const char* kWindowClassName = "Tirrel3::MainWindow";
    static constexpr uint32_t kWindowedStyle = 0x90CA0000u;
    static constexpr uint32_t kFullscreenStyle = 0x90000000u;
    static constexpr uint32_t kIconResource = 155;
    // Any value serves: nothing looks at the command of Alt+Enter.
    static constexpr uint16_t kToggleFullscreenCommand = 1;

    Win32DisplayDevice();

    // The open event, then the window; a window that cannot be made is fatal.
    virtual bool Open();
    virtual void Close();
    // Empties the main window's message queue; nothing without a window.
    virtual void ProcessWindowMessages();
    virtual void SetFullscreen(bool fullscreen) {}

    Platform::Gfx::WindowHandle GetWindowHandle() const { return _window; }
    bool IsCursorInsideClient() const { return _cursorInsideClient; }
    // The last position a mouse move or button message carried, in client
    // pixels, before the mapping onto 1024 x 768.
    const Math::float2& GetLastMousePosition() const { return _lastMousePosition; }

    // The picture at the size asked for: the display mode's size and borders
    // in full screen, 1024 x 768 and the mode's borders in a window.
    PictureFit GetAskedFit() const;
    // The picture as the window shows it now. A size asked for (a switch to
    // or from full screen) reaches the screen frames later, under a slow
    // window manager seconds later; until then the picture is fitted into
    // the size the window still shows, and everything drawn and the pointer
    // follow that fit. While the window shows the size asked for, the
    // picture at that size (GetAskedFit).
    PictureFit GetShownFit() const;

    // The engine's key code of a virtual key; 137 for none.
    static uint32_t TranslateKeyCode(uintptr_t virtualKey);
    // A client position on the picture the window shows (GetShownFit),
    // mapped onto the 1024 x 768 screen.
    Math::float2 ComputePixelPosition(intptr_t lParam) const;
    Math::float2 ComputeNormalizedPosition(const Math::float2& pixelPosition) const;
    // When full screen and not shown maximised (minimised on a focus loss), shows it maximised again.
    void RestoreFullscreenWindow();

    static intptr_t WinProc(Platform::Gfx::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

protected:
    ~Win32DisplayDevice() override;

    virtual bool OpenWindow();
    virtual void CloseWindow();
    virtual void OnMinimized();
    virtual void OnRestored();
    virtual void OnSetCursor();
    virtual void OnPaint();
    virtual void OnSetFocus();
    virtual void OnKillFocus();
    virtual void OnCloseRequested();
    virtual void OnToggleFullscreen();
    virtual void OnKeyDown(uintptr_t virtualKey);
    virtual void OnKeyUp(uintptr_t virtualKey);
    virtual void OnChar(uintptr_t character);
    virtual void OnMouseButton(uint32_t message, intptr_t lParam);
    virtual void OnMouseMove(intptr_t lParam);
    virtual void OnMouseWheel(uintptr_t wParam);
    // The window's position and outer size.
    virtual CoreGraphics::DisplayMode ComputeWindowRect();
    void OnMaximized();

    static Platform::Gfx::WindowSystem& Windows();
    // The window placement's show command; nothing without a window.
    void SetShowCommand(uint32_t showCommand);

private:
    void NotifyMouseEvent(CoreGraphics::DisplayEvent::Code code, intptr_t lParam, uint32_t button, bool insideClient);

    Platform::Gfx::WindowHandle _window = nullptr;
    Platform::Gfx::AcceleratorHandle _accelerators = nullptr;
    uint32_t _windowedStyle = kWindowedStyle;
    uint32_t _fullscreenStyle = kFullscreenStyle;
    bool _cursorInsideClient = false;
    Math::float2 _lastMousePosition;
};

} // namespace Win32

CORVANE_REGISTER_CLASS(Win32::Win32DisplayDevice);
