#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/interface/InterfaceHandlerBase.h"

namespace IO {
class IoServer;
}

class DirectSoundServer;

namespace Audio {

// The audio thread's one handler: it owns the thread's IO server and sound
// server, maps each audio message onto a sound server call and runs a sound
// server frame every pass. Without an open sound server it takes every message
// and drops it, so the game runs silent. Lives on the audio thread only.
class Win32AudioHandler : public Interface::InterfaceHandlerBase {
    CORVANE_DECLARE_CLASS(Audio::Win32AudioHandler);

public:
    Win32AudioHandler();

    void Open() override;
    void Close() override;
    // False only for a message outside the audio family while the server is open.
    bool HandleMessage(const Ptr<Messaging::Message>& message) override;
    void DoWork() override;

    const Ptr<DirectSoundServer>& GetSoundServer() const { return _soundServer; }

protected:
    ~Win32AudioHandler() override;

private:
    Ptr<DirectSoundServer> _soundServer;
    Ptr<IO::IoServer> _ioServer;
};

} // namespace Audio

CORVANE_REGISTER_CLASS(Audio::Win32AudioHandler);
