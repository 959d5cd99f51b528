#include "io/StreamWriter.h"

#include "foundation/core/Debug.h"

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::StreamWriter, "STWR", Core::RefCounted);

StreamWriter::~StreamWriter() = default;

bool StreamWriter::Open() {
    CORVANE_ASSERT(_stream.IsValid());
    if (_stream->IsOpen()) {
        _streamWasOpen = true;
        _isOpen = true;
        return true;
    }
    _streamWasOpen = false;
    _stream->SetAccessMode(Stream::WriteAccess);
    _isOpen = _stream->Open();
    return _isOpen;
}

void StreamWriter::Close() {
    if (!_streamWasOpen && _stream.IsValid() && _stream->IsOpen()) {
        _stream->Close();
    }
    _isOpen = false;
}

} // namespace IO
