#pragma once

namespace Platform {

// The platform layer's way into the game's log. The layer stands below the
// console, so the game hands a writer down once its log is open and takes it
// back (null) as the log closes. Any thread may write meanwhile.
class LogSeam {
public:
    enum class Kind { DebugOut, Warning, Fatal };
    // Called with a whole line, its end included. For Fatal it is the game's
    // plain fatal error (no crash report, exit code 3) and does not return.
    using Writer = void (*)(Kind kind, const char* line);

    static void SetWriter(Writer writer);

    // Without a writer: where Program::DebugOutput puts it.
    static void DebugOut(const char* line);
    // Without a writer: standard error.
    static void Warning(const char* line);
    // Ends the process with exit code 3: through the writer, or without one
    // (or should it return) with the line on standard error.
    [[noreturn]] static void Fatal(const char* line);
};

} // namespace Platform
