#pragma once

#include "views/ViewContainer.h"

// The closing survey, laid over the current screen.
// TODO: its "ok" button comes with the menu screens' issue.
// Until then it loads its layout and starts hidden.
class BaseSurveyView : public ViewContainer {
    CORVANE_DECLARE_CLASS(BaseSurveyView);

public:
    // The layout's window the screen cannot work without.
    static constexpr const char* kWindowName = "survey";

    BaseSurveyView();

    void OnActivate() override;

protected:
    ~BaseSurveyView() override;
};

CORVANE_REGISTER_CLASS(BaseSurveyView);
