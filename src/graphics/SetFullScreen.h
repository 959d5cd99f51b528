#pragma once

#include "foundation/messaging/Message.h"

namespace Graphics {

// Switches between full screen and a window; nothing happens when the wanted state is in force.
class SetFullScreen : public Messaging::Message {
    CORVANE_DECLARE_CLASS(Graphics::SetFullScreen);
    CORVANE_DECLARE_MSGID;

public:
    void SetFullscreen(bool fullscreen) { _fullscreen = fullscreen; }
    bool GetFullscreen() const { return _fullscreen; }

private:
    bool _fullscreen = false;
};

} // namespace Graphics

CORVANE_REGISTER_CLASS(Graphics::SetFullScreen);
