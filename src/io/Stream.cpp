/*
 * Supplies the defaults of a stream that can do nothing: capabilities are false, sizes are zero,
 * and opening or mapping only sets a flag. The two static helpers hold the position arithmetic for
 * subclasses whose content is one memory block.
 */
#include "io/Stream.h"

#include <algorithm>
#include <cstring>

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

// The flag is private, so an override must call this, and Close in turn, for IsOpen to follow.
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

int32_t Stream::ClampedSeekPosition(int32_t position, int32_t sizeBytes, int32_t offset, SeekOrigin origin) {
    int64_t target = offset;
    if (origin == Current) {
        target += position;
    } else if (origin == End) {
        target += sizeBytes;
    }
    // From position 10 of 100 bytes, an offset of -20 from Current gives -10 and lands at 0; End
    // with 5 gives 105 and lands at 100. The size must not be negative.
    return static_cast<int32_t>(std::clamp<int64_t>(target, 0, sizeBytes));
}

int32_t Stream::ReadFromBlock(const unsigned char* block, int32_t sizeBytes, int32_t& position, void* buffer,
                              int32_t count) {
    // A position beyond the content (a SetSize may leave one) reads nothing.
    const int32_t available = sizeBytes > position ? sizeBytes - position : 0;
    const int32_t n = std::min(count, available);
    // Also stops a negative count, which would turn into a huge size_t in the copy.
    if (n < 1) {
        return 0;
    }
    std::memcpy(buffer, block + position, static_cast<size_t>(n));
    position += n;
    return n;
}

void* Stream::Map() {
    _isMapped = true;
    return nullptr;
}

void Stream::Unmap() {
    _isMapped = false;
}

} // namespace IO
