#pragma once

#include "views/ViewContainer.h"

// The main menu, the screen of the level "menu_final".
// TODO: its menu panel, buttons and exit question come with the menu screens' issue.
// Until then it loads its layout and starts hidden.
class BaseMainMenuView : public ViewContainer {
    CORVANE_DECLARE_CLASS(BaseMainMenuView);

public:
    // The layout's window the screen cannot work without.
    static constexpr const char* kWindowName = "menu";

    BaseMainMenuView();

    void OnActivate() override;

protected:
    ~BaseMainMenuView() override;
};

CORVANE_REGISTER_CLASS(BaseMainMenuView);
