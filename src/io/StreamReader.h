#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "io/Stream.h"

namespace IO {

// The base of the readers: Create, SetStream, Open, read, Close. A stream
// that is already open when Open runs is used as it is and left open by
// Close; otherwise Open opens it for reading and Close closes it.
// A reader and its stream belong to one thread at a time.
class StreamReader : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(IO::StreamReader);

public:
    StreamReader() = default;

    void SetStream(const Ptr<Stream>& stream) { _stream = stream; }
    const Ptr<Stream>& GetStream() const { return _stream; }
    bool HasStream() const { return _stream.IsValid(); }
    // The stream's end. A reader that reads ahead answers for what it has not
    // handed out yet, also to a caller that holds it as a StreamReader.
    virtual bool Eof() const;
    bool IsOpen() const { return _isOpen; }

    // False when the stream's own Open fails; nothing is reported here.
    virtual bool Open();
    virtual void Close();

protected:
    // Releases the stream without closing it.
    ~StreamReader() override;

    Ptr<Stream> _stream;
    bool _isOpen = false;
    bool _streamWasOpen = false;
};

} // namespace IO
