#include "foundation/core/ExitHandler.h"

namespace Core {

namespace {
// Constant-initialised, so handlers of any module may link in during static
// initialisation regardless of the order in which modules start.
constinit ExitHandler* firstHandler = nullptr;
} // namespace

ExitHandler::ExitHandler() : _next(Register(this)) {}

ExitHandler::~ExitHandler() = default;

void ExitHandler::OnExit() {}

ExitHandler* ExitHandler::GetFirst() {
    return firstHandler;
}

void ExitHandler::CallAll() {
    for (ExitHandler* handler = firstHandler; handler != nullptr; handler = handler->GetNext()) {
        handler->OnExit();
    }
}

ExitHandler* ExitHandler::Register(ExitHandler* handler) {
    ExitHandler* previous = firstHandler;
    firstHandler = handler;
    return previous;
}

} // namespace Core
