/*
 * Runs the handler loop over a locked queue that other threads fill. Each pass waits for a
 * wake-up, finishes deferred messages, handles what is queued, signals waiting senders and lets
 * the handlers work. A stop request is seen only between passes, after which the handlers are
 * closed.
 */
#include "foundation/messaging/BlockingHandlerThread.h"

namespace Messaging {

CORVANE_IMPLEMENT_CLASS(Messaging::BlockingHandlerThread, "BLHT", Messaging::HandlerThreadBase);

BlockingHandlerThread::BlockingHandlerThread() = default;

BlockingHandlerThread::~BlockingHandlerThread() = default;

void BlockingHandlerThread::AddMessage(const Ptr<Message>& message) {
    _msgQueue.Enqueue(message);
}

void BlockingHandlerThread::CancelMessage(const Ptr<Message>& message) {
    _msgQueue.EraseMatchingElements(message);
}

void BlockingHandlerThread::EmitWakeupSignal() {
    _msgQueue.Signal();
}

void BlockingHandlerThread::DoWork() {
    OpenHandlers();
    SignalHandlersOpened();
    Util::Array<Ptr<Message>> messages;
    while (!ThreadStopRequested()) {
        if (_waitTimeout < 1) {
            _msgQueue.Wait();
        } else {
            _msgQueue.WaitTimeout(_waitTimeout);
        }
        bool anyHandled = FinishDeferredMessages();
        if (!_msgQueue.IsEmpty()) {
            // One locked copy per pass: senders wait only for an append.
            _msgQueue.DequeueAll(messages);
            // HandleMessages stands left of the || so that it still runs when a deferred message
            // has already set anyHandled.
            anyHandled = HandleMessages(messages) || anyHandled;
            messages.Clear();
        }
        if (anyHandled) {
            SignalMessageHandled();
        }
        DoHandlersWork();
    }
    CloseHandlers();
}

} // namespace Messaging
