#pragma once

#include "script/Action.h"

namespace Actions {

// Mutes ("state" true) or unmutes the player's input: with "global" the 2D
// mouse input and the UI input, else the running mini-games' input.
class InputMute : public Action {
    CORVANE_DECLARE_CLASS(Actions::InputMute);
    CORVANE_DECLARE_MSGID;

public:
    InputMute();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;

protected:
    ~InputMute() override;

private:
    bool _state = false;
    bool _global = false;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::InputMute);
