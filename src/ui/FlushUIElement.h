#pragma once

#include "foundation/messaging/Message.h"
#include "ui/UIElementRenderData.h"

#include <cstdint>

namespace CoreUI {

// Takes one element's record off the screen; the record is a copy.
class FlushUIElement : public Messaging::Message {
    CORVANE_DECLARE_CLASS(CoreUI::FlushUIElement);
    CORVANE_DECLARE_MSGID;

public:
    void SetThreadId(uint32_t value) { _threadId = value; }
    uint32_t GetThreadId() const { return _threadId; }
    void SetElement(const UIElementRenderData& value) { _element = value; }
    const UIElementRenderData& GetElement() const { return _element; }

private:
    uint32_t _threadId = 0;
    UIElementRenderData _element;
};

} // namespace CoreUI

CORVANE_REGISTER_CLASS(CoreUI::FlushUIElement);
