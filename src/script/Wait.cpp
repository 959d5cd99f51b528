/*
 * Script action that notes the game time at its first Update and returns true until _time seconds
 * have passed.
 */
#include "script/Wait.h"

#include "foundation/core/RttiMacros.h"
#include "game/GameTimeSource.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::Wait, "AWAT", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::Wait);

namespace {

double WaitGameTime() {
    return GameTimeSource::HasInstance() ? GameTimeSource::Instance()->GetTime() : 0.0;
}

} // namespace

Wait::Wait() = default;

Wait::~Wait() = default;

void Wait::ParseArgs(const Util::CommandLineArgs& args) {
    if (args.HasArg("time")) {
        _time = args.GetString("time", "0.0").AsFloat();
    }
}

bool Wait::Update() {
    if (_state == 0) {
        _startTime = WaitGameTime();
        _state = 1;
    }
    if (_time <= WaitGameTime() - _startTime) {
        // Going back to state 0 lets the same action wait its full time again when the sequence is
        // repeated.
        _state = 0;
        return false;
    }
    return true;
}

} // namespace Actions
