#pragma once

#include "foundation/core/Ptr.h"
#include "io/IOMessage.h"
#include "io/Stream.h"

#include <functional>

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

    // Work on the bytes that the IO thread does after a successful read and
    // before it marks the message handled (decoding a picture, say), so the
    // sender only takes the result. It gets the closed stream and must touch
    // nothing but the stream and what it owns itself.
    void SetOnRead(std::function<void(Stream& stream)> onRead) { _onRead = std::move(onRead); }
    const std::function<void(Stream& stream)>& GetOnRead() const { return _onRead; }

protected:
    ~ReadStream() override;

private:
    Ptr<Stream> _stream;
    std::function<void(Stream& stream)> _onRead;
};

} // namespace IO
