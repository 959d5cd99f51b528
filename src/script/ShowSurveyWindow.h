/*
 * Declares a one-step action that adds no arguments and no fields of its own to the base action.
 */
#pragma once

#include "script/Action.h"

namespace Actions {

// Shows the survey screen.
class ShowSurveyWindow : public Action {
    CORVANE_DECLARE_CLASS(Actions::ShowSurveyWindow);
    CORVANE_DECLARE_MSGID;

public:
    ShowSurveyWindow();

    bool Update() override;

protected:
    ~ShowSurveyWindow() override;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::ShowSurveyWindow);
