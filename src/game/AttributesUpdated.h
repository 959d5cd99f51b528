#pragma once

#include "foundation/messaging/Message.h"

namespace BaseGameFeature {

// Tells an entity that its attributes changed.
class AttributesUpdated : public Messaging::Message {
    CORVANE_DECLARE_CLASS(BaseGameFeature::AttributesUpdated);
    CORVANE_DECLARE_MSGID;

public:
    AttributesUpdated();

protected:
    ~AttributesUpdated() override;
};

} // namespace BaseGameFeature

CORVANE_REGISTER_CLASS(BaseGameFeature::AttributesUpdated);
