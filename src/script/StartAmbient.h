#pragma once

#include "script/Action.h"

namespace Actions {

// Has the sound manager play the ambient sound named by "sound" (no extension); done
// in the frame it runs.
class StartAmbient : public Action {
    CORVANE_DECLARE_CLASS(Actions::StartAmbient);
    CORVANE_DECLARE_MSGID;

public:
    StartAmbient();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;
    const Util::String& GetSound() const { return _sound; }

protected:
    ~StartAmbient() override;

private:
    Util::String _sound;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::StartAmbient);
