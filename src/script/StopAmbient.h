#pragma once

#include "script/Action.h"

namespace Actions {

// Has the sound manager stop the ambient sound; done in the frame it runs.
class StopAmbient : public Action {
    CORVANE_DECLARE_CLASS(Actions::StopAmbient);
    CORVANE_DECLARE_MSGID;

public:
    StopAmbient();

    bool Update() override;

protected:
    ~StopAmbient() override;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::StopAmbient);
