#pragma once

#include "foundation/util/Guid.h"
#include "script/Action.h"

namespace Actions {

// Gives the player the item whose Guid "entity" names, to the mouse with
// "settomouse"; finished without running, it gives it all the same.
class GiveItem : public Action {
    CORVANE_DECLARE_CLASS(Actions::GiveItem);
    CORVANE_DECLARE_MSGID;

public:
    GiveItem();

    void Finish() override;
    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;

protected:
    ~GiveItem() override;

private:
    Util::Guid _item;
    bool _setToMouse = false;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::GiveItem);
