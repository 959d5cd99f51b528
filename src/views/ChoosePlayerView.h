#pragma once

#include "views/ViewContainer.h"

// The player chooser, laid over the current screen.
// TODO: the profiles list comes with the menu screens' issue.
// Until then it loads its layout and starts hidden.
class ChoosePlayerView : public ViewContainer {
    CORVANE_DECLARE_CLASS(ChoosePlayerView);

public:
    // The layout's window the screen cannot work without.
    static constexpr const char* kWindowName = "choose_player";

    ChoosePlayerView();

    void OnActivate() override;

protected:
    ~ChoosePlayerView() override;
};

CORVANE_REGISTER_CLASS(ChoosePlayerView);
