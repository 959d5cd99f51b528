#pragma once

#include "foundation/messaging/Message.h"
#include "io/URI.h"

namespace IO {

// The base of the IO messages that name one file or directory. The IO thread
// carries the message out and writes its outcome into result; the sender
// reads it once the message is handled.
class IOMessage : public Messaging::Message {
    CORVANE_DECLARE_CLASS(IO::IOMessage);
    CORVANE_DECLARE_MSGID

public:
    IOMessage() = default;

    void SetURI(const URI& uri) { _uri = uri; }
    const URI& GetURI() const { return _uri; }
    void SetResult(bool result) { _result = result; }
    bool GetResult() const { return _result; }

protected:
    ~IOMessage() override;

private:
    URI _uri;
    bool _result = false;
};

} // namespace IO
