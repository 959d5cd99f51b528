#pragma once

#include "script/Action.h"

namespace Actions {

// Pauses, or with "continue" resumes, the sound of "type": "music",
// "ambient" or, for any other word, the sound effect.
class PauseSound : public Action {
    CORVANE_DECLARE_CLASS(Actions::PauseSound);
    CORVANE_DECLARE_MSGID;

public:
    PauseSound();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;

protected:
    ~PauseSound() override;

private:
    bool _continue = false;
    Util::String _type{"effect"};
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::PauseSound);
