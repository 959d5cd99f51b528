/*
 * Asks the message manager to close its current window and does nothing when no manager exists;
 * either way Update answers false on the first call.
 */
#include "script/CloseWindow.h"

#include "foundation/core/RttiMacros.h"
#include "views/MessageManagerBase.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::CloseWindow, "CLWI", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::CloseWindow);

CloseWindow::CloseWindow() = default;

CloseWindow::~CloseWindow() = default;

bool CloseWindow::Update() {
    if (MessageManagerBase::HasInstance()) {
        MessageManagerBase::Instance()->CloseCurrentWindow();
    }
    return false;
}

} // namespace Actions
