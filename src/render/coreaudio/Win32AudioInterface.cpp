/*
 * Is the sending side of audio: it sets up a thread with the audio handler and gathers messages
 * into a batch. SendBatched only collects; nothing collected reaches the handler until FlushBatch
 * sends the batch as one message. While the interface is closed, both calls return without effect.
 */
#include "render/coreaudio/Win32AudioInterface.h"

#include "foundation/messaging/BatchMessage.h"
#include "foundation/messaging/BlockingHandlerThread.h"
#include "render/coreaudio/Win32AudioHandler.h"

namespace Audio {

CORVANE_IMPLEMENT_CLASS(Audio::Win32AudioInterface, "WUDI", Interface::InterfaceBase);

std::atomic<Win32AudioInterface*> Win32AudioInterface::_instance{nullptr};

Win32AudioInterface::Win32AudioInterface() {
    _instance.store(this, std::memory_order_release);
}

// The port's own destructor stops the thread when it still runs.
Win32AudioInterface::~Win32AudioInterface() {
    Win32AudioInterface* self = this;
    // Clears the pointer only if it still names this object, so a newer instance stays registered.
    // The exchange writes to its first argument on failure, hence the local copy.
    _instance.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

void Win32AudioInterface::Open() {
    Ptr<Messaging::BlockingHandlerThread> thread = Messaging::BlockingHandlerThread::Create();
    thread->SetName("AudioInterface Thread");
    // The sound server's fades need a frame even while nothing arrives.
    thread->SetWaitTimeout(kWaitTimeoutMs);
    // The name, timeout and handler are all set before the base class opens with this thread.
    thread->AttachHandler(Win32AudioHandler::Create());
    SetHandlerThread(thread.Cast<Messaging::HandlerThreadBase>());
    _batch = Messaging::BatchMessage::Create();
    Interface::InterfaceBase::Open();
}

void Win32AudioInterface::Close() {
    if (IsOpen()) {
        Interface::InterfaceBase::Close();
    }
    _batch = nullptr;
}

void Win32AudioInterface::SendBatched(const Ptr<Messaging::Message>& message) {
    if (!IsOpen() || !_batch.IsValid()) {
        return;
    }
    _batch->AddMessage(message);
}

void Win32AudioInterface::FlushBatch() {
    if (!IsOpen() || !_batch.IsValid()) {
        return;
    }
    Send(_batch.Cast<Messaging::Message>());
    // Starts a fresh batch, so that later messages are not added to one already sent.
    _batch = Messaging::BatchMessage::Create();
}

} // namespace Audio
