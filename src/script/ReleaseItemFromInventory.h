#pragma once

#include "script/ActionEntFromArg.h"

namespace Actions {

// Takes the item whose Guid "guid" names out of the inventory.
class ReleaseItemFromInventory : public ActionEntFromArg {
    CORVANE_DECLARE_CLASS(Actions::ReleaseItemFromInventory);
    CORVANE_DECLARE_MSGID;

public:
    ReleaseItemFromInventory();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;

protected:
    ~ReleaseItemFromInventory() override;

private:
    Util::Guid _item;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::ReleaseItemFromInventory);
