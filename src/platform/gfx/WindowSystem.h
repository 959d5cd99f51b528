#pragma once

#include <string>

#include "platform/gfx/DisplayFacts.h"
#include "platform/gfx/WindowTypes.h"

namespace Platform::Gfx {

// The window calls, in the shape of Win32: classes with a window procedure,
// windows with styles and placement, a message queue read with PeekMessage,
// accelerators, capture, cursors, metrics and monitors. Main thread only.
//
// Messages follow the Win32 habits the engine relies on: keys pressed with Alt
// held, and F10, come as system keys; Shift and Control come as their generic
// codes; auto-repeat key-downs are delivered; characters come one byte each in
// Windows-1252 (Backspace, Tab, Enter, Escape and Ctrl+A..Z included); a double
// click is down, up, double click, up (with a double-click class style); a
// set-cursor message precedes each mouse move and another, outside the client
// area, comes when the mouse leaves; every size change sends a size message.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    virtual const DisplayFacts& GetDisplayFacts() const = 0;

    virtual bool RegisterClass(const WindowClass& windowClass) = 0;
    virtual bool UnregisterClass(const std::string& className) = 0;
    virtual AcceleratorHandle CreateAcceleratorTable(const Accelerator* entries, int count) = 0;
    virtual bool DestroyAcceleratorTable(AcceleratorHandle table) = 0;

    // x, y, width and height are the outer rectangle; the client area is that
    // less the frame and caption when the style has a caption. Null when the
    // class is unknown or no window can be made.
    virtual WindowHandle CreateWindow(uint32_t exStyle, const std::string& className, const std::string& title, uint32_t style,
                                      int32_t x, int32_t y, int32_t width, int32_t height, WindowHandle parent) = 0;
    virtual bool DestroyWindow(WindowHandle window) = 0;
    virtual WindowHandle FindWindow(const std::string& className) = 0;
    virtual bool IsWindow(WindowHandle window) = 0;

    // With a filter window, only that window's messages are taken.
    virtual bool PeekMessage(Message& message, WindowHandle filter, bool remove) = 0;
    // When the message is a key-down that matches an entry, the command
    // message goes to the window procedure and the answer is not 0.
    virtual int TranslateAccelerator(WindowHandle window, AcceleratorHandle table, const Message& message) = 0;
    // Characters are queued as the key messages are read, so this only
    // answers whether the message was a key message.
    virtual bool TranslateMessage(const Message& message) = 0;
    virtual intptr_t DispatchMessage(const Message& message) = 0;
    virtual intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
    // Calls the window procedure at once.
    virtual intptr_t SendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;

    virtual WindowHandle SetCapture(WindowHandle window) = 0;
    virtual bool ReleaseCapture() = 0;
    virtual WindowHandle GetCapture() = 0;

    virtual bool GetClientRect(WindowHandle window, Rect& rect) = 0;
    // The size in pixels of the picture the window shows now, as the display
    // server last told it: a size asked for (a switch to full screen) may
    // reach the screen frames later, on a busy machine seconds later, and
    // until then the client rectangle is ahead of what is shown. False when
    // there is no such window.
    virtual bool GetDrawableSize(WindowHandle window, uint32_t& width, uint32_t& height) = 0;
    virtual bool GetWindowRect(WindowHandle window, Rect& rect) = 0;
    virtual bool GetWindowPlacement(WindowHandle window, WindowPlacement& placement) = 0;
    virtual bool SetWindowPlacement(WindowHandle window, const WindowPlacement& placement) = 0;
    virtual uint32_t GetWindowLong(WindowHandle window, int index) = 0;
    // Answers the previous value.
    virtual uint32_t SetWindowLong(WindowHandle window, int index, uint32_t value) = 0;
    virtual bool SetWindowPos(WindowHandle window, WindowHandle insertAfter, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags) = 0;
    virtual bool ShowWindow(WindowHandle window, uint32_t command) = 0;

    virtual CursorHandle LoadCursor(uint32_t systemCursor) = 0;
    // Null hides the cursor. Answers the previous cursor.
    virtual CursorHandle SetCursor(CursorHandle cursor) = 0;
    virtual IconHandle LoadIcon(uint32_t resourceId) = 0;

    virtual int32_t GetSystemMetrics(int index) = 0;
    // Monitor 0 is the primary one.
    virtual MonitorHandle GetMonitor(uint32_t index) = 0;
    virtual bool GetMonitorInfo(MonitorHandle monitor, MonitorInfo& info) = 0;
};

} // namespace Platform::Gfx
