#pragma once

#include "script/Action.h"

namespace Actions {

// Holds its sequence for "time" seconds of game time, counted from its first
// Update; a paused game clock stretches the wait.
class Wait : public Action {
    CORVANE_DECLARE_CLASS(Actions::Wait);
    CORVANE_DECLARE_MSGID;

public:
    Wait();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;
    float GetTime() const { return _time; }

protected:
    ~Wait() override;

private:
    float _time = 0.0f;
    int32_t _state = 0;
    double _startTime = 0.0;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::Wait);
