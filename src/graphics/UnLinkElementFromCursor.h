#pragma once

#include "foundation/messaging/Message.h"

namespace Graphics {

// Ends the link of an element to the mouse.
class UnLinkElementFromCursor : public Messaging::Message {
    CORVANE_DECLARE_CLASS(Graphics::UnLinkElementFromCursor);
    CORVANE_DECLARE_MSGID;

public:
    void SetElementId(uint32_t id) { _elementId = id; }
    uint32_t GetElementId() const { return _elementId; }

private:
    uint32_t _elementId = 0;
};

} // namespace Graphics

CORVANE_REGISTER_CLASS(Graphics::UnLinkElementFromCursor);
