#pragma once

#include "script/Action.h"

namespace Actions {

// Closes the message window on screen, if any.
class CloseWindow : public Action {
    CORVANE_DECLARE_CLASS(Actions::CloseWindow);
    CORVANE_DECLARE_MSGID;

public:
    CloseWindow();

    bool Update() override;

protected:
    ~CloseWindow() override;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::CloseWindow);
