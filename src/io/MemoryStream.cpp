/*
 * Keeps a stream's content in one heap block that grows on demand and stays until destruction, so
 * what was written before a Close can be read after the next Open, which only rewinds. Read, Write
 * and Seek share one position. Map hands out the block itself, so a Write or SetSize that has to
 * grow it leaves an earlier mapped pointer dangling.
 */
#include "io/MemoryStream.h"

#include "foundation/core/Debug.h"
#include "foundation/memory/Memory.h"

#include <algorithm>
#include <cstring>

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::MemoryStream, "MSTR", IO::Stream);

MemoryStream::~MemoryStream() {
    if (IsOpen()) {
        Close();
    }
    Memory::Free(Memory::StreamDataHeap, _buffer);
}

bool MemoryStream::CanRead() const {
    return true;
}

bool MemoryStream::CanWrite() const {
    return true;
}

bool MemoryStream::CanSeek() const {
    return true;
}

bool MemoryStream::CanBeMapped() const {
    return true;
}

// Also serves a smaller capacity: content beyond it is cut off and the position is pulled back to
// the new end.
void MemoryStream::Realloc(int32_t newCapacity) {
    unsigned char* block = static_cast<unsigned char*>(Memory::Alloc(Memory::StreamDataHeap, newCapacity));
    const int32_t kept = std::min(newCapacity, _size);
    if (kept > 0) {
        std::memcpy(block, _buffer, static_cast<size_t>(kept));
    }
    Memory::Free(Memory::StreamDataHeap, _buffer);
    _buffer = block;
    _capacity = newCapacity;
    _size = kept;
    if (_position > _size) {
        _position = _size;
    }
}

void MemoryStream::SetSize(int32_t sizeBytes) {
    CORVANE_ASSERT(sizeBytes >= 0);
    if (sizeBytes > _capacity) {
        Realloc(sizeBytes);
    }
    _size = sizeBytes;
}

int32_t MemoryStream::GetSize() const {
    return _size;
}

int32_t MemoryStream::GetPosition() const {
    return _position;
}

bool MemoryStream::Open() {
    Stream::Open();
    _position = 0;
    return true;
}

void MemoryStream::Close() {
    if (IsMapped()) {
        Unmap();
    }
    Stream::Close();
}

void MemoryStream::Write(const void* buffer, int32_t count) {
    if (count <= 0) {
        return;
    }
    // 64-bit sums: a count near the 32-bit limit must not wrap into a small one.
    const int64_t end = static_cast<int64_t>(_position) + count;
    if (end > _capacity) {
        // Grows by half to keep repeated small writes from copying each time: a full block of 16
        // bytes becomes 24 for 4 more, and a first write of 5 bytes gets 16. Size plus count is
        // enough even for a position beyond the content, because Realloc moves that position back
        // to the size.
        const int64_t grown = std::max({static_cast<int64_t>(_capacity) + _capacity / 2,
                                        static_cast<int64_t>(_size) + count, int64_t{16}});
        if (grown > INT32_MAX) {
            Core::Error("IO::MemoryStream::Write(): the stream would grow beyond 2 GiB!");
        }
        Realloc(static_cast<int32_t>(grown));
    }
    std::memcpy(_buffer + _position, buffer, static_cast<size_t>(count));
    _position += count;
    if (_position > _size) {
        _size = _position;
    }
}

int32_t MemoryStream::Read(void* buffer, int32_t count) {
    return ReadFromBlock(_buffer, _size, _position, buffer, count);
}

void MemoryStream::Seek(int32_t offset, SeekOrigin origin) {
    _position = ClampedSeekPosition(_position, _size, offset, origin);
}

bool MemoryStream::Eof() const {
    // Also true when a SetSize left the position beyond the content, so that
    // read-until-end loops finish.
    return _position >= _size;
}

void* MemoryStream::Map() {
    Stream::Map();
    return _buffer;
}

void MemoryStream::Unmap() {
    Stream::Unmap();
}

} // namespace IO
