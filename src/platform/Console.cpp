/*
 * Passes the process's standard streams on to the descriptor helpers. Output goes straight to the
 * descriptor, past stdio's buffers, and both input calls share one reader that is made on first
 * use.
 */
#include "platform/Console.h"

#include <unistd.h>

#include "platform/FdIo.h"
#include "platform/InputReader.h"

namespace Platform {

namespace {

InputReader& Stdin() {
    // Never destroyed: another thread may still ask while the process exits.
    static InputReader* reader = new InputReader(STDIN_FILENO);
    return *reader;
}

} // namespace

bool Console::WriteStdout(const char* text, size_t length) {
    return FdIo::WriteAll(STDOUT_FILENO, text, length);
}

bool Console::WriteStderr(const char* text, size_t length) {
    return FdIo::WriteAll(STDERR_FILENO, text, length);
}

bool Console::StdoutIsTerminal() {
    // isatty answers 1 for a terminal and 0 for a pipe, a file or a closed descriptor.
    return isatty(STDOUT_FILENO) == 1;
}

bool Console::HasInput() {
    return Stdin().HasInput();
}

std::string Console::ReadLine() {
    return Stdin().ReadLine();
}

} // namespace Platform
