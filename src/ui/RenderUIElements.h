#pragma once

#include "foundation/messaging/Message.h"
#include "foundation/util/Array.h"
#include "ui/UIElementRenderData.h"

#include <cstdint>

namespace CoreUI {

// Every record the proxy knows, sent once per frame; the draw list adds those
// whose element it does not know yet. The records are copies.
class RenderUIElements : public Messaging::Message {
    CORVANE_DECLARE_CLASS(CoreUI::RenderUIElements);
    CORVANE_DECLARE_MSGID;

public:
    void SetThreadId(uint32_t value) { _threadId = value; }
    uint32_t GetThreadId() const { return _threadId; }
    void SetElements(const Util::Array<UIElementRenderData>& value) { _elements = value; }
    const Util::Array<UIElementRenderData>& GetElements() const { return _elements; }
    Util::Array<UIElementRenderData>& GetElements() { return _elements; }

private:
    uint32_t _threadId = 0;
    Util::Array<UIElementRenderData> _elements;
};

} // namespace CoreUI

CORVANE_REGISTER_CLASS(CoreUI::RenderUIElements);
