#pragma once

#include "script/ActionEntFromArg.h"

namespace Actions {

// Swings its entity along an elliptical path beside its place for four
// seconds and holds its sequence until it is back. An entity without a
// graphics property ends the action at once with a warning.
class Move : public ActionEntFromArg {
    CORVANE_DECLARE_CLASS(Actions::Move);
    CORVANE_DECLARE_MSGID;

public:
    Move();

    bool Update() override;

protected:
    ~Move() override;

private:
    bool _wait = true;
    bool _started = false;
    Util::Guid _key;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::Move);
