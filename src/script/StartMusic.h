#pragma once

#include "script/Action.h"

namespace Actions {

// Has the sound manager play the music named by "sound" (no extension); done
// in the frame it runs.
class StartMusic : public Action {
    CORVANE_DECLARE_CLASS(Actions::StartMusic);
    CORVANE_DECLARE_MSGID;

public:
    StartMusic();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;
    const Util::String& GetSound() const { return _sound; }

protected:
    ~StartMusic() override;

private:
    Util::String _sound;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::StartMusic);
