#pragma once

#include "foundation/messaging/Message.h"

#include <cstdint>

namespace CoreUI {

// Posted on the UI manager's event dispatcher when the player picks up an item; the
// sound manager plays its sound on it. Not a graphics message.
class ItemTaken : public Messaging::Message {
    CORVANE_DECLARE_CLASS(CoreUI::ItemTaken);
    CORVANE_DECLARE_MSGID;
};

} // namespace CoreUI

CORVANE_REGISTER_CLASS(CoreUI::ItemTaken);
