#pragma once

#include "foundation/util/Guid.h"
#include "script/Action.h"

namespace Actions {

// Switches the character entity named by "character" to the video "video",
// cross-fading with "faded". Finished without running it switches at once.
// A character that is not loaded is fatal.
class StartCharacterVideo : public Action {
    CORVANE_DECLARE_CLASS(Actions::StartCharacterVideo);
    CORVANE_DECLARE_MSGID;

public:
    StartCharacterVideo();

    void Finish() override;
    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;

protected:
    ~StartCharacterVideo() override;

private:
    void Send(bool faded);
    
    Util::Guid _character;
    Util::String _video;
    bool _returnToIdle = true;
    bool _faded = false;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::StartCharacterVideo);
