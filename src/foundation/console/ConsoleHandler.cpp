/*
 * Supplies the do-nothing defaults of a handler, so a subclass overrides only the outputs or input
 * it serves; the base itself just tracks the open flag.
 */
#include "foundation/console/ConsoleHandler.h"

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::ConsoleHandler, "CONH", Core::RefCounted);

ConsoleHandler::~ConsoleHandler() {
    if (_isOpen) {
        ConsoleHandler::Close();
    }
}

// An override must call this too, or IsOpen stays false.
void ConsoleHandler::Open() {
    _isOpen = true;
}

void ConsoleHandler::Close() {
    _isOpen = false;
}

void ConsoleHandler::Update() {}

void ConsoleHandler::Print(const Util::String&) {}

void ConsoleHandler::Error(const Util::String&) {}

void ConsoleHandler::Warning(const Util::String&) {}

void ConsoleHandler::Confirm(const Util::String&) {}

void ConsoleHandler::DebugOut(const Util::String&) {}

bool ConsoleHandler::HasInput() {
    return false;
}

Util::String ConsoleHandler::GetInput() {
    return Util::String();
}

} // namespace IO
