#pragma once

#include "script/Action.h"

namespace Actions {

// Shows or hides and enables or disables the hint button.
class SetHint : public Action {
    CORVANE_DECLARE_CLASS(Actions::SetHint);
    CORVANE_DECLARE_MSGID;

public:
    SetHint();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;

protected:
    ~SetHint() override;

private:
    bool _visible = true;
    bool _enabled = true;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::SetHint);
