/*
 * Keeps window classes, windows, accelerator tables, mouse capture, the cursor and one message
 * queue in memory, and leaves the display itself to hooks such as OnWindowCreated, OnWindowChanged
 * and OnCursorChanged. Messages enter the queue through Post; PeekMessage hands them out, and
 * DispatchMessage carries them through SendMessage to the procedure of the window's class. In the
 * other direction, ShowWindow and SetWindowPos alter the window's record, run the hook, and then
 * let ReportSize tell the procedure about a new size. A class has to be registered before a window
 * can name it, and it stays registered while such a window exists. Many calls also note their
 * arguments, which are put together only while recording is on.
 */
#include "platform/gfx/WindowSystemBase.h"

#include <algorithm>

#include "platform/gfx/fake/CallArgs.h"

namespace Platform::Gfx {

namespace {

// The system variants count too, because a key pressed with Alt held arrives as one of them.
bool IsKeyMessage(uint32_t message) {
    return message == Msg::KeyDown || message == Msg::KeyUp || message == Msg::SysKeyDown || message == Msg::SysKeyUp;
}

// Positions come from the command line. Keeping coordinates and sizes far
// inside 32 bits lets every later sum (right edges, frames, client areas) stay
// in range.
constexpr int32_t kMaxCoordinate = 1 << 24;

// With both clamps in force the largest right edge is 16777216 + 16777216 = 33554432, far below
// the 32-bit limit.
int32_t ClampCoordinate(int32_t value) {
    return std::clamp(value, -kMaxCoordinate, kMaxCoordinate);
}

// A negative size becomes 0, so a rectangle built from it never has its right edge left of its
// left edge.
int32_t ClampSize(int32_t value) {
    return std::clamp(value, 0, kMaxCoordinate);
}

} // namespace

WindowSystemBase::WindowSystemBase(DisplayFacts facts) : _facts(std::move(facts)) {}

WindowSystemBase::~WindowSystemBase() = default;

// The handle is only compared with those of the live windows and never turned back into a pointer,
// so a null handle or one whose window is gone is not dereferenced. Callers take a null result as
// their failure case.
WindowSystemBase::Window* WindowSystemBase::Find(WindowHandle handle) const {
    for (const auto& w : _windows) {
        if (HandleOf(w.get()) == handle) {
            return w.get();
        }
    }
    return nullptr;
}

// Worked out afresh from the outer rectangle and the current style, so there is no stored client
// size to keep in step. The frame is on both sides and is taken off twice. With a frame of 3 by 3
// and a caption of 20, an outer size of 640 by 480 gives 640 - 6 = 634 by 480 - 26 = 454. A window
// smaller than its frame gets 0, not a negative size.
Rect WindowSystemBase::ClientRectOf(const Window& window) const {
    int32_t w = window.outer.Width();
    int32_t h = window.outer.Height();
    if (window.style & Style::Caption) {
        w -= 2 * _facts.frameWidth;
        h -= _facts.captionHeight + 2 * _facts.frameHeight;
    }
    return {0, 0, std::max(w, 0), std::max(h, 0)};
}

// An unknown class answers 0, the same as a class with no style bits.
uint32_t WindowSystemBase::ClassStyleOf(const Window& window) const {
    auto cls = _classes.find(window.className);
    return cls == _classes.end() ? 0 : cls->second.style;
}

// Tells the window its size only when the kind, width or height differs from what was last told,
// so callers may call this after any change without checking first. With send the procedure runs
// before this returns; without it the message waits in the queue behind those already there.
void WindowSystemBase::ReportSize(Window& window, bool send) {
    uintptr_t kind = window.showCommand == ShowCommand::ShowMinimized ? SizeKind::Minimized
                     : window.showCommand == ShowCommand::ShowMaximized ? SizeKind::Maximized
                                                                        : SizeKind::Restored;
    Rect client = ClientRectOf(window);
    // A minimised window reports 0 by 0 whatever its outer rectangle is, so restoring it differs
    // from the last report and is told as well.
    int32_t w = kind == SizeKind::Minimized ? 0 : client.right;
    int32_t h = kind == SizeKind::Minimized ? 0 : client.bottom;
    if (kind == window.sentSizeKind && w == window.sentWidth && h == window.sentHeight) {
        return;
    }
    // Stored before the message goes out: a procedure that answers by moving or showing the window
    // comes back in here, and must find the new values or the same size would be sent again.
    window.sentSizeKind = kind;
    window.sentWidth = w;
    window.sentHeight = h;
    if (send) {
        SendMessage(HandleOf(&window), Msg::Size, kind, MakeLParam(w, h));
    } else {
        Post({HandleOf(&window), Msg::Size, kind, MakeLParam(w, h), 0});
    }
}

bool WindowSystemBase::RegisterClass(const WindowClass& windowClass) {
    if (IsRecording()) {
        Note("WindowSystem::RegisterClass", CallArgs::Of(windowClass.className, Hex{windowClass.style}, windowClass.windowExtraBytes));
    }
    // A second registration under the same name is refused and leaves the first in place. Refusing
    // an empty procedure here is what lets SendMessage call it without a check.
    if (windowClass.className.empty() || !windowClass.procedure || _classes.count(windowClass.className)) {
        return false;
    }
    _classes[windowClass.className] = windowClass;
    return true;
}

bool WindowSystemBase::UnregisterClass(const std::string& className) {
    if (IsRecording()) {
        Note("WindowSystem::UnregisterClass", CallArgs::Of(className));
    }
    for (const auto& w : _windows) {
        if (w->className == className) {
            return false;  // Win32 refuses while windows of the class exist
        }
    }
    // Nothing is erased for a name that was not registered, and the answer is then false.
    return _classes.erase(className) > 0;
}

AcceleratorHandle WindowSystemBase::CreateAcceleratorTable(const Accelerator* entries, int count) {
    if (IsRecording()) {
        std::string args;
        for (int i = 0; entries && i < count; ++i) {
            args += (i ? ", " : "") + CallArgs::Of(Hex{entries[i].flags}, Hex{entries[i].key}, entries[i].command);
        }
        Note("WindowSystem::CreateAcceleratorTable", args);
    }
    if (!entries || count <= 0) {
        return nullptr;
    }
    // The entries are copied, so the caller's array may go away afterwards. The handle is the
    // table's address, and holding each table by pointer keeps that address the same while the
    // list grows.
    _accelerators.push_back(std::make_unique<AcceleratorTable>(std::vector<Accelerator>(entries, entries + count)));
    return reinterpret_cast<AcceleratorHandle>(_accelerators.back().get());
}

bool WindowSystemBase::DestroyAcceleratorTable(AcceleratorHandle table) {
    if (IsRecording()) {
        Note("WindowSystem::DestroyAcceleratorTable", "");
    }
    auto it = std::find_if(_accelerators.begin(), _accelerators.end(),
                           [table](const auto& a) { return reinterpret_cast<AcceleratorHandle>(a.get()) == table; });
    if (it == _accelerators.end()) {
        return false;
    }
    _accelerators.erase(it);
    return true;
}

WindowHandle WindowSystemBase::CreateWindow(uint32_t exStyle, const std::string& className, const std::string& title, uint32_t style,
                                            int32_t x, int32_t y, int32_t width, int32_t height, WindowHandle parent) {
    if (IsRecording()) {
        Note("WindowSystem::CreateWindow",
             CallArgs::Of(Hex{exStyle}, className, title, Hex{style}, x, y, width, height, parent));
    }
    auto cls = _classes.find(className);
    if (cls == _classes.end()) {
        return nullptr;
    }
    auto window = std::make_unique<Window>();
    window->className = className;
    window->title = title;
    window->style = style;
    window->exStyle = exStyle;
    // Clamped before the sum below, so the right and bottom edges cannot overflow.
    x = ClampCoordinate(x);
    y = ClampCoordinate(y);
    window->outer = {x, y, x + ClampSize(width), y + ClampSize(height)};
    // The hook runs before the window joins the list, so a refusal only drops the record. Until it
    // has joined, Find does not know the window and a message sent to its handle reaches no
    // procedure.
    if (!OnWindowCreated(*window)) {
        return nullptr;
    }
    _windows.push_back(std::move(window));
    Window& w = *_windows.back();
    // The class cursor is taken only while no cursor is set, so a later window does not replace
    // the one in use.
    if (!_cursor) {
        _cursor = cls->second.cursor;
    }
    // Makes the next SetCursor reach the hook even if it names the cursor already applied.
    _cursorApplied = false;
    // Win32 tells the window its size while it is being created.
    ReportSize(w, true);
    return HandleOf(&w);
}

bool WindowSystemBase::DestroyWindow(WindowHandle handle) {
    if (IsRecording()) {
        Note("WindowSystem::DestroyWindow", CallArgs::Of(handle));
    }
    Window* w = Find(handle);
    if (!w) {
        return false;
    }
    // Sent while the window is still in the list, since SendMessage finds the procedure through
    // it. The record itself goes last, because the hook below still needs it.
    SendMessage(handle, Msg::Destroy, 0, 0);
    if (_capture == handle) {
        _capture = nullptr;
        OnCaptureChanged(false);
    }
    OnWindowDestroyed(*w);
    // Messages still waiting for this window are dropped, so PeekMessage does not hand out one for
    // a window that is gone.
    _queue.erase(std::remove_if(_queue.begin(), _queue.end(), [handle](const Message& m) { return m.window == handle; }), _queue.end());
    _windows.erase(std::find_if(_windows.begin(), _windows.end(), [w](const auto& p) { return p.get() == w; }));
    return true;
}

WindowHandle WindowSystemBase::FindWindow(const std::string& className) {
    if (IsRecording()) {
        Note("WindowSystem::FindWindow", CallArgs::Of(className));
    }
    // With several windows of the class, the one created first is found.
    for (const auto& w : _windows) {
        if (w->className == className) {
            return HandleOf(w.get());
        }
    }
    return nullptr;
}

bool WindowSystemBase::IsWindow(WindowHandle window) {
    return Find(window) != nullptr;
}

// Events are pumped only when no queued message matches, so what is already queued is handed out
// before new input is gathered. With a filter, messages for other windows stay queued in their
// order, and the drained hook then means that nothing matched, not that the queue is empty.
// Without remove, the same message is found again by the next call.
bool WindowSystemBase::PeekMessage(Message& message, WindowHandle filter, bool remove) {
    auto matches = [filter](const Message& m) { return !filter || m.window == filter; };
    auto it = std::find_if(_queue.begin(), _queue.end(), matches);
    if (it == _queue.end()) {
        PumpEvents();
        it = std::find_if(_queue.begin(), _queue.end(), matches);
    }
    if (it == _queue.end()) {
        OnQueueDrained();
        return false;
    }
    // Copied out before the erase, which ends the life of the queued one.
    message = *it;
    if (remove) {
        _queue.erase(it);
    }
    if (IsRecording()) {
        Note("WindowSystem::PeekMessage", CallArgs::Of(Hex{message.message}, Hex{message.wParam}, Hex{static_cast<uintptr_t>(message.lParam)}));
    }
    return true;
}

int WindowSystemBase::TranslateAccelerator(WindowHandle window, AcceleratorHandle table, const Message& message) {
    if (IsRecording()) {
        Note("WindowSystem::TranslateAccelerator", CallArgs::Of(Hex{message.message}, Hex{message.wParam}));
    }
    auto it = std::find_if(_accelerators.begin(), _accelerators.end(),
                           [table](const auto& a) { return reinterpret_cast<AcceleratorHandle>(a.get()) == table; });
    if (it == _accelerators.end() || !Find(window)) {
        return 0;
    }
    // The command message carries 1 in its high word, the Win32 mark for an accelerator, and the
    // command in the low word: command 40 gives 65536 + 40 = 65576. The answer is 1 whatever the
    // procedure returns, so the caller knows not to pass the key on.
    const Accelerator* entry = (*it)->Match(message);
    if (!entry) {
        return 0;
    }
    // Win32 sends the command straight to the window procedure; the key itself is swallowed.
    SendMessage(window, Msg::Command, (static_cast<uintptr_t>(1) << 16) | entry->command, 0);
    return 1;
}

bool WindowSystemBase::TranslateMessage(const Message& message) {
    return IsKeyMessage(message.message);
}

intptr_t WindowSystemBase::DispatchMessage(const Message& message) {
    if (IsRecording()) {
        Note("WindowSystem::DispatchMessage", CallArgs::Of(Hex{message.message}, Hex{message.wParam}, Hex{static_cast<uintptr_t>(message.lParam)}));
    }
    return SendMessage(message.window, message.message, message.wParam, message.lParam);
}

// The procedure is looked up for each message and runs before this returns, so it can call back
// into any method here. A message for an unknown window is dropped with the answer 0.
intptr_t WindowSystemBase::SendMessage(WindowHandle handle, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    Window* w = Find(handle);
    if (!w) {
        return 0;
    }
    auto cls = _classes.find(w->className);
    if (cls == _classes.end()) {
        return 0;
    }
    return cls->second.procedure(handle, message, wParam, lParam);
}

// Close is the one message with a default action: a procedure that passes it on here has its
// window destroyed and receives Destroy during this call. A procedure that wants to stay open has
// to keep Close to itself.
intptr_t WindowSystemBase::DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == Msg::Close) {
        DestroyWindow(window);
    }
    return 0;
}

WindowHandle WindowSystemBase::SetCapture(WindowHandle window) {
    if (IsRecording()) {
        Note("WindowSystem::SetCapture", CallArgs::Of(window));
    }
    WindowHandle previous = _capture;
    // A null or unknown window leaves the capture where it was; letting go is done by
    // ReleaseCapture.
    if (Find(window)) {
        _capture = window;
        OnCaptureChanged(true);
    }
    return previous;
}

bool WindowSystemBase::ReleaseCapture() {
    if (IsRecording()) {
        Note("WindowSystem::ReleaseCapture", "");
    }
    // The hook runs only when a window held the capture, and the answer is true either way.
    if (_capture) {
        _capture = nullptr;
        OnCaptureChanged(false);
    }
    return true;
}

bool WindowSystemBase::GetClientRect(WindowHandle window, Rect& rect) {
    Window* w = Find(window);
    if (!w) {
        return false;
    }
    rect = ClientRectOf(*w);
    return true;
}

bool WindowSystemBase::GetDrawableSize(WindowHandle window, uint32_t& width, uint32_t& height) {
    Window* w = Find(window);
    if (!w) {
        return false;
    }
    const Rect client = ClientRectOf(*w);
    // A negative shown size means none is known yet. Both sides have to be known, else the client
    // size stands in for both: shown 640 by 480 with a client area of 800 by 600 answers 640 by
    // 480, while shown -1 by 480 answers 800 by 600.
    const bool shown = w->shownWidth >= 0 && w->shownHeight >= 0;
    width = static_cast<uint32_t>(std::max(shown ? w->shownWidth : client.Width(), 0));
    height = static_cast<uint32_t>(std::max(shown ? w->shownHeight : client.Height(), 0));
    return true;
}

bool WindowSystemBase::GetWindowRect(WindowHandle window, Rect& rect) {
    Window* w = Find(window);
    if (!w) {
        return false;
    }
    rect = w->outer;
    return true;
}

bool WindowSystemBase::GetWindowPlacement(WindowHandle window, WindowPlacement& placement) {
    if (IsRecording()) {
        Note("WindowSystem::GetWindowPlacement", CallArgs::Of(window));
    }
    Window* w = Find(window);
    if (!w) {
        return false;
    }
    placement.flags = 0;
    placement.showCommand = w->showCommand;
    placement.normalPosition = w->outer;
    return true;
}

bool WindowSystemBase::SetWindowPlacement(WindowHandle window, const WindowPlacement& placement) {
    if (IsRecording()) {
        Note("WindowSystem::SetWindowPlacement", CallArgs::Of(window, placement.showCommand));
    }
    return ShowWindow(window, placement.showCommand);
}

// The answer is whether the window was visible before, as in Win32, not whether the call worked:
// false for a window shown for the first time.
bool WindowSystemBase::ShowWindow(WindowHandle window, uint32_t command) {
    Window* w = Find(window);
    if (!w) {
        return false;
    }
    bool wasVisible = (w->style & Style::Visible) != 0;
    switch (command) {
    // Hiding leaves the show command alone, so a maximised window that is hidden and then shown
    // with Show is still maximised.
    case ShowCommand::Hide:
        w->style &= ~Style::Visible;
        break;
    case ShowCommand::ShowMinimized:
    case ShowCommand::Minimize:
        w->style |= Style::Visible;
        w->showCommand = ShowCommand::ShowMinimized;
        break;
    case ShowCommand::ShowMaximized:
        w->style |= Style::Visible;
        w->showCommand = ShowCommand::ShowMaximized;
        break;
    // Only makes the window visible; a minimised one stays minimised until a normal or restore
    // command comes.
    case ShowCommand::Show:
        w->style |= Style::Visible;
        break;
    default:  // normal, restore and the rest
        w->style |= Style::Visible;
        w->showCommand = ShowCommand::ShowNormal;
        break;
    }
    if (command != ShowCommand::Hide) {
        _cursorApplied = false;
    }
    // The hook runs after the record is complete, and the size report after the hook. If the size
    // and kind are as last told, as with a plain hide, no message follows.
    OnWindowChanged(*w);
    ReportSize(*w, true);
    return wasVisible;
}

uint32_t WindowSystemBase::GetWindowLong(WindowHandle window, int index) {
    Window* w = Find(window);
    if (!w) {
        return 0;
    }
    switch (index) {
    case WindowLong::Style: return w->style;
    case WindowLong::ExStyle: return w->exStyle;
    case 0: return w->userData;
    default: return 0;
    }
}

uint32_t WindowSystemBase::SetWindowLong(WindowHandle window, int index, uint32_t value) {
    if (IsRecording()) {
        Note("WindowSystem::SetWindowLong", CallArgs::Of(window, index, Hex{value}));
    }
    Window* w = Find(window);
    if (!w) {
        return 0;
    }
    uint32_t previous = 0;
    switch (index) {
    case WindowLong::Style:
        previous = w->style;
        // The client rectangle follows the style at once, since it is worked out on each call, but
        // neither the hook nor a size message comes from here.
        w->style = value;
        break;
    case WindowLong::ExStyle:
        previous = w->exStyle;
        w->exStyle = value;
        break;
    case 0:
        previous = w->userData;
        w->userData = value;
        return previous;
    default:
        return 0;
    }
    // Win32 applies a new frame only on the next SetWindowPos with FrameChanged.
    return previous;
}

bool WindowSystemBase::SetWindowPos(WindowHandle window, WindowHandle insertAfter, int32_t x, int32_t y, int32_t width, int32_t height,
                                    uint32_t flags) {
    if (IsRecording()) {
        Note("WindowSystem::SetWindowPos", CallArgs::Of(window, insertAfter, x, y, width, height, Hex{flags}));
    }
    Window* w = Find(window);
    if (!w) {
        return false;
    }
    // Starts from the present rectangle, so a part left out by a flag keeps its value. From {10,
    // 20, 650, 500}, a move to 100, 50 with NoSize gives {100, 50, 740, 530}; 800 by 600 with
    // NoMove gives {10, 20, 810, 620}. The move comes first because the new size is measured from
    // the moved corner.
    Rect r = w->outer;
    if (!(flags & SetPosFlags::NoMove)) {
        x = ClampCoordinate(x);
        y = ClampCoordinate(y);
        r = {x, y, x + r.Width(), y + r.Height()};
    }
    if (!(flags & SetPosFlags::NoSize)) {
        r.right = r.left + ClampSize(width);
        r.bottom = r.top + ClampSize(height);
    }
    w->outer = r;
    // Of the insert-after values only these two have an effect; any other leaves the topmost bit
    // as it is.
    if (insertAfter == InsertAfter::TopMost()) {
        w->exStyle |= Style::ExTopmost;
    } else if (insertAfter == InsertAfter::NoTopMost()) {
        w->exStyle &= ~Style::ExTopmost;
    }
    OnWindowChanged(*w);
    ReportSize(*w, true);
    return true;
}

CursorHandle WindowSystemBase::LoadCursor(uint32_t systemCursor) {
    if (systemCursor != SystemCursor::Arrow && systemCursor != SystemCursor::Hand) {
        return nullptr;
    }
    // The handle is the cursor's number itself, with nothing allocated or to be freed; CursorId
    // turns it back.
    return reinterpret_cast<CursorHandle>(static_cast<uintptr_t>(systemCursor));
}

uint32_t WindowSystemBase::CursorId(CursorHandle cursor) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(cursor));
}

CursorHandle WindowSystemBase::SetCursor(CursorHandle cursor) {
    if (IsRecording()) {
        Note("WindowSystem::SetCursor", CallArgs::Of(CursorId(cursor)));
    }
    CursorHandle previous = _cursor;
    _cursor = cursor;
    // The engine may set the same cursor on every mouse move, so the hook runs only for a change
    // or after something cleared the applied mark: a new window, a window shown, or the pointer
    // entering one. The counter therefore counts hook calls, not calls of this method.
    if (!_cursorApplied || cursor != _appliedCursor) {
        _cursorApplied = true;
        _appliedCursor = cursor;
        ++_cursorsApplied;
        OnCursorChanged(cursor);
    }
    return previous;
}

IconHandle WindowSystemBase::LoadIcon(uint32_t resourceId) {
    // One is added so that resource 0 does not give a null handle.
    return reinterpret_cast<IconHandle>(static_cast<uintptr_t>(resourceId) + 1);
}

int32_t WindowSystemBase::GetSystemMetrics(int index) {
    // With no monitors the list must not be indexed, so a default rectangle stands in.
    const Rect primary = _facts.monitors.empty() ? Rect{} : _facts.monitors[0];
    switch (index) {
    case Metric::CxScreen: return primary.Width();
    case Metric::CyScreen: return primary.Height();
    case Metric::CyCaption: return _facts.captionHeight;
    case Metric::CxFixedFrame: return _facts.frameWidth;
    case Metric::CyFixedFrame: return _facts.frameHeight;
    default: return 0;
    }
}

MonitorHandle WindowSystemBase::GetMonitor(uint32_t index) {
    if (index >= _facts.monitors.size()) {
        return nullptr;
    }
    // The handle is the index plus one, so monitor 0 gets 1 and null stays free to mean no such
    // monitor.
    return reinterpret_cast<MonitorHandle>(static_cast<uintptr_t>(index) + 1);
}

bool WindowSystemBase::GetMonitorInfo(MonitorHandle monitor, MonitorInfo& info) {
    uintptr_t index = reinterpret_cast<uintptr_t>(monitor);
    // Null and handles past the last monitor are refused before the one is taken off again; with
    // two monitors, handles 1 and 2 pass.
    if (index == 0 || index > _facts.monitors.size()) {
        return false;
    }
    info.monitor = _facts.monitors[index - 1];
    info.work = info.monitor;
    // Bit 1 is the Win32 mark of the primary monitor, here the first in the list.
    info.flags = index == 1 ? 1 : 0;
    return true;
}

void WindowSystemBase::Post(const Message& message) {
    // Done when the message is queued, not when it is read, so the applied mark is already cleared
    // when the procedure gets the message and calls SetCursor.
    if (message.message == Msg::SetCursor) {
        // The pointer entering a window: its cursor is applied again.
        const bool overClient = LowWordSigned(message.lParam) == HitTest::Client;
        if (overClient && message.window != _pointerWindow) {
            _cursorApplied = false;
        }
        // Leaving the client area forgets the window, so coming back to the same one counts as
        // entering again. Moves within it change nothing.
        _pointerWindow = overClient ? message.window : nullptr;
    }
    _queue.push_back(message);
}

} // namespace Platform::Gfx
