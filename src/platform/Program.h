#pragma once

#include <cstddef>

namespace Platform {

// What the engine needs to know about, and do to, its own process.
class Program {
public:
    // Copies the full path of the running program file into out, zero-terminated.
    // Returns false (and leaves out empty) when the path cannot be read or does
    // not fit. Safe inside a signal handler.
    static bool GetPath(char* out, size_t outSize);

    // Flushes the C streams and ends the process at once with the code: no
    // exit handlers, no static destructors.
    [[noreturn]] static void Terminate(int exitCode);

    // A write beyond the file-size limit then fails with EFBIG, which the
    // engine reports naming the file, instead of ending the process by
    // signal without a word.
    static void FailWritesBeyondFileSizeLimit();

    // True when the environment variable is set to "1".
    static bool IsSwitchOn(const char* variable);

    // Sets the environment variable for this process and its children unless
    // it is set already (a user's own choice wins).
    static void SetEnvironmentDefault(const char* variable, const char* value);

    // Sleeps for the milliseconds; 0 gives up the rest of the time slice.
    static void SleepMilliseconds(unsigned milliseconds);

    // SIGTERM and SIGINT (Ctrl+C) ask the game to end, as its window's close
    // box does: the frame loop takes the request. A second one ends the
    // process at once, so a game held up before its next frame still ends.
    // Installed before the window system, which then keeps its own away.
    static void CatchTerminationSignals();
    // A termination signal came since CatchTerminationSignals.
    static bool IsTerminationRequested();

    // Writes the text to the channel a debugger would show: standard error
    // here, and only with CORVANE_DEBUG_OUTPUT=1 in the environment.
    static void DebugOutput(const char* text);
};

} // namespace Platform
