#pragma once

#include "views/ViewContainer.h"

// The credits, the screen of the level "credits".
// TODO: the scrolling credits come with the menu screens' issue.
// Until then it loads its layout and starts hidden.
class BaseCreditsView : public ViewContainer {
    CORVANE_DECLARE_CLASS(BaseCreditsView);

public:
    // The layout's window the screen cannot work without.
    static constexpr const char* kWindowName = "credits";

    BaseCreditsView();

    void OnActivate() override;

protected:
    ~BaseCreditsView() override;
};

CORVANE_REGISTER_CLASS(BaseCreditsView);
