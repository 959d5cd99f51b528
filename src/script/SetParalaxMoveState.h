#pragma once

#include "script/Action.h"

namespace Actions {

// Locks ("state" true) or unlocks the play screen's edge scrolling.
class SetParalaxMoveState : public Action {
    CORVANE_DECLARE_CLASS(Actions::SetParalaxMoveState);
    CORVANE_DECLARE_MSGID;

public:
    SetParalaxMoveState();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;

protected:
    ~SetParalaxMoveState() override;

private:
    bool _locked = false;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::SetParalaxMoveState);
