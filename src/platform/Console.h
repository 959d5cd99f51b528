#pragma once

#include <cstddef>
#include <string>

namespace Platform {

// The process's standard streams. Writes go out whole (write(2) looped over
// partial transfers); input is read through one shared InputReader on stdin.
class Console {
public:
    static bool WriteStdout(const char* text, size_t length);
    static bool WriteStderr(const char* text, size_t length);
    static bool StdoutIsTerminal();
    // Never blocks; false for good once stdin ended, was closed or is absent.
    static bool HasInput();
    // A line with its line end (at most 4096 bytes); blocks until it is there.
    static std::string ReadLine();
};

} // namespace Platform
