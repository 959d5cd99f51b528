/*
 * Message that carries a batch of element render records together with a thread id; the sender
 * fills in both and the handler reads them back.
 */
#pragma once

#include "foundation/messaging/Message.h"
#include "foundation/util/Array.h"
#include "ui/UIElementRenderData.h"

#include <cstdint>

namespace CoreUI {

// Changed records of elements the graphics side knows, applied in array order.
class UpdateUIElement : public Messaging::Message {
    CORVANE_DECLARE_CLASS(CoreUI::UpdateUIElement);
    CORVANE_DECLARE_MSGID;

public:
    void SetThreadId(uint32_t value) { _threadId = value; }
    uint32_t GetThreadId() const { return _threadId; }
    void SetElements(const Util::Array<UIElementRenderData>& value) { _elements = value; }
    const Util::Array<UIElementRenderData>& GetElements() const { return _elements; }
    // Mutable access lets a sender build the records inside the message instead of copying a
    // finished array in.
    Util::Array<UIElementRenderData>& GetElements() { return _elements; }

private:
    uint32_t _threadId = 0;
    Util::Array<UIElementRenderData> _elements;
};

} // namespace CoreUI

CORVANE_REGISTER_CLASS(CoreUI::UpdateUIElement);
