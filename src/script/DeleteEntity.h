#pragma once

#include "script/ActionEntFromArg.h"

namespace Actions {

// Deletes the entity named by "entity" from the world and its table. The
// entity is looked up when the action runs, so one loaded later counts too.
class DeleteEntity : public ActionEntFromArg {
    CORVANE_DECLARE_CLASS(Actions::DeleteEntity);
    CORVANE_DECLARE_MSGID;

public:
    DeleteEntity();

    bool Update() override;

protected:
    ~DeleteEntity() override;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::DeleteEntity);
