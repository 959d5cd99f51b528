/*
 * Creates the main window, pumps its messages and turns them into display events.
 * ProcessWindowMessages dispatches to the static WinProc, which finds the device through
 * Instance() and calls an On... method; most of these build a DisplayEvent and pass it to
 * NotifyEventHandlers. Mouse positions first go through GetShownFit, so they match the picture as
 * it is currently shown. The window handle is the shared state: once it is null, the pump stops
 * and the show commands do nothing.
 */
#include "graphics/display/Win32DisplayDevice.h"

#include "foundation/core/Debug.h"
#include "platform/gfx/Backend.h"
#include "platform/gfx/WindowSystem.h"

#include <algorithm>
#include <utility>

namespace Win32 {

CORVANE_IMPLEMENT_CLASS(Win32::Win32DisplayDevice, "W32D", Base::DisplayDeviceBase);

using CoreGraphics::DisplayEvent;
namespace Gfx = Platform::Gfx;

Win32DisplayDevice::Win32DisplayDevice() {
    CORVANE_CONSTRUCT_SINGLETON;
}

Win32DisplayDevice::~Win32DisplayDevice() {
    // Closed before the singleton is torn down, since WinProc looks the device up through
    // Instance(). In a destructor, virtual calls stop at this class, so a subclass's CloseWindow
    // is not reached from here.
    if (IsOpen()) {
        Close();
    }
    CORVANE_DESTRUCT_SINGLETON;
}

Gfx::WindowSystem& Win32DisplayDevice::Windows() {
    return Gfx::Backend::Current().GetWindowSystem();
}

bool Win32DisplayDevice::Open() {
    if (!DisplayDeviceBase::Open()) {
        return false;
    }
    return OpenWindow();
}

void Win32DisplayDevice::Close() {
    // The reverse of Open: the window goes first and the close event follows, so handlers that get
    // it find a null window handle.
    CloseWindow();
    DisplayDeviceBase::Close();
}

bool Win32DisplayDevice::OpenWindow() {
    Gfx::WindowSystem& windows = Windows();
    // TranslateAccelerator turns Alt+Enter into a Command message, and WinProc answers that with
    // OnToggleFullscreen.
    const Gfx::Accelerator altEnter{Gfx::AccelFlags::VirtKey | Gfx::AccelFlags::NoInvert | Gfx::AccelFlags::Alt,
                                    Gfx::VirtualKey::Return, kToggleFullscreenCommand};
    _accelerators = windows.CreateAcceleratorTable(&altEnter, 1);

    Gfx::WindowClass windowClass;
    // Windows sends double-click messages only to windows whose class has this style; without it a
    // second click would arrive as another plain button down.
    windowClass.style = Gfx::ClassStyle::DoubleClicks;
    windowClass.procedure = WinProc;
    windowClass.windowExtraBytes = 4;
    windowClass.icon = windows.LoadIcon(kIconResource);
    windowClass.smallIcon = windowClass.icon;
    windowClass.cursor = windows.LoadCursor(Gfx::SystemCursor::Arrow);
    windowClass.className = kWindowClassName;
    windows.RegisterClass(windowClass);

    CoreGraphics::DisplayMode rect = ComputeWindowRect();
    uint32_t style = IsFullscreen() ? _fullscreenStyle : _windowedStyle;
    _window = windows.CreateWindow(0, kWindowClassName, GetWindowTitle().AsCharPtr(), style, rect.GetXPos(), rect.GetYPos(),
                                   rect.GetWidth(), rect.GetHeight(), nullptr);
    if (!_window) {
        Core::Error("Win32DisplayDevice::OpenWindow(): failed to create the main window '%s' (%d x %d)!\n",
                    GetWindowTitle().AsCharPtr(), rect.GetWidth(), rect.GetHeight());
    }
    // The display mode carries its own copies of these two flags, which are brought into line with
    // the device's settings here.
    DisplayModeRef().SetFullscreen(IsFullscreen());
    DisplayModeRef().SetModeSwitchAllowed(IsModeSwitchAllowed());
    return true;
}

// The window goes before its class, because Windows does not unregister a class that still has a
// window. After OnCloseRequested has cleared the handle, this skips the window and frees only the
// accelerator table and the class.
void Win32DisplayDevice::CloseWindow() {
    Gfx::WindowSystem& windows = Windows();
    if (_window) {
        // Cleared first: the window procedure still runs while the window goes.
        windows.DestroyWindow(std::exchange(_window, nullptr));
    }
    if (_accelerators) {
        windows.DestroyAcceleratorTable(std::exchange(_accelerators, nullptr));
    }
    windows.UnregisterClass(kWindowClassName);
}

void Win32DisplayDevice::ProcessWindowMessages() {
    Gfx::WindowSystem& windows = Windows();
    Gfx::Message message;
    // The window may close while its messages are handled; then the pump stops
    // rather than take other windows' messages.
    while (_window && windows.PeekMessage(message, _window, true)) {
        // Non-zero means the message was consumed as an accelerator; dispatching it as well would
        // handle the same key press twice.
        if (windows.TranslateAccelerator(_window, _accelerators, message) == 0) {
            // Posts the Char messages that belong to key presses; OnChar depends on it.
            windows.TranslateMessage(message);
            windows.DispatchMessage(message);
        }
    }
}

intptr_t Win32DisplayDevice::WinProc(Gfx::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    Gfx::WindowSystem& windows = Windows();
    Win32DisplayDevice* device = Instance();
    if (!device) {
        return windows.DefWindowProc(window, message, wParam, lParam);
    }
    // A case that breaks still hands its message to the default procedure below, after the device
    // has seen it. A case that returns keeps the message from it.
    switch (message) {
    case Gfx::Msg::Size:
        if (wParam == Gfx::SizeKind::Minimized || wParam == 4) {
            device->OnMinimized();
        } else if (wParam == Gfx::SizeKind::Maximized) {
            device->OnMaximized();
        } else {
            device->OnRestored();
        }
        break;
    case Gfx::Msg::SetFocus:
        device->OnSetFocus();
        break;
    case Gfx::Msg::KillFocus:
        device->OnKillFocus();
        break;
    case Gfx::Msg::Paint:
        device->OnPaint();
        break;
    case Gfx::Msg::Close:
        device->OnCloseRequested();
        break;
    case Gfx::Msg::EraseBackground:
        // Non-zero tells Windows that the background is already erased, so it is not filled before
        // the picture is drawn.
        return 1;
    case Gfx::Msg::SetCursor:
        // The low word of lParam is the hit-test code. The result is stored because mouse move
        // messages carry no such code, and OnMouseMove reports this last known value.
        device->_cursorInsideClient = static_cast<uint16_t>(lParam & 0xFFFF) == Gfx::HitTest::Client;
        device->OnSetCursor();
        // Returns without the default procedure, which would set the class's arrow cursor again
        // over the client area.
        return 0;
    case Gfx::Msg::KeyDown:
        device->OnKeyDown(wParam);
        break;
    case Gfx::Msg::KeyUp:
        device->OnKeyUp(wParam);
        break;
    case Gfx::Msg::Char:
        device->OnChar(wParam);
        break;
    case Gfx::Msg::Command:
        device->OnToggleFullscreen();
        break;
    case Gfx::Msg::SysCommand:
        // Moving, sizing, maximising, the window menu and monitor power would
        // break the window that covers the monitor. The whole wParam counts.
        if (device->IsFullscreen() &&
            (wParam == 0xF030 || wParam == 0xF000 || wParam == 0xF010 || wParam == 0xF100 || wParam == 0xF170)) {
            return 1;
        }
        break;
    case Gfx::Msg::MouseMove:
        device->OnMouseMove(lParam);
        break;
    case Gfx::Msg::LButtonDown:
    case Gfx::Msg::LButtonUp:
    case Gfx::Msg::LButtonDoubleClick:
    case Gfx::Msg::RButtonDown:
    case Gfx::Msg::RButtonUp:
    case Gfx::Msg::RButtonDoubleClick:
    case Gfx::Msg::MButtonDown:
    case Gfx::Msg::MButtonUp:
    case Gfx::Msg::MButtonDoubleClick:
        device->OnMouseButton(message, lParam);
        break;
    case Gfx::Msg::MouseWheel:
        device->OnMouseWheel(wParam);
        break;
    default:
        break;
    }
    return windows.DefWindowProc(window, message, wParam, lParam);
}

void Win32DisplayDevice::SetShowCommand(uint32_t showCommand) {
    if (!_window) {
        return;
    }
    Gfx::WindowSystem& windows = Windows();
    Gfx::WindowPlacement placement;
    // The placement is read first so that writing it back changes the show command and leaves the
    // stored window positions as they were.
    windows.GetWindowPlacement(_window, placement);
    placement.showCommand = showCommand;
    windows.SetWindowPlacement(_window, placement);
}

void Win32DisplayDevice::OnMinimized() {
    NotifyEventHandlers(DisplayEvent(DisplayEvent::WindowMinimized));
    // OnMouseButton captures the mouse while a button is down. The capture is given up on size and
    // focus changes, as the matching button up may never reach this window.
    Windows().ReleaseCapture();
}

void Win32DisplayDevice::OnMaximized() {
    NotifyEventHandlers(DisplayEvent(DisplayEvent::WindowMaximized));
    Windows().ReleaseCapture();
}

void Win32DisplayDevice::OnRestored() {
    NotifyEventHandlers(DisplayEvent(DisplayEvent::WindowRestored));
    Windows().ReleaseCapture();
    Core::Printf("Restored");
}

void Win32DisplayDevice::OnSetFocus() {
    NotifyEventHandlers(DisplayEvent(DisplayEvent::SetFocus));
    // Undoes the minimising that OnKillFocus does in full screen; for a windowed device this call
    // does nothing.
    RestoreFullscreenWindow();
    Windows().ReleaseCapture();
}

void Win32DisplayDevice::OnKillFocus() {
    if (IsFullscreen()) {
        SetShowCommand(Gfx::ShowCommand::Minimize);
    }
    NotifyEventHandlers(DisplayEvent(DisplayEvent::KillFocus));
    Windows().ReleaseCapture();
}

void Win32DisplayDevice::OnPaint() {
    NotifyEventHandlers(DisplayEvent(DisplayEvent::Paint));
}

void Win32DisplayDevice::OnSetCursor() {
    DisplayEvent event(DisplayEvent::SetCursor);
    event.SetCursorInsideClient(_cursorInsideClient);
    NotifyEventHandlers(event);
}

// Handlers are notified while the handle is still set. Clearing it afterwards ends the loop in
// ProcessWindowMessages and keeps a later CloseWindow from destroying the same window twice.
void Win32DisplayDevice::OnCloseRequested() {
    NotifyEventHandlers(DisplayEvent(DisplayEvent::CloseRequested));
    // The default procedure destroys the window right after.
    _window = nullptr;
}

void Win32DisplayDevice::OnToggleFullscreen() {
    // Only the way out of full screen can be refused; a windowed device may go to full screen even
    // when mode switches are not allowed.
    if (IsFullscreen() && !IsModeSwitchAllowed()) {
        return;
    }
    // The body in this class is empty, so the switch itself is up to an override. Handlers hear of
    // the toggle after this call has returned.
    SetFullscreen(!IsFullscreen());
    NotifyEventHandlers(DisplayEvent(DisplayEvent::FullscreenToggled));
}

void Win32DisplayDevice::OnKeyDown(uintptr_t virtualKey) {
    uint32_t keyCode = TranslateKeyCode(virtualKey);
    // Keys outside the translation table produce no event at all.
    if (keyCode != DisplayEvent::kNoKey) {
        NotifyEventHandlers(DisplayEvent(DisplayEvent::KeyDown, keyCode));
    }
}

void Win32DisplayDevice::OnKeyUp(uintptr_t virtualKey) {
    uint32_t keyCode = TranslateKeyCode(virtualKey);
    if (keyCode != DisplayEvent::kNoKey) {
        NotifyEventHandlers(DisplayEvent(DisplayEvent::KeyUp, keyCode));
    }
}

void Win32DisplayDevice::OnChar(uintptr_t character) {
    // Cut to one byte and kept unsigned, so 0xE9 arrives as 233 and not as a negative number.
    NotifyEventHandlers(DisplayEvent(DisplayEvent::Character, static_cast<unsigned char>(character & 0xFF)));
}

void Win32DisplayDevice::NotifyMouseEvent(DisplayEvent::Code code, intptr_t lParam, uint32_t button, bool insideClient) {
    // Stored before the event goes out, so a handler calling GetLastMousePosition sees the
    // position of this very message. The words are signed because a captured pointer can lie left
    // of or above the client area: 0xFFF6 is -10.
    _lastMousePosition.set(Gfx::LowWordSigned(lParam), Gfx::HighWordSigned(lParam));
    DisplayEvent event(code);
    Math::float2 pixel = ComputePixelPosition(lParam);
    event.SetPixelPosition(pixel);
    event.SetNormalizedPosition(ComputeNormalizedPosition(pixel));
    event.SetMouseButton(button);
    event.SetCursorInsideClient(insideClient);
    NotifyEventHandlers(event);
}

void Win32DisplayDevice::OnMouseMove(intptr_t lParam) {
    NotifyMouseEvent(DisplayEvent::MouseMove, lParam, DisplayEvent::kNoMouseButton, _cursorInsideClient);
}

void Win32DisplayDevice::OnMouseButton(uint32_t message, intptr_t lParam) {
    // Three messages per button: down, up, double click.
    uint32_t offset = message - Gfx::Msg::LButtonDown;
    uint32_t button = offset / 3;
    static constexpr DisplayEvent::Code kCodes[] = {DisplayEvent::MouseButtonDown, DisplayEvent::MouseButtonUp,
                                                    DisplayEvent::MouseButtonDoubleClick};
    uint32_t kind = offset % 3;
    NotifyMouseEvent(kCodes[kind], lParam, button, true);
    if (kind == 0) {
        // With the capture, moves and the button up still arrive when the pointer is dragged out
        // of the window.
        Windows().SetCapture(_window);
    } else if (kind == 1) {
        Windows().ReleaseCapture();
    }
}

void Win32DisplayDevice::OnMouseWheel(uintptr_t wParam) {
    // The high word is a signed distance: 0xFF88 becomes -120, which is backward. Only the sign is
    // used, so one message gives one event however far the wheel turned.
    int16_t delta = static_cast<int16_t>((wParam >> 16) & 0xFFFF);
    NotifyEventHandlers(DisplayEvent(delta > 0 ? DisplayEvent::MouseWheelForward : DisplayEvent::MouseWheelBackward));
}

void Win32DisplayDevice::RestoreFullscreenWindow() {
    if (!IsFullscreen() || !_window) {
        return;
    }
    // Shown so already, the window is not placed again: the render device
    // calls this on every reset, and a window manager would be asked anew.
    Gfx::WindowPlacement placement;
    // When the placement cannot be read, the check fails and the maximise request is made anyway.
    if (Windows().GetWindowPlacement(_window, placement) && placement.showCommand == Gfx::ShowCommand::ShowMaximized) {
        return;
    }
    SetShowCommand(Gfx::ShowCommand::ShowMaximized);
}

// Takes only position and size from the display mode, and OpenWindow uses them as the outer
// rectangle. A subclass can override this to get a different one.
CoreGraphics::DisplayMode Win32DisplayDevice::ComputeWindowRect() {
    const CoreGraphics::DisplayMode& mode = GetDisplayMode();
    return CoreGraphics::DisplayMode(mode.GetXPos(), mode.GetYPos(), mode.GetWidth(), mode.GetHeight());
}

Base::DisplayDeviceBase::PictureFit Win32DisplayDevice::GetAskedFit() const {
    const CoreGraphics::DisplayMode& mode = GetDisplayMode();
    // The defaults of PictureFit, 1024 x 768, are what remains for a windowed device.
    PictureFit asked;
    // Windowed, the client is the 1024 x 768 picture whatever the mode says.
    if (IsFullscreen()) {
        asked.width = static_cast<float>(mode.GetWidth());
        asked.height = static_cast<float>(mode.GetHeight());
    }
    asked.borderX = mode.GetBorderX();
    asked.borderY = mode.GetBorderY();
    return asked;
}

Base::DisplayDeviceBase::PictureFit Win32DisplayDevice::GetShownFit() const {
    const PictureFit asked = GetAskedFit();
    uint32_t width = 0;
    uint32_t height = 0;
    // Falls back to the asked fit when there is no window, its size cannot be read or a side is 0;
    // a fit of zero size would make ComputePixelPosition divide by zero. The float comparison is
    // exact, since whole numbers of this size convert without loss.
    if (!_window || !Windows().GetDrawableSize(_window, width, height) || width == 0 || height == 0 ||
        (static_cast<float>(width) == asked.width && static_cast<float>(height) == asked.height)) {
        return asked;
    }
    // If 1024 x 768 is asked for while the window still shows 1920 x 1080, the fit becomes 1920 x
    // 1080 with side borders of 240 on a landscape monitor.
    return FitPicture(static_cast<int32_t>(width), static_cast<int32_t>(height), IsPortrait());
}

Math::float2 Win32DisplayDevice::ComputePixelPosition(intptr_t lParam) const {
    const float x = Gfx::LowWordSigned(lParam);
    const float y = Gfx::HighWordSigned(lParam);
    // The pointer is on the picture the window shows, as it is drawn.
    const PictureFit fit = GetShownFit();
    // Takes off the border, then scales the picture's inner size to 1024 x 768. With 1920 x 1080
    // and a border of 240, client (960, 540) gives 1024 / 1440 * 720 = 512 and 768 / 1080 * 540 =
    // 384. Nothing is clamped: x = 100 lies on the left border and maps to about -99.6.
    return Math::float2(1024.0f / (fit.width - 2.0f * fit.borderX) * (x - fit.borderX),
                        768.0f / (fit.height - 2.0f * fit.borderY) * (y - fit.borderY));
}

Math::float2 Win32DisplayDevice::ComputeNormalizedPosition(const Math::float2& pixelPosition) const {
    float cw = static_cast<float>(GetDisplayMode().GetWidth());
    float ch = static_cast<float>(GetDisplayMode().GetHeight());
    uint32_t width = 0;
    uint32_t height = 0;
    // The client area as the window shows it.
    if (_window && Windows().GetDrawableSize(_window, width, height)) {
        // A side of 0 counts as 1, so the division below stays finite.
        cw = static_cast<float>(std::max(width, 1u));
        ch = static_cast<float>(std::max(height, 1u));
    }
    return Math::float2(pixelPosition.x() / cw, pixelPosition.y() / ch);
}

uint32_t Win32DisplayDevice::TranslateKeyCode(uintptr_t vk) {
    struct Range {
        uintptr_t first;
        uintptr_t last;
        uint32_t code;
    };
    // Each row maps an inclusive run of virtual keys to consecutive codes, beginning at the third
    // number. Key 0x43 is 2 past 0x41 and gives 110 + 2 = 112. Keys 0x26 and 0x27 have rows of
    // their own because their codes, 21 and 20, run the other way. No two rows share a key or a
    // code, so their order does not matter; a new row must keep to that.
    static constexpr Range kRanges[] = {
        {0x08, 0x09, 0},   {0x0C, 0x0D, 2},   {0x10, 0x14, 4},   {0x1B, 0x24, 9},   {0x25, 0x25, 19},
        {0x26, 0x26, 21},  {0x27, 0x27, 20},  {0x28, 0x2F, 22},  {0x30, 0x39, 100}, {0x41, 0x5A, 110},
        {0x5B, 0x5D, 30},  {0x5F, 0x5F, 33},  {0x60, 0x6B, 34},  {0x6C, 0x6C, 47},  {0x6D, 0x6D, 46},
        {0x6E, 0x6F, 48},  {0x70, 0x87, 50},  {0x90, 0x91, 74},  {0xA0, 0xB7, 76},
    };
    for (const Range& r : kRanges) {
        if (vk >= r.first && vk <= r.last) {
            return r.code + static_cast<uint32_t>(vk - r.first);
        }
    }
    // Reached for keys in the gaps between rows, such as 0x0A.
    return DisplayEvent::kNoKey;
}

} // namespace Win32
