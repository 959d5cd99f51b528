#include "foundation/util/StringBuffer.h"

#include "foundation/core/Debug.h"
#include "foundation/memory/Memory.h"

#include <cstring>

namespace Util {

StringBuffer::~StringBuffer() {
    Discard();
}

void StringBuffer::Setup(size_t chunkSizeBytes) {
    CORVANE_ASSERT(chunkSizeBytes > 0 && !IsValid());
    _chunkSize = chunkSizeBytes;
    _curPointer = AllocChunk(_chunkSize);
    _chunks.Append(_curPointer);
}

const char* StringBuffer::AddString(const char* text) {
    CORVANE_ASSERT(IsValid() && text != nullptr);
    const size_t n = std::strlen(text) + 1;
    if (n > _chunkSize) {
        // Too long for any chunk: it gets one of its own, filed before the
        // current chunk so that the current chunk stays the last one and keeps
        // taking the texts that follow.
        char* chunk = AllocChunk(n);
        _chunks.Insert(_chunks.Size() - 1, chunk);
        std::memcpy(chunk, text, n);
        return chunk;
    }
    const char* chunkEnd = _chunks.Back() + _chunkSize;
    // A text that would end exactly at the chunk's last byte also starts a new chunk.
    if (n >= static_cast<size_t>(chunkEnd - _curPointer)) {
        _curPointer = AllocChunk(_chunkSize);
        _chunks.Append(_curPointer);
    }
    char* copy = _curPointer;
    std::memcpy(copy, text, n);
    _curPointer += n;
    return copy;
}

void StringBuffer::Discard() {
    for (char* chunk : _chunks) {
        Memory::Free(Memory::StringDataHeap, chunk);
    }
    _chunks.Clear();
    _chunkSize = 0;
    _curPointer = nullptr;
}

char* StringBuffer::AllocChunk(size_t sizeBytes) {
    return static_cast<char*>(Memory::Alloc(Memory::StringDataHeap, sizeBytes));
}

} // namespace Util
