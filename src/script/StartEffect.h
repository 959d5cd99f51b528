#pragma once

#include "script/Action.h"

namespace Actions {

// Has the sound manager play the sound effect named by "sound" (no extension); done
// in the frame it runs.
class StartEffect : public Action {
    CORVANE_DECLARE_CLASS(Actions::StartEffect);
    CORVANE_DECLARE_MSGID;

public:
    StartEffect();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;
    const Util::String& GetSound() const { return _sound; }

protected:
    ~StartEffect() override;

private:
    Util::String _sound;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::StartEffect);
