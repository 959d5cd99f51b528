/*
 * Sends the interface manager a new SetSurveyWindow message each time the action runs.
 */
#include "script/ShowSurveyWindow.h"

#include "foundation/core/RttiMacros.h"
#include "managers/GameMessages.h"
#include "views/InterfaceManagerBase.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::ShowSurveyWindow, "ASSW", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::ShowSurveyWindow);

ShowSurveyWindow::ShowSurveyWindow() = default;

ShowSurveyWindow::~ShowSurveyWindow() = default;

bool ShowSurveyWindow::Update() {
    SendToSingleton<InterfaceManagerBase>(Ptr<Messaging::Message>(W2DGameFeature::SetSurveyWindow::Create()));
    // False ends the action in this same step, so a sequence does not wait here for the survey to
    // be closed.
    return false;
}

} // namespace Actions
