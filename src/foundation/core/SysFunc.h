#pragma once

namespace Core {

// Process-wide setup and teardown, and the last-resort reporting paths that
// work before the console exists.
class SysFunc {
public:
    // Runs process setup once; after the first call it is one test of a flag.
    static void Setup();
    // Tears the process down in its fixed order and ends it with the code.
    [[noreturn]] static void Exit(int exitCode);
    // The fatal error: prints the text, writes a crash report, exits with code 3.
    [[noreturn]] static void Error(const char* text);
    // The informational box: prints the text and returns.
    static void MessageBox(const char* text);
    static void DebugOut(const char* text);
    // Sleeps for the seconds truncated to whole milliseconds.
    static void Sleep(double seconds);
};

} // namespace Core
