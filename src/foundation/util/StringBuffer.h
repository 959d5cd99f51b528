#pragma once

#include "foundation/util/Array.h"

#include <cstddef>

namespace Util {

// The text store of the global string atom table: texts packed one after
// another, each with its terminating zero, in chunks from the String Data heap.
// A text never moves and is never freed before Discard, so its address may be
// kept for the life of the process. Not locked: the owner locks around it.
class StringBuffer {
public:
    StringBuffer() = default;
    ~StringBuffer();
    StringBuffer(const StringBuffer&) = delete;
    StringBuffer& operator=(const StringBuffer&) = delete;

    // Stores the chunk size and allocates the first chunk.
    void Setup(size_t chunkSizeBytes);
    // Copies the text with its terminator and returns the copy's address. A text
    // that does not fit a whole chunk gets a chunk of its own size.
    const char* AddString(const char* text);
    // Frees every chunk; every text handed out is invalid afterwards.
    void Discard();
    bool IsValid() const { return _curPointer != nullptr; }

    int GetNumChunks() const { return _chunks.Size(); }
    size_t GetChunkSize() const { return _chunkSize; }

private:
    char* AllocChunk(size_t sizeBytes);

    Array<char*> _chunks;
    size_t _chunkSize = 0;
    char* _curPointer = nullptr;
};

} // namespace Util
