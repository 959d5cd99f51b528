/*
 * Keeps the handler list and offers it the messages that a subclass takes from its queue. The
 * subclass loop opens the handlers, then on each pass finishes deferred messages, handles new ones
 * and calls DoWork, and closes the handlers at the end. A message is marked handled before the
 * event is signalled, so a woken sender finds the mark. The handler lock is held while handlers
 * run, so attaching or removing from another thread waits until that step is over.
 */
#include "foundation/messaging/HandlerThreadBase.h"

#include "foundation/core/Debug.h"
#include "foundation/messaging/BatchMessage.h"

#include <chrono>

namespace Messaging {

CORVANE_IMPLEMENT_CLASS(Messaging::HandlerThreadBase, "HTBS", Threading::Thread);

HandlerThreadBase::HandlerThreadBase() = default;

HandlerThreadBase::~HandlerThreadBase() = default;

void HandlerThreadBase::AttachHandler(const Ptr<Handler>& handler) {
    _handlersCritSect.Enter();
    _handlers.Append(handler);
    _handlersCritSect.Leave();
}

void HandlerThreadBase::RemoveHandler(const Ptr<Handler>& handler) {
    _handlersCritSect.Enter();
    const int index = _handlers.FindIndex(handler);
    if (index != -1) {
        _handlers.EraseIndex(index);
    }
    _handlersCritSect.Leave();
}

void HandlerThreadBase::ClearHandlers() {
    _handlersCritSect.Enter();
    _handlers.Clear();
    _handlersCritSect.Leave();
}

int HandlerThreadBase::GetNumHandlers() {
    _handlersCritSect.Enter();
    const int count = _handlers.Size();
    _handlersCritSect.Leave();
    return count;
}

void HandlerThreadBase::AddMessage(const Ptr<Message>&) {}

void HandlerThreadBase::CancelMessage(const Ptr<Message>&) {}

void HandlerThreadBase::WaitForMessage(const Ptr<Message>& message) {
    // The event is auto-reset and signalled after every pass that handled
    // anything, so a signal meant for another message just loops once more.
    while (!message->Handled()) {
        _msgHandledEvent.Wait();
    }
}

bool HandlerThreadBase::WaitForMessageTimeout(const Ptr<Message>& message, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    // Fixing the deadline once keeps signals for other messages from extending the wait: with 100
    // ms asked and such a signal after 30, the next wait gets about 70.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!message->Handled()) {
        const auto leftMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // The cast cuts off fractions, so less than one millisecond left already counts as
        // expired; the mark is then read one last time.
        if (leftMs <= 0) {
            return message->Handled();
        }
        _msgHandledEvent.WaitTimeout(static_cast<int>(leftMs));
    }
    return true;
}

void HandlerThreadBase::OpenHandlers() {
    _handlersCritSect.Enter();
    for (int i = 0; i < _handlers.Size(); i++) {
        _handlers[i]->Open();
    }
    _handlersCritSect.Leave();
}

bool HandlerThreadBase::FinishDeferredMessages() {
    bool anyFinished = false;
    // Walks backwards because erasing shifts later entries: with 0 and 2 finished out of three, 2
    // goes first and 0 keeps its index.
    for (int i = _deferredMessages.Size() - 1; i >= 0; i--) {
        if (_deferredMessages[i]->DeferredHandled()) {
            // Holds a reference, as the list may have had the last one and the message is still to
            // be marked.
            Ptr<Message> message = _deferredMessages[i];
            _deferredMessages.EraseIndex(i);
            message->SetHandled();
            anyFinished = true;
        }
    }
    return anyFinished;
}

bool HandlerThreadBase::HandleMessages(const Util::Array<Ptr<Message>>& messages) {
    bool anyHandled = false;
    _handlersCritSect.Enter();
    for (int i = 0; i < messages.Size(); i++) {
        const Ptr<Message>& message = messages[i];
        // Only one level is unpacked: a batch inside a batch goes to the handlers like an ordinary
        // message.
        if (message->CheckId(BatchMessage::MessageId)) {
            const Util::Array<Ptr<Message>>& batch = static_cast<BatchMessage*>(message.Get())->GetMessages();
            for (int j = 0; j < batch.Size(); j++) {
                anyHandled = HandleSingleMessage(batch[j]) || anyHandled;
            }
            message->SetHandled();
            anyHandled = true;
        } else {
            anyHandled = HandleSingleMessage(message) || anyHandled;
        }
    }
    _handlersCritSect.Leave();
    return anyHandled;
}

bool HandlerThreadBase::HandleSingleMessage(const Ptr<Message>& message) {
    bool taken = false;
    for (int i = 0; i < _handlers.Size() && !taken; i++) {
        if (!_handlers[i]->IsOpen()) {
            _handlers[i]->Open();
        }
        taken = _handlers[i]->HandleMessage(message);
    }
    if (!taken) {
        return false;
    }
    // The flag is read right after the handler returns, so a handler that defers must set it
    // before returning true.
    if (!message->IsDeferred()) {
        message->SetHandled();
        return true;
    }
    // Its handler finishes it later and sets the deferred-handled mark.
    _deferredMessages.Append(message);
    // Not handled yet, so it calls for no signal now; FinishDeferredMessages reports it on a later
    // pass.
    return false;
}

void HandlerThreadBase::DoHandlersWork() {
    _handlersCritSect.Enter();
    for (int i = 0; i < _handlers.Size(); i++) {
        if (!_handlers[i]->IsOpen()) {
            _handlers[i]->Open();
        }
        _handlers[i]->DoWork();
    }
    _handlersCritSect.Leave();
}

void HandlerThreadBase::CloseHandlers() {
    _deferredMessages.Clear();
    _handlersCritSect.Enter();
    for (int i = 0; i < _handlers.Size(); i++) {
        _handlers[i]->Close();
    }
    _handlersCritSect.Leave();
}

} // namespace Messaging
