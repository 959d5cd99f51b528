#pragma once

#include "script/ActionEntFromArg.h"

namespace Actions {

// Clicks its entity as the mouse would, when the entity is active.
class ClickItem : public ActionEntFromArg {
    CORVANE_DECLARE_CLASS(Actions::ClickItem);
    CORVANE_DECLARE_MSGID;

public:
    ClickItem();

    bool Update() override;

protected:
    ~ClickItem() override;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::ClickItem);
