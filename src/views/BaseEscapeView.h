#pragma once

#include "views/ViewContainer.h"

// The in-game menu that Escape lays over a play level.
// TODO: its back, options and quit buttons come with the menu screens' issue.
// Until then it loads its layout and starts hidden.
class BaseEscapeView : public ViewContainer {
    CORVANE_DECLARE_CLASS(BaseEscapeView);

public:
    // The layout's window the screen cannot work without.
    static constexpr const char* kWindowName = "escape";

    BaseEscapeView();

    void OnActivate() override;

protected:
    ~BaseEscapeView() override;
};

CORVANE_REGISTER_CLASS(BaseEscapeView);
