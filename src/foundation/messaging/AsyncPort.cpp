/*
 * Hands each call on to the handler thread, which holds the handler list and takes the messages;
 * the port itself keeps only that thread and the open flag. The thread must be set before handlers
 * are attached or messages sent, since those calls go straight to it.
 */
#include "foundation/messaging/AsyncPort.h"

#include "foundation/core/Debug.h"

namespace Messaging {

CORVANE_IMPLEMENT_CLASS(Messaging::AsyncPort, "ASPT", Core::RefCounted);

AsyncPort::AsyncPort() = default;

AsyncPort::~AsyncPort() {
    if (_isOpen) {
        Close();
    }
}

void AsyncPort::AttachHandler(const Ptr<Handler>& handler) {
    _thread->AttachHandler(handler);
}

void AsyncPort::RemoveHandler(const Ptr<Handler>& handler) {
    _thread->RemoveHandler(handler);
}

void AsyncPort::Open() {
    CORVANE_ASSERT_MSG(_thread.IsValid(), "AsyncPort::Open(): no handler thread set");
    _thread->Start();
    _thread->WaitForHandlersOpened();
    _isOpen = true;
}

void AsyncPort::Close() {
    if (!_thread.IsValid()) {
        _isOpen = false;
        return;
    }
    // Stop comes first: the thread's loop closes the handlers as it ends, so clearing the list
    // earlier would drop them without a Close.
    _thread->Stop();
    _thread->ClearHandlers();
    _isOpen = false;
}

void AsyncPort::Send(const Ptr<Message>& message) {
    _thread->AddMessage(message);
}

void AsyncPort::SendWait(const Ptr<Message>& message) {
    Send(message);
    Wait(message);
}

void AsyncPort::Cancel(const Ptr<Message>& message) {
    _thread->CancelMessage(message);
}

void AsyncPort::Wait(const Ptr<Message>& message) {
    if (message->Handled()) {
        return;
    }
    _thread->WaitForMessage(message);
}

bool AsyncPort::WaitTimeout(const Ptr<Message>& message, int timeoutMs) {
    if (message->Handled()) {
        return true;
    }
    return _thread->WaitForMessageTimeout(message, timeoutMs);
}

} // namespace Messaging
