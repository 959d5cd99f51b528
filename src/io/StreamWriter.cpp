/*
 * Opens and closes a writer's stream as the readers do, but with WriteAccess. A stream found open
 * keeps the access mode it already has.
 */
#include "io/StreamWriter.h"

#include "foundation/core/Debug.h"
#include "io/StreamUse.h"

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::StreamWriter, "STWR", Core::RefCounted);

StreamWriter::~StreamWriter() = default;

bool StreamWriter::Open() {
    CORVANE_ASSERT(_stream.IsValid());
    _isOpen = BeginStreamUse(*_stream, Stream::WriteAccess, _streamWasOpen);
    return _isOpen;
}

void StreamWriter::Close() {
    EndStreamUse(_stream.Get(), _streamWasOpen);
    _isOpen = false;
}

} // namespace IO
