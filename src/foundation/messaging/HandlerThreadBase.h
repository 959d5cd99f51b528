#pragma once

#include "foundation/messaging/Handler.h"
#include "foundation/messaging/Message.h"
#include "foundation/threading/CriticalSection.h"
#include "foundation/threading/Event.h"
#include "foundation/threading/Thread.h"
#include "foundation/util/Array.h"

namespace Messaging {

// A thread that runs a set of handlers and offers them the messages of an
// asynchronous port. The owning thread attaches and removes handlers, adds,
// cancels and waits for messages; the handlers themselves run only on this
// thread. A message goes to the first handler that takes it; later handlers
// never see it.
class HandlerThreadBase : public Threading::Thread {
    CORVANE_DECLARE_CLASS(Messaging::HandlerThreadBase);

public:
    HandlerThreadBase();

    // Appends the handler under the handler lock; the thread opens it.
    void AttachHandler(const Ptr<Handler>& handler);
    // Detaches the handler without closing it.
    void RemoveHandler(const Ptr<Handler>& handler);
    void ClearHandlers();
    int GetNumHandlers();

    // Queues the message for the thread; returns at once.
    virtual void AddMessage(const Ptr<Message>& message);
    // Removes every queued reference to the message; one the thread has taken
    // already is not affected.
    virtual void CancelMessage(const Ptr<Message>& message);
    // Blocks until the message is handled: it never returns for a message no
    // handler takes.
    virtual void WaitForMessage(const Ptr<Message>& message);
    // As WaitForMessage, but gives up after the milliseconds; true when the
    // message was handled.
    bool WaitForMessageTimeout(const Ptr<Message>& message, int timeoutMs);

    // Blocks until the thread has opened its handlers after Start.
    void WaitForHandlersOpened() { _handlersOpenedEvent.Wait(); }

protected:
    ~HandlerThreadBase() override;

    // The steps of a handler thread's loop, for the loop of a subclass.
    // Each takes the handler lock itself.
    void OpenHandlers();
    void SignalHandlersOpened() { _handlersOpenedEvent.Signal(); }
    // Marks handled every deferred message whose handler has finished it;
    // true when there was any.
    bool FinishDeferredMessages();
    // Offers each message (each message of a batch) to the handlers; true when
    // any message became handled now.
    bool HandleMessages(const Util::Array<Ptr<Message>>& messages);
    void SignalMessageHandled() { _msgHandledEvent.Signal(); }
    // Opens handlers that are not open, then calls each one's DoWork.
    void DoHandlersWork();
    // Drops the deferred messages unmarked and closes every handler.
    void CloseHandlers();

private:
    bool HandleSingleMessage(const Ptr<Message>& message);

    Threading::Event _msgHandledEvent;
    Threading::Event _handlersOpenedEvent;
    Core::CriticalSection _handlersCritSect;
    Util::Array<Ptr<Handler>> _handlers;
    // Touched only by the handler thread.
    Util::Array<Ptr<Message>> _deferredMessages;
};

} // namespace Messaging

CORVANE_REGISTER_CLASS(Messaging::HandlerThreadBase);
