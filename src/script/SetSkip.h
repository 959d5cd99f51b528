#pragma once

#include "script/Action.h"

namespace Actions {

// Shows or hides and enables or disables the skip button. No screen acts on
// the message yet.
class SetSkip : public Action {
    CORVANE_DECLARE_CLASS(Actions::SetSkip);
    CORVANE_DECLARE_MSGID;

public:
    SetSkip();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;

protected:
    ~SetSkip() override;

private:
    bool _visible = false;
    bool _enabled = false;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::SetSkip);
