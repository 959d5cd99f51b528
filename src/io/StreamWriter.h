#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "io/Stream.h"

namespace IO {

// The base of the writers: Create, SetStream, Open, write, Close. A stream
// that is already open when Open runs is used as it is and left open by
// Close; otherwise Open opens it for writing (which replaces a file) and
// Close closes it. A writer and its stream belong to one thread at a time.
class StreamWriter : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(IO::StreamWriter);

public:
    StreamWriter() = default;

    void SetStream(const Ptr<Stream>& stream) { _stream = stream; }
    const Ptr<Stream>& GetStream() const { return _stream; }
    bool HasStream() const { return _stream.IsValid(); }
    bool IsOpen() const { return _isOpen; }

    // False when the stream's own Open fails; nothing is reported here.
    virtual bool Open();
    virtual void Close();

protected:
    // Releases the stream without closing it.
    ~StreamWriter() override;

    Ptr<Stream> _stream;
    bool _isOpen = false;
    bool _streamWasOpen = false;
};

} // namespace IO
