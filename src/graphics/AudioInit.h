#pragma once

#include "foundation/messaging/Message.h"
#include "platform/gfx/WindowTypes.h"

namespace Graphics {

// Asks for the main window, which the sound device needs. Sent from the audio
// thread while the main thread waits for the audio interface to open.
class AudioInit : public Messaging::Message {
    CORVANE_DECLARE_CLASS(Graphics::AudioInit);
    CORVANE_DECLARE_MSGID;

public:
    void SetWindowHandle(Platform::Gfx::WindowHandle window) { _windowHandle = window; }
    Platform::Gfx::WindowHandle GetWindowHandle() const { return _windowHandle; }

private:
    Platform::Gfx::WindowHandle _windowHandle = nullptr;
};

} // namespace Graphics

CORVANE_REGISTER_CLASS(Graphics::AudioInit);
