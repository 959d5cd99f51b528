#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/messaging/HandlerThreadBase.h"

namespace Messaging {

// The owning thread's side of a handler thread: messages sent through it are
// handled on that thread, and the sender may poll them, wait for them or
// withdraw them while they are still queued. Wait and SendWait never return
// for a message that no handler takes. Used by one owning thread.
class AsyncPort : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Messaging::AsyncPort);

public:
    AsyncPort();

    // Set before Open.
    void SetHandlerThread(const Ptr<HandlerThreadBase>& thread) { _thread = thread; }
    const Ptr<HandlerThreadBase>& GetHandlerThread() const { return _thread; }

    virtual void AttachHandler(const Ptr<Handler>& handler);
    virtual void RemoveHandler(const Ptr<Handler>& handler);
    // Starts the thread and returns once it has opened every handler.
    virtual void Open();
    // Stops the thread (its loop closes the handlers) and detaches them all.
    virtual void Close();
    bool IsOpen() const { return _isOpen; }

    // Queues the message; returns at once.
    void Send(const Ptr<Message>& message);
    void SendWait(const Ptr<Message>& message);
    bool Peek(const Ptr<Message>& message) const { return message->Handled(); }
    // Withdraws the message while it is still queued.
    void Cancel(const Ptr<Message>& message);
    void Wait(const Ptr<Message>& message);
    // As Wait, for at most the milliseconds; true when the message is handled.
    bool WaitTimeout(const Ptr<Message>& message, int timeoutMs);

protected:
    // Closes first when open.
    ~AsyncPort() override;

private:
    Ptr<HandlerThreadBase> _thread;
    bool _isOpen = false;
};

} // namespace Messaging

CORVANE_REGISTER_CLASS(Messaging::AsyncPort);
