#pragma once

#include "foundation/messaging/Message.h"

#include <cstdint>

namespace CoreUI {

// Removes every record owned by the thread of that id.
class FlushAllUIElements : public Messaging::Message {
    CORVANE_DECLARE_CLASS(CoreUI::FlushAllUIElements);
    CORVANE_DECLARE_MSGID;

public:
    void SetOwnerId(uint32_t value) { _ownerId = value; }
    uint32_t GetOwnerId() const { return _ownerId; }

private:
    uint32_t _ownerId = 0;
};

} // namespace CoreUI

CORVANE_REGISTER_CLASS(CoreUI::FlushAllUIElements);
