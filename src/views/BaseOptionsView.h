#pragma once

#include "views/ViewContainer.h"

// The options screen, laid over the current screen.
// TODO: its controls come with the menu screens' issue.
// Until then it loads its layout and starts hidden.
class BaseOptionsView : public ViewContainer {
    CORVANE_DECLARE_CLASS(BaseOptionsView);

public:
    // The layout's window the screen cannot work without.
    static constexpr const char* kWindowName = "options";

    BaseOptionsView();

    void OnActivate() override;

protected:
    ~BaseOptionsView() override;
};

CORVANE_REGISTER_CLASS(BaseOptionsView);
