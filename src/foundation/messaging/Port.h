#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/messaging/Handler.h"
#include "foundation/messaging/Id.h"
#include "foundation/util/Array.h"

namespace Messaging {

class Message;

// Something that accepts a declared set of message ids and can pass a message
// on to its handlers. A port belongs to the thread that created it and takes
// no locks.
class Port : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Messaging::Port);

public:
    Port();

    // A subclass registers the ids it accepts here, then calls the base.
    // Callers run it before attaching the port: a dispatcher reads the ids once.
    virtual void SetupAcceptedMessages();
    // Adds the id unless it is there already.
    void RegisterMessage(const Id& id);
    bool AcceptsMessage(const Id& id) const;
    const Util::Array<const Id*>& GetAcceptedMessages() const { return _acceptedMessages; }

    // Appends the handler, then opens it.
    void AttachHandler(const Ptr<Handler>& handler);
    // Closes and detaches the handler, which must be attached.
    void RemoveHandler(const Ptr<Handler>& handler);
    // Closes every open handler in list order, then detaches them all.
    void RemoveAllHandlers();
    const Util::Array<Ptr<Handler>>& GetHandlers() const { return _handlers; }

    // Offers the message to every handler, even after one has handled it; a
    // handler returning true marks the message handled.
    virtual void Send(const Ptr<Message>& message);
    // Overridden by ports that act on messages themselves.
    virtual void HandleMessage(const Ptr<Message>& message);

protected:
    ~Port() override;

private:
    Util::Array<Ptr<Handler>> _handlers;
    Util::Array<const Id*> _acceptedMessages;
};

} // namespace Messaging

CORVANE_REGISTER_CLASS(Messaging::Port);
