#pragma once

#include "foundation/console/ConsoleHandler.h"
#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/threading/CriticalSection.h"
#include "foundation/util/Array.h"
#include "foundation/util/String.h"

#include <cstdarg>

namespace IO {

// The one way out for the process's text: Core::Error, Warning, Confirm,
// Printf and DebugPrintf come here once a console exists. Each report is
// formatted once and handed to every handler, the most recently attached
// first, so a handler attached after the standard one (the log file) sees an
// error before the standard handler ends the process.
//
// One per process, reached from every thread; every operation holds the
// console's recursive lock, so lines never interleave and a handler may
// report through the console while it is being called.
class Console : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(IO::Console);

public:
    // Becomes the process's console and takes the reports over from the
    // fallback paths until it is destroyed.
    Console();

    static Console* Instance();
    static bool HasInstance();

    // Attaches the standard handler (Win32::Win32ConsoleHandler).
    void Open();
    // Removes and closes every handler, newest first.
    void Close();
    bool IsOpen() const { return _isOpen; }

    // Opens the handler and puts it in front of the others.
    void AttachHandler(const Ptr<ConsoleHandler>& handler);
    // Closes the handler and lets it go; a handler that is not attached is ignored.
    void RemoveHandler(const Ptr<ConsoleHandler>& handler);
    // Newest first.
    const Util::Array<Ptr<ConsoleHandler>>& GetHandlers() const { return _handlers; }

    // Every handler's Update, once per frame.
    void Update();

    void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void PrintArgList(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
    void Print(const Util::String& text);
    // With the standard handler attached this does not return.
    void Error(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void ErrorArgList(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
    void Warning(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void WarningArgList(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
    void Confirm(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void ConfirmArgList(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
    void DebugOut(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void DebugOutArgList(const char* format, va_list args) __attribute__((format(printf, 2, 0)));

    // The application the process's reports speak for: the core server that
    // opens the console names it, and a thread without a core server of its
    // own (the IO and audio threads) reports under it. Empty until set.
    void SetAppName(const Util::String& appName);
    Util::String GetAppName();

    // True as soon as one handler has input, asked in list order.
    bool HasInput();
    // The input of the first handler that has some, or the empty string.
    Util::String GetInput();

protected:
    // Closes the console when it is open and hands the reports back to the
    // fallback paths.
    ~Console() override;

private:
    using HandlerCall = void (ConsoleHandler::*)(const Util::String&);
    void Dispatch(HandlerCall call, const Util::String& text);

    Core::CriticalSection _critSect;
    Util::Array<Ptr<ConsoleHandler>> _handlers;
    Util::String _appName;
    bool _isOpen = false;
};

} // namespace IO
