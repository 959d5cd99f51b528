#include "foundation/console/Win32ConsoleHandler.h"

#include "foundation/console/Console.h"
#include "foundation/core/CoreServer.h"
#include "foundation/core/SysFunc.h"
#include "platform/Console.h"

#include <atomic>
#include <string>

namespace Win32 {

CORVANE_IMPLEMENT_CLASS(Win32::Win32ConsoleHandler, "W32C", IO::ConsoleHandler);

namespace {

constinit std::atomic<bool> debugOutputEnabled{true};

void WriteStderr(const Util::String& text) {
    Platform::Console::WriteStderr(text.AsCharPtr(), static_cast<size_t>(text.Length()));
}

} // namespace

Win32ConsoleHandler::~Win32ConsoleHandler() = default;

void Win32ConsoleHandler::Print(const Util::String& text) {
    Platform::Console::WriteStdout(text.AsCharPtr(), static_cast<size_t>(text.Length()));
}

Util::String Win32ConsoleHandler::FormatErrorBlock(const Util::String& text) {
    Util::String appName;
    if (const Core::CoreServer* coreServer = Core::CoreServer::Instance(); coreServer != nullptr) {
        appName = coreServer->GetAppName();
    } else if (IO::Console* console = IO::Console::Instance(); console != nullptr) {
        // The handler threads keep no core server; a player's report from the
        // audio thread must still say which game failed.
        appName = console->GetAppName();
    }
    if (appName.IsEmpty()) {
        appName = "???";
    }
    const char* threadName = Core::SysFunc::GetMyThreadName();
    if (threadName == nullptr) {
        threadName = "Main";
    }
    Util::String block;
    block.Format("*** ERROR ***\nApplication: %s\nThread: %s\nError: %s", appName.AsCharPtr(), threadName,
                 text.AsCharPtr());
    return block;
}

void Win32ConsoleHandler::Error(const Util::String& text) {
    // The fatal error box of this platform writes to standard error itself,
    // ending the last line: writing the block here too would print it twice.
    Core::SysFunc::Error(FormatErrorBlock(text).AsCharPtr());
}

void Win32ConsoleHandler::Warning(const Util::String& text) {
    WriteStderr(text);
}

void Win32ConsoleHandler::Confirm(const Util::String& text) {
    // As with Error: the box is standard error here and ends the text's last
    // line, so a copy of our own would print the question twice.
    Core::SysFunc::MessageBox(text.AsCharPtr());
}

void Win32ConsoleHandler::DebugOut(const Util::String& text) {
    if (debugOutputEnabled.load()) {
        Core::SysFunc::DebugOut(text.AsCharPtr());
    }
}

bool Win32ConsoleHandler::HasInput() {
    return Platform::Console::HasInput();
}

Util::String Win32ConsoleHandler::GetInput() {
    if (!Platform::Console::HasInput()) {
        return Util::String();
    }
    const std::string line = Platform::Console::ReadLine();
    Util::String input(line.data(), static_cast<int>(line.size()));
    input.TrimRight("\n\r");
    return input;
}

void Win32ConsoleHandler::SetDebugOutputEnabled(bool enabled) {
    debugOutputEnabled.store(enabled);
}

bool Win32ConsoleHandler::IsDebugOutputEnabled() {
    return debugOutputEnabled.load();
}

} // namespace Win32
