#pragma once

#include "foundation/core/RefCounted.h"

namespace Messaging {

class Message;

// Something that acts on messages: attached to a port, which offers it every
// message it sends, or to a handler thread, which offers it the messages of an
// asynchronous port and calls DoWork once per pass of its loop.
class Handler : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Messaging::Handler);

public:
    Handler() = default;

    virtual void Open() { _isOpen = true; }
    virtual void Close() { _isOpen = false; }
    bool IsOpen() const { return _isOpen; }
    // True when the handler has dealt with the message.
    virtual bool HandleMessage(const Ptr<Message>& message);
    virtual void DoWork();

protected:
    ~Handler() override;

private:
    bool _isOpen = false;
};

} // namespace Messaging

CORVANE_REGISTER_CLASS(Messaging::Handler);
