/*
 * Registers the state class and supplies the default frame hook, which requests no change.
 */
#include "app/StateHandler.h"

namespace App {

CORVANE_IMPLEMENT_CLASS(App::StateHandler, "APST", Core::RefCounted);

StateHandler::StateHandler() = default;

StateHandler::~StateHandler() = default;

Util::String StateHandler::OnFrame() {
    return Util::String();
}

} // namespace App
