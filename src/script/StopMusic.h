#pragma once

#include "script/Action.h"

namespace Actions {

// Has the sound manager stop the music; done in the frame it runs.
class StopMusic : public Action {
    CORVANE_DECLARE_CLASS(Actions::StopMusic);
    CORVANE_DECLARE_MSGID;

public:
    StopMusic();

    bool Update() override;

protected:
    ~StopMusic() override;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::StopMusic);
