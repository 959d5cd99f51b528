#include "io/Stream.h"

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::Stream, "STRM", Core::RefCounted);

Stream::~Stream() = default;

bool Stream::CanRead() const {
    return false;
}

bool Stream::CanWrite() const {
    return false;
}

bool Stream::CanSeek() const {
    return false;
}

bool Stream::CanBeMapped() const {
    return false;
}

void Stream::SetSize(int32_t) {}

int32_t Stream::GetSize() const {
    return 0;
}

int32_t Stream::GetPosition() const {
    return 0;
}

bool Stream::Open() {
    _isOpen = true;
    return true;
}

void Stream::Close() {
    _isOpen = false;
}

void Stream::Write(const void*, int32_t) {}

int32_t Stream::Read(void*, int32_t) {
    return 0;
}

void Stream::Seek(int32_t, SeekOrigin) {}

void Stream::Flush() {}

bool Stream::Eof() const {
    return true;
}

void* Stream::Map() {
    _isMapped = true;
    return nullptr;
}

void Stream::Unmap() {
    _isMapped = false;
}

} // namespace IO
