#pragma once

#include "foundation/messaging/Message.h"
#include "foundation/util/Array.h"
#include "render/TextElement.h"

#include <cstdint>

namespace Debug {

// A frame's debug texts, in drawing order, and the thread that collected
// them. No handler executes it: the texts reach no screen.
class RenderDebugText : public Messaging::Message {
    CORVANE_DECLARE_CLASS(Debug::RenderDebugText);
    CORVANE_DECLARE_MSGID;

public:
    void SetThreadId(uint32_t threadId) { _threadId = threadId; }
    uint32_t GetThreadId() const { return _threadId; }
    void SetTextElements(const Util::Array<CoreGraphics::TextElement>& elements) { _textElements = elements; }
    const Util::Array<CoreGraphics::TextElement>& GetTextElements() const { return _textElements; }

private:
    uint32_t _threadId = 0;
    Util::Array<CoreGraphics::TextElement> _textElements{0, 8};
};

} // namespace Debug

CORVANE_REGISTER_CLASS(Debug::RenderDebugText);
