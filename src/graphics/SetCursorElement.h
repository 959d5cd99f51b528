/*
 * Carries an element id and four floats to whoever executes the message; the sender fills them
 * before sending.
 */
#pragma once

#include "foundation/messaging/Message.h"
#include "foundation/math/float4.h"

namespace Graphics {

// Names the UI element that serves as the mouse cursor.
class SetCursorElement : public Messaging::Message {
    CORVANE_DECLARE_CLASS(Graphics::SetCursorElement);
    CORVANE_DECLARE_MSGID;

public:
    void SetElementId(uint32_t id) { _elementId = id; }
    uint32_t GetElementId() const { return _elementId; }
    void SetCursorParams(const Math::float4& params) { _cursorParams = params; }
    // The reference points into the message, so it must not outlive it; unset parameters read as
    // four zeros.
    const Math::float4& GetCursorParams() const { return _cursorParams; }

private:
    uint32_t _elementId = 0;
    Math::float4 _cursorParams{0.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace Graphics

CORVANE_REGISTER_CLASS(Graphics::SetCursorElement);
