#pragma once

#include "foundation/messaging/Message.h"
#include "graphics/DisplayMode.h"

namespace Graphics {

// Asks for the display mode in force; the answer is in the message when SendWait returns.
class GetCurrentDisplayMode : public Messaging::Message {
    CORVANE_DECLARE_CLASS(Graphics::GetCurrentDisplayMode);
    CORVANE_DECLARE_MSGID;

public:
    void SetDisplayMode(const CoreGraphics::DisplayMode& mode) { _displayMode = mode; }
    const CoreGraphics::DisplayMode& GetDisplayMode() const { return _displayMode; }

private:
    CoreGraphics::DisplayMode _displayMode;
};

} // namespace Graphics

CORVANE_REGISTER_CLASS(Graphics::GetCurrentDisplayMode);
