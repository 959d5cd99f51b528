/*
 * Carries reports from the whole process to the attached handlers. Constructing a console
 * publishes it in the shared instance pointer and installs ReportToConsole as the sink, which
 * turns a report kind into the matching ArgList call; that call formats the text, and Dispatch
 * passes it to the handlers under the lock. Input runs the other way: handlers are asked in list
 * order and the first that has some answers. Open attaches the standard handler, Close empties the
 * list, and the destructor closes an open console before it withdraws the pointer and the sink.
 */
#include "foundation/console/Console.h"

#include "foundation/console/Win32ConsoleHandler.h"
#include "foundation/core/Debug.h"

#include <atomic>

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::Console, "CNSL", Core::RefCounted);

namespace {

// Null means no console. Atomic because reporting threads read it while a constructor or
// destructor on another thread may write it.
constinit std::atomic<Console*> instance{nullptr};

// Holds the console's lock for one scope.
class Locked {
public:
    explicit Locked(Core::CriticalSection& critSect) : _critSect(critSect) { _critSect.Enter(); }
    ~Locked() { _critSect.Leave(); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    Core::CriticalSection& _critSect;
};

void ReportToConsole(Core::ReportKind kind, const char* format, va_list args) {
    Console* console = instance.load();
    if (console == nullptr) {
        return;
    }
    switch (kind) {
    case Core::ReportKind::Print:
        console->PrintArgList(format, args);
        break;
    case Core::ReportKind::Error:
        console->ErrorArgList(format, args);
        break;
    case Core::ReportKind::Warning:
        console->WarningArgList(format, args);
        break;
    case Core::ReportKind::Confirm:
        console->ConfirmArgList(format, args);
        break;
    case Core::ReportKind::DebugOut:
        console->DebugOutArgList(format, args);
        break;
    }
}

Util::String FormatText(const char* format, va_list args) {
    Util::String text;
    // A null format gives an empty text, which is still dispatched to the handlers.
    if (format != nullptr) {
        text.FormatArgList(format, args);
    }
    return text;
}

} // namespace

Console::Console() {
    instance.store(this);
    // Installed after the pointer is stored, so a report arriving through the sink finds this
    // console and not null.
    Core::SetReportSink(&ReportToConsole);
}

Console::~Console() {
    Locked lock(_critSect);
    if (_isOpen) {
        Close();
    }
    Console* self = this;
    // Withdraws only its own registration: if another console has since replaced the pointer, the
    // exchange fails and the pointer and the sink are left alone.
    if (instance.compare_exchange_strong(self, nullptr)) {
        Core::SetReportSink(nullptr);
    }
}

Console* Console::Instance() {
    return instance.load();
}

bool Console::HasInstance() {
    return instance.load() != nullptr;
}

void Console::Open() {
    Locked lock(_critSect);
    AttachHandler(Win32::Win32ConsoleHandler::Create());
    _isOpen = true;
}

void Console::Close() {
    Locked lock(_critSect);
    while (!_handlers.IsEmpty()) {
        // A copy: removing drops the array's reference.
        Ptr<ConsoleHandler> handler = _handlers[0];
        RemoveHandler(handler);
    }
    _isOpen = false;
}

void Console::AttachHandler(const Ptr<ConsoleHandler>& handler) {
    Locked lock(_critSect);
    // Opened before it is listed, so a report made inside the handler's own Open is not dispatched
    // back to it.
    handler->Open();
    _handlers.Insert(0, handler);
}

void Console::RemoveHandler(const Ptr<ConsoleHandler>& handler) {
    Locked lock(_critSect);
    const int index = _handlers.FindIndex(handler);
    if (index < 0) {
        return;
    }
    // The argument may be a reference to the array's own element, as GetHandlers gives those out.
    // This extra reference keeps the handler alive through its Close and the erase.
    Ptr<ConsoleHandler> keep = handler;
    keep->Close();
    _handlers.EraseIndex(index);
}

void Console::Update() {
    Locked lock(_critSect);
    for (int i = 0; i < _handlers.Size(); i++) {
        _handlers[i]->Update();
    }
}

// The member pointer names a virtual of the base class, so the call runs the override of the
// actual handler.
void Console::Dispatch(HandlerCall call, const Util::String& text) {
    Locked lock(_critSect);
    // By index: a handler may attach or remove handlers while it is called.
    for (int i = 0; i < _handlers.Size(); i++) {
        // Keeps the handler alive until its call returns, even if that call removes it from the
        // list.
        Ptr<ConsoleHandler> handler = _handlers[i];
        (handler.Get()->*call)(text);
    }
}

void Console::Print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    PrintArgList(format, args);
    va_end(args);
}

// The text is formatted before Dispatch takes the lock, and the same finished string then goes to
// the handlers.
void Console::PrintArgList(const char* format, va_list args) {
    Dispatch(&ConsoleHandler::Print, FormatText(format, args));
}

void Console::Print(const Util::String& text) {
    Dispatch(&ConsoleHandler::Print, text);
}

void Console::Error(const char* format, ...) {
    va_list args;
    va_start(args, format);
    ErrorArgList(format, args);
    va_end(args);
}

void Console::ErrorArgList(const char* format, va_list args) {
    Dispatch(&ConsoleHandler::Error, FormatText(format, args));
}

void Console::Warning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    WarningArgList(format, args);
    va_end(args);
}

void Console::WarningArgList(const char* format, va_list args) {
    Dispatch(&ConsoleHandler::Warning, FormatText(format, args));
}

void Console::Confirm(const char* format, ...) {
    va_list args;
    va_start(args, format);
    ConfirmArgList(format, args);
    va_end(args);
}

void Console::ConfirmArgList(const char* format, va_list args) {
    Dispatch(&ConsoleHandler::Confirm, FormatText(format, args));
}

void Console::DebugOut(const char* format, ...) {
    va_list args;
    va_start(args, format);
    DebugOutArgList(format, args);
    va_end(args);
}

void Console::DebugOutArgList(const char* format, va_list args) {
    Dispatch(&ConsoleHandler::DebugOut, FormatText(format, args));
}

void Console::SetAppName(const Util::String& appName) {
    Locked lock(_critSect);
    _appName = appName;
}

Util::String Console::GetAppName() {
    Locked lock(_critSect);
    // Returned as a copy made under the lock; a reference would be read after the lock is gone.
    return _appName;
}

bool Console::HasInput() {
    Locked lock(_critSect);
    for (int i = 0; i < _handlers.Size(); i++) {
        if (_handlers[i]->HasInput()) {
            return true;
        }
    }
    return false;
}

Util::String Console::GetInput() {
    Locked lock(_critSect);
    for (int i = 0; i < _handlers.Size(); i++) {
        // The check and the read share one lock, so no other caller of the console can take the
        // input in between. A blank line typed at the standard handler also comes back empty once
        // its line end is trimmed, so only HasInput tells it from no input.
        if (_handlers[i]->HasInput()) {
            return _handlers[i]->GetInput();
        }
    }
    return Util::String();
}

} // namespace IO
