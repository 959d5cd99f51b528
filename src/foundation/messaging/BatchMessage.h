#pragma once

#include "foundation/messaging/Message.h"
#include "foundation/util/Array.h"

namespace Messaging {

// Messages that cross to a handler thread as one queue entry. The thread
// offers each to its handlers in order and marks the batch handled whatever
// became of them.
class BatchMessage : public Message {
    CORVANE_DECLARE_CLASS(Messaging::BatchMessage);
    CORVANE_DECLARE_MSGID

public:
    BatchMessage();

    void AddMessage(const Ptr<Message>& message) { _messages.Append(message); }
    const Util::Array<Ptr<Message>>& GetMessages() const { return _messages; }

protected:
    ~BatchMessage() override;

private:
    Util::Array<Ptr<Message>> _messages;
};

} // namespace Messaging

CORVANE_REGISTER_CLASS(Messaging::BatchMessage);
