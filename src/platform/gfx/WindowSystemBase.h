#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/AcceleratorTable.h"
#include "platform/gfx/WindowSystem.h"

namespace Platform::Gfx {

// The bookkeeping both window systems share: classes, windows with their
// styles, rectangles and show state, the message queue, dispatch, accelerators,
// capture, cursors, metrics and monitors from the display facts, and the size
// messages that every size change sends. A subclass puts the changes on the
// screen (or records them) through the hooks and fills the queue in PumpEvents.
class WindowSystemBase : public WindowSystem {
public:
    explicit WindowSystemBase(DisplayFacts facts);
    ~WindowSystemBase() override;

    const DisplayFacts& GetDisplayFacts() const override { return _facts; }
    void SetDisplayFacts(DisplayFacts facts) { _facts = std::move(facts); }

    bool RegisterClass(const WindowClass& windowClass) override;
    bool UnregisterClass(const std::string& className) override;
    AcceleratorHandle CreateAcceleratorTable(const Accelerator* entries, int count) override;
    bool DestroyAcceleratorTable(AcceleratorHandle table) override;
    WindowHandle CreateWindow(uint32_t exStyle, const std::string& className, const std::string& title, uint32_t style, int32_t x,
                              int32_t y, int32_t width, int32_t height, WindowHandle parent) override;
    bool DestroyWindow(WindowHandle window) override;
    WindowHandle FindWindow(const std::string& className) override;
    bool IsWindow(WindowHandle window) override;
    bool PeekMessage(Message& message, WindowHandle filter, bool remove) override;
    int TranslateAccelerator(WindowHandle window, AcceleratorHandle table, const Message& message) override;
    bool TranslateMessage(const Message& message) override;
    intptr_t DispatchMessage(const Message& message) override;
    intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    intptr_t SendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    WindowHandle SetCapture(WindowHandle window) override;
    bool ReleaseCapture() override;
    WindowHandle GetCapture() override { return _capture; }
    bool GetClientRect(WindowHandle window, Rect& rect) override;
    // The shown size when the subclass has one, else the client area's.
    bool GetDrawableSize(WindowHandle window, uint32_t& width, uint32_t& height) override;
    bool GetWindowRect(WindowHandle window, Rect& rect) override;
    bool GetWindowPlacement(WindowHandle window, WindowPlacement& placement) override;
    bool SetWindowPlacement(WindowHandle window, const WindowPlacement& placement) override;
    uint32_t GetWindowLong(WindowHandle window, int index) override;
    uint32_t SetWindowLong(WindowHandle window, int index, uint32_t value) override;
    bool SetWindowPos(WindowHandle window, WindowHandle insertAfter, int32_t x, int32_t y, int32_t width, int32_t height,
                      uint32_t flags) override;
    bool ShowWindow(WindowHandle window, uint32_t command) override;
    CursorHandle LoadCursor(uint32_t systemCursor) override;
    CursorHandle SetCursor(CursorHandle cursor) override;
    IconHandle LoadIcon(uint32_t resourceId) override;
    int32_t GetSystemMetrics(int index) override;
    MonitorHandle GetMonitor(uint32_t index) override;
    bool GetMonitorInfo(MonitorHandle monitor, MonitorInfo& info) override;

    // Queues a message, as input arriving from the user does.
    void Post(const Message& message);
    size_t GetQueueLength() const { return _queue.size(); }
    CursorHandle GetCurrentCursor() const { return _cursor; }
    // How often a cursor was put on the screen (OnCursorChanged), for tests
    // and benchmarks that count it per frame.
    uint64_t CountCursorsApplied() const { return _cursorsApplied; }
    // The system cursor id of a cursor handle (0 for none).
    static uint32_t CursorId(CursorHandle cursor);

protected:
    struct Window {
        std::string className;
        std::string title;
        uint32_t style = 0;
        uint32_t exStyle = 0;
        uint32_t userData = 0;
        Rect outer;
        uint32_t showCommand = ShowCommand::ShowNormal;  // normal, minimised or maximised
        uintptr_t sentSizeKind = ~uintptr_t(0);
        int32_t sentWidth = -1;
        int32_t sentHeight = -1;
        void* platform = nullptr;  // the subclass's own window object
        // The size the display server says the window has; -1 while it has
        // said nothing (then the client area is taken for it).
        int32_t shownWidth = -1;
        int32_t shownHeight = -1;
    };

    Window* Find(WindowHandle handle) const;
    WindowHandle HandleOf(const Window* window) const { return reinterpret_cast<WindowHandle>(const_cast<Window*>(window)); }
    const std::vector<std::unique_ptr<Window>>& Windows() const { return _windows; }
    Rect ClientRectOf(const Window& window) const;
    uint32_t ClassStyleOf(const Window& window) const;
    // Sends (or, for changes the user made, posts) a size message when the
    // window's size or show state differs from the last one reported.
    void ReportSize(Window& window, bool send);

    virtual bool IsRecording() const { return false; }
    virtual void Note(const char* method, const std::string& arguments) {}
    virtual void PumpEvents() {}
    // A PeekMessage found nothing more: the caller's pump is over.
    virtual void OnQueueDrained() {}
    virtual bool OnWindowCreated(Window& window) { return true; }
    virtual void OnWindowDestroyed(Window& window) {}
    virtual void OnWindowChanged(Window& window) {}  // rectangle, style or show state
    virtual void OnCaptureChanged(bool captured) {}
    // Puts the cursor on the screen: when it differs from the one put there
    // last, and again after a window was shown or the pointer entered one,
    // which may have left a window without it.
    virtual void OnCursorChanged(CursorHandle cursor) {}

private:
    DisplayFacts _facts;
    std::map<std::string, WindowClass> _classes;
    std::vector<std::unique_ptr<Window>> _windows;
    std::vector<std::unique_ptr<AcceleratorTable>> _accelerators;
    std::deque<Message> _queue;
    WindowHandle _capture = nullptr;
    CursorHandle _cursor = nullptr;
    // The game sets its cursor on every frame; each application is a request
    // to the display server and a flush. False until the next SetCursor must
    // apply whatever it sets.
    bool _cursorApplied = false;
    CursorHandle _appliedCursor = nullptr;
    uint64_t _cursorsApplied = 0;
    // The window whose client area the last SetCursor message put the
    // pointer over; null when it said nowhere.
    WindowHandle _pointerWindow = nullptr;
};

} // namespace Platform::Gfx
