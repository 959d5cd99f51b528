#pragma once

#include "foundation/messaging/Message.h"

#include <cstdint>

namespace CoreUI {

// Registered only; nobody sends it.
class GuiLoaded : public Messaging::Message {
    CORVANE_DECLARE_CLASS(CoreUI::GuiLoaded);
    CORVANE_DECLARE_MSGID;
};

} // namespace CoreUI

CORVANE_REGISTER_CLASS(CoreUI::GuiLoaded);
