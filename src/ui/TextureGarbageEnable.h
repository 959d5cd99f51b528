/*
 * Carries one on/off flag from the sender to the receiver.
 */
#pragma once

#include "foundation/messaging/Message.h"

#include <cstdint>

namespace CoreUI {

// Registered only; nobody sends it.
class TextureGarbageEnable : public Messaging::Message {
    CORVANE_DECLARE_CLASS(CoreUI::TextureGarbageEnable);
    CORVANE_DECLARE_MSGID;

public:
    void SetEnable(bool value) { _enable = value; }
    bool GetEnable() const { return _enable; }

private:
    // Starts false, so a message left unset reads as off.
    bool _enable = false;
};

} // namespace CoreUI

CORVANE_REGISTER_CLASS(CoreUI::TextureGarbageEnable);
