#pragma once

#include "foundation/interface/InterfaceBase.h"

#include <atomic>

namespace Messaging {
class BatchMessage;
}

namespace Audio {

// The port to the "AudioInterface Thread", where the audio handler turns audio
// messages into sound server calls. The sound manager fills one batch per frame
// and flushes it; the options screen sends its volume messages directly, which
// overtakes what the batch holds. Opened, fed and closed by the main thread.
class Win32AudioInterface : public Interface::InterfaceBase {
    CORVANE_DECLARE_CLASS(Audio::Win32AudioInterface);

public:
    static constexpr int kWaitTimeoutMs = static_cast<int>(0.1 * 1000);

    Win32AudioInterface();

    // The process's audio interface, or null. Senders without a reference of
    // their own check IsOpen before they send.
    static Win32AudioInterface* Instance() { return _instance.load(std::memory_order_acquire); }
    static bool HasInstance() { return Instance() != nullptr; }

    // Starts the audio thread and returns once its handler has opened the
    // sound server there (or failed to: the game then runs silent).
    void Open() override;
    // Returns once the audio thread has closed the sound server and ended;
    // messages still queued are dropped.
    void Close() override;

    // Adds the message to the frame's batch; nothing is sent yet. Dropped while
    // the interface is closed.
    void SendBatched(const Ptr<Messaging::Message>& message);
    // Sends the batch, also an empty one, and starts a new one. Does nothing
    // while the interface is closed.
    void FlushBatch();
    // The batch being filled (what the next FlushBatch sends); null while closed.
    const Ptr<Messaging::BatchMessage>& GetBatch() const { return _batch; }

protected:
    ~Win32AudioInterface() override;

private:
    static std::atomic<Win32AudioInterface*> _instance;

    Ptr<Messaging::BatchMessage> _batch;
};

} // namespace Audio

CORVANE_REGISTER_CLASS(Audio::Win32AudioInterface);
