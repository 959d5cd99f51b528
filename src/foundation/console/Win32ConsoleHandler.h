#pragma once

#include "foundation/console/ConsoleHandler.h"

namespace Win32 {

// The standard handler: prints to standard output, warnings to standard
// error, confirmations in the informational box and errors as the error block
// handed to the fatal error (Error never returns); both boxes print their
// text once on standard error. It reads lines typed on standard input. Output
// is written whole whether it goes to a terminal, a file or a pipe.
class Win32ConsoleHandler : public IO::ConsoleHandler {
    CORVANE_DECLARE_CLASS(Win32::Win32ConsoleHandler);

public:
    Win32ConsoleHandler() = default;

    void Print(const Util::String& text) override;
    [[noreturn]] void Error(const Util::String& text) override;
    void Warning(const Util::String& text) override;
    // The informational box, which is standard error on this platform: the
    // text once, its last line ended. Returns when the box is closed.
    void Confirm(const Util::String& text) override;
    // To the debugger channel (standard error here) while enabled.
    void DebugOut(const Util::String& text) override;
    // Never blocks; false for good once standard input ended or is absent.
    bool HasInput() override;
    // One line without its trailing line end, or the empty string when no
    // input is waiting.
    Util::String GetInput() override;

    // The block Error writes: application name of the calling thread's core
    // server, else the console's ("???" without either), the calling thread's
    // name ("Main" without one) and the text.
    static Util::String FormatErrorBlock(const Util::String& text);

    // Debug output is on by default, as it is before a console exists.
    static void SetDebugOutputEnabled(bool enabled);
    static bool IsDebugOutputEnabled();

protected:
    ~Win32ConsoleHandler() override;
};

} // namespace Win32
