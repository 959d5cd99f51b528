#include "io/StreamReader.h"

#include "foundation/core/Debug.h"

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::StreamReader, "STRR", Core::RefCounted);

StreamReader::~StreamReader() = default;

bool StreamReader::Eof() const {
    CORVANE_ASSERT(_stream.IsValid());
    return _stream->Eof();
}

bool StreamReader::Open() {
    CORVANE_ASSERT(_stream.IsValid());
    if (_stream->IsOpen()) {
        _streamWasOpen = true;
        _isOpen = true;
        return true;
    }
    _streamWasOpen = false;
    _stream->SetAccessMode(Stream::ReadAccess);
    _isOpen = _stream->Open();
    return _isOpen;
}

void StreamReader::Close() {
    if (!_streamWasOpen && _stream.IsValid() && _stream->IsOpen()) {
        _stream->Close();
    }
    _isOpen = false;
}

} // namespace IO
