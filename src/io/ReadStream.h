#pragma once

#include "foundation/core/Ptr.h"
#include "io/IOMessage.h"
#include "io/Stream.h"

namespace IO {

// Reads the whole file at the URI into the message's stream (usually an
// empty IO::MemoryStream), which is left closed holding the bytes. result is
// true only when every byte of the file arrived; the stream stays untouched
// when the file cannot be opened.
class ReadStream : public IOMessage {
    CORVANE_DECLARE_CLASS(IO::ReadStream);
    CORVANE_DECLARE_MSGID

public:
    ReadStream() = default;

    void SetStream(const Ptr<Stream>& stream) { _stream = stream; }
    const Ptr<Stream>& GetStream() const { return _stream; }

protected:
    ~ReadStream() override;

private:
    Ptr<Stream> _stream;
};

} // namespace IO
