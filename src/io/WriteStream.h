#pragma once

#include "foundation/core/Ptr.h"
#include "io/IOMessage.h"
#include "io/Stream.h"

namespace IO {

// Writes the whole content of the message's stream into the file at the URI,
// which is created or emptied first; result tells whether it was written.
class WriteStream : public IOMessage {
    CORVANE_DECLARE_CLASS(IO::WriteStream);
    CORVANE_DECLARE_MSGID

public:
    WriteStream() = default;

    void SetStream(const Ptr<Stream>& stream) { _stream = stream; }
    const Ptr<Stream>& GetStream() const { return _stream; }

protected:
    ~WriteStream() override;

private:
    Ptr<Stream> _stream;
};

} // namespace IO
