#pragma once

#include "foundation/messaging/Message.h"

#include <cstdint>

namespace BaseGameFeature {

// Switches an entity's ambience bubble; the value starts at 0.
class EnableAmbienceBubble : public Messaging::Message {
    CORVANE_DECLARE_CLASS(BaseGameFeature::EnableAmbienceBubble);
    CORVANE_DECLARE_MSGID;

public:
    EnableAmbienceBubble();

    int32_t value = 0;

protected:
    ~EnableAmbienceBubble() override;
};

} // namespace BaseGameFeature

CORVANE_REGISTER_CLASS(BaseGameFeature::EnableAmbienceBubble);
