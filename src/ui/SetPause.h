/*
 * Carries one pause flag from the sender to the receiver.
 */
#pragma once

#include "foundation/messaging/Message.h"

#include <cstdint>

namespace CoreUI {

// Switches the UI renderer's pause state.
class SetPause : public Messaging::Message {
    CORVANE_DECLARE_CLASS(CoreUI::SetPause);
    CORVANE_DECLARE_MSGID;

public:
    void SetPauseFlag(bool value) { _pause = value; }
    bool GetPauseFlag() const { return _pause; }

private:
    // Starts true, so a message left unset asks for a pause.
    bool _pause = true;
};

} // namespace CoreUI

CORVANE_REGISTER_CLASS(CoreUI::SetPause);
