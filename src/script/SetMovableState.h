#pragma once

#include "foundation/util/Guid.h"
#include "script/Action.h"

namespace Actions {

// Hands the entity named by "movableguid" its new movable state ("state").
class SetMovableState : public Action {
    CORVANE_DECLARE_CLASS(Actions::SetMovableState);
    CORVANE_DECLARE_MSGID;

public:
    SetMovableState();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;

protected:
    ~SetMovableState() override;

private:
    Util::Guid _movable;
    bool _state = false;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::SetMovableState);
