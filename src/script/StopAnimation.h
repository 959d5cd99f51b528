#pragma once

#include "script/ActionEntFromArg.h"

namespace Actions {

// Asks its entity's graphics property to stop, ending its fades where they
// stand with "stopblend", and waits until the request is done.
class StopAnimation : public ActionEntFromArg {
    CORVANE_DECLARE_CLASS(Actions::StopAnimation);
    CORVANE_DECLARE_MSGID;

public:
    StopAnimation();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;

protected:
    ~StopAnimation() override;

private:
    bool _stopBlend = false;
    bool _started = false;
    Util::Guid _key;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::StopAnimation);
