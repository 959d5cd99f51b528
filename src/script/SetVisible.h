#pragma once

#include "script/ActionEntFromArg.h"

namespace Actions {

// Shows its entity. A hot spot is handed the action itself, which its
// properties take; any other entity a W2DGraphicsFeature::SetVisibilityMsg.
class SetVisible : public ActionEntFromArg {
    CORVANE_DECLARE_CLASS(Actions::SetVisible);
    CORVANE_DECLARE_MSGID;

public:
    SetVisible();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;
    void Finish() override;
    bool IsFaded() const { return _faded; }

protected:
    ~SetVisible() override;

private:
    // Sends without testing the target's state.
    void Send();

    bool _faded = false;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::SetVisible);
