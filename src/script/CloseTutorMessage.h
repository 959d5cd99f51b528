/*
 * Declares an action that adds neither fields nor argument parsing to Action: all it supplies is
 * its own Update.
 */
#pragma once

#include "script/Action.h"

namespace Actions {

// Closes the tutorial message window.
class CloseTutorMessage : public Action {
    CORVANE_DECLARE_CLASS(Actions::CloseTutorMessage);
    CORVANE_DECLARE_MSGID;

public:
    CloseTutorMessage();

    bool Update() override;

protected:
    ~CloseTutorMessage() override;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::CloseTutorMessage);
