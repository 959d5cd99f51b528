#pragma once

#include "script/ActionEntFromArg.h"

namespace Actions {

// Hides its entity (a W2DGraphicsFeature::SetVisibilityMsg, visible false).
class SetHidden : public ActionEntFromArg {
    CORVANE_DECLARE_CLASS(Actions::SetHidden);
    CORVANE_DECLARE_MSGID;

public:
    SetHidden();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;
    void Finish() override;
    bool IsFaded() const { return _faded; }

protected:
    ~SetHidden() override;

private:
    // Sends without testing the target's state.
    void Send();

    bool _faded = false;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::SetHidden);
