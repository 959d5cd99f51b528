/*
 * Opens and closes a reader's stream through BeginStreamUse and EndStreamUse. _streamWasOpen
 * carries from Open to Close whether the stream was already in use and must stay open.
 */
#include "io/StreamReader.h"

#include "foundation/core/Debug.h"
#include "io/StreamUse.h"

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::StreamReader, "STRR", Core::RefCounted);

StreamReader::~StreamReader() = default;

bool StreamReader::Eof() const {
    CORVANE_ASSERT(_stream.IsValid());
    return _stream->Eof();
}

bool StreamReader::Open() {
    CORVANE_ASSERT(_stream.IsValid());
    _isOpen = BeginStreamUse(*_stream, Stream::ReadAccess, _streamWasOpen);
    return _isOpen;
}

void StreamReader::Close() {
    EndStreamUse(_stream.Get(), _streamWasOpen);
    _isOpen = false;
}

} // namespace IO
