#pragma once

#include "foundation/util/Guid.h"
#include "script/Action.h"

namespace Actions {

// Tells the inventory that the item whose Guid "entity" names is coming back.
class ReturnItem : public Action {
    CORVANE_DECLARE_CLASS(Actions::ReturnItem);
    CORVANE_DECLARE_MSGID;

public:
    ReturnItem();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;

protected:
    ~ReturnItem() override;

private:
    Util::Guid _item;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::ReturnItem);
