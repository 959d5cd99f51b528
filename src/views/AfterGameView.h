#pragma once

#include "views/ViewContainer.h"

// The after-game gallery, the screen of the after-game level.
// TODO: its pages come with the menu screens' issue.
// Until then it loads its layout and starts hidden.
class AfterGameView : public ViewContainer {
    CORVANE_DECLARE_CLASS(AfterGameView);

public:
    // The layout's window the screen cannot work without.
    static constexpr const char* kWindowName = "aftergameview";

    AfterGameView();

    void OnActivate() override;

protected:
    ~AfterGameView() override;
};

CORVANE_REGISTER_CLASS(AfterGameView);
