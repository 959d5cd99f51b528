/*
 * Carries a screen name from a sender to whichever ports accept this message id; the sender fills
 * the public field before sending.
 */
#pragma once

#include "foundation/messaging/Message.h"
#include "foundation/util/String.h"

namespace BaseGameFeature {

// Names a screen to switch to.
class SwitchScreen : public Messaging::Message {
    CORVANE_DECLARE_CLASS(BaseGameFeature::SwitchScreen);
    CORVANE_DECLARE_MSGID;

public:
    SwitchScreen();

    Util::String screen;

protected:
    ~SwitchScreen() override;
};

} // namespace BaseGameFeature

CORVANE_REGISTER_CLASS(BaseGameFeature::SwitchScreen);
