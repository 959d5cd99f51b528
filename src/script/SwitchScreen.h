#pragma once

#include "script/ActionEntFromArg.h"

namespace Actions {

// Switches to the level or screen named by "target" at the end of the frame.
class SwitchScreen : public ActionEntFromArg {
    CORVANE_DECLARE_CLASS(Actions::SwitchScreen);
    CORVANE_DECLARE_MSGID;

public:
    SwitchScreen();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;
    const Util::String& GetTarget() const { return _target; }

protected:
    ~SwitchScreen() override;

private:
    Util::String _target;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::SwitchScreen);
