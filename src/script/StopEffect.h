#pragma once

#include "script/Action.h"

namespace Actions {

// Has the sound manager stop the sound effect; done in the frame it runs.
class StopEffect : public Action {
    CORVANE_DECLARE_CLASS(Actions::StopEffect);
    CORVANE_DECLARE_MSGID;

public:
    StopEffect();

    bool Update() override;

protected:
    ~StopEffect() override;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::StopEffect);
