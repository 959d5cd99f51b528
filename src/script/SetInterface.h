#pragma once

#include "script/Action.h"

namespace Actions {

// Shows or hides the play interface and, when "inventory" names one, chooses
// its bottom panel. The ignore-input flag is passed on; nothing reads it yet.
class SetInterface : public Action {
    CORVANE_DECLARE_CLASS(Actions::SetInterface);
    CORVANE_DECLARE_MSGID;

public:
    SetInterface();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;

protected:
    ~SetInterface() override;

private:
    bool _visible = true;
    Util::String _inventory;
    bool _inventoryEnabled = true;
    bool _ignoreInput = false;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::SetInterface);
