#pragma once

#include "script/Action.h"

namespace Actions {

// Turns the main menu into the end-of-game menu.
class SetMenu : public Action {
    CORVANE_DECLARE_CLASS(Actions::SetMenu);
    CORVANE_DECLARE_MSGID;

public:
    SetMenu();

    bool Update() override;

protected:
    ~SetMenu() override;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::SetMenu);
