/*
 * Passes log lines to one process-wide writer, or to the debug output or stderr while none is set.
 * The writer can be swapped at run time through an atomic pointer, which each call loads once.
 */
#include "platform/LogSeam.h"

#include "platform/Console.h"
#include "platform/Program.h"

#include <atomic>
#include <cstring>

namespace Platform {

namespace {

constinit std::atomic<LogSeam::Writer> writer{nullptr};

} // namespace

void LogSeam::SetWriter(Writer newWriter) {
    writer.store(newWriter);
}

void LogSeam::DebugOut(const char* line) {
    if (const Writer write = writer.load()) {
        write(Kind::DebugOut, line);
        return;
    }
    Program::DebugOutput(line);
}

void LogSeam::Warning(const char* line) {
    if (const Writer write = writer.load()) {
        write(Kind::Warning, line);
        return;
    }
    Console::WriteStderr(line, std::strlen(line));
}

void LogSeam::Fatal(const char* line) {
    // A writer does not replace stderr here, and its return does not stop the termination.
    if (const Writer write = writer.load()) {
        write(Kind::Fatal, line);
    }
    Console::WriteStderr(line, std::strlen(line));
    Program::Terminate(3);
}

} // namespace Platform
