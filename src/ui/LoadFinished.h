#pragma once

#include "foundation/messaging/Message.h"

#include <cstdint>

namespace CoreUI {

// Kept by the draw list, one at a time; signalled like the other completion
// messages once the level is ready and `ready` is set.
class LoadFinished : public Messaging::Message {
    CORVANE_DECLARE_CLASS(CoreUI::LoadFinished);
    CORVANE_DECLARE_MSGID;

public:
    void SetFinished(bool value) { _finished = value; }
    bool GetFinished() const { return _finished; }
    void SetReady(bool value) { _ready = value; }
    bool GetReady() const { return _ready; }

private:
    bool _finished = false;
    bool _ready = false;
};

} // namespace CoreUI

CORVANE_REGISTER_CLASS(CoreUI::LoadFinished);
