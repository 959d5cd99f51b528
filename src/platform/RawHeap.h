#pragma once

#include <cstddef>

namespace Platform {

// The stand-in for an operating-system heap. There are no separate heaps per
// type here: every block comes from the C allocator, which is thread-safe, and
// a heap object only keeps the figures it was created with. Blocks may be
// handed between heap objects without harm, so a block freed with the wrong
// heap goes unnoticed, as on the original platform. As a system heap keeps
// the pages it has committed, the process keeps freed memory for reuse, up
// to the live heaps' initial sizes together.
class RawHeap {
public:
    // Never fails; the object itself comes from the C allocator, so this is
    // safe to call from inside the global allocation functions.
    static RawHeap* Create(size_t initialSizeBytes, size_t maximumSizeBytes, bool lowFragmentation);
    static void Destroy(RawHeap* heap);

    // A block of at least the size, 16-byte aligned; null when there is no
    // memory (LastError then says why).
    static void* Alloc(size_t sizeBytes);
    // True when the block, without moving, can hold the size.
    static bool ResizeInPlace(void* block, size_t sizeBytes);
    // Resizes a block, moving it when needed, with its bytes up to the smaller
    // size; null when there is no memory, the old block then unchanged.
    static void* Realloc(void* block, size_t sizeBytes);
    // The usable size of a block, at least the size it was asked for.
    static size_t BlockSize(const void* block);
    static void Free(void* block);

    // For alignments above 16; such blocks go back through AlignedFree.
    static void* AlignedAlloc(size_t sizeBytes, size_t alignment);
    static void AlignedFree(void* block);

    // The error code of the last failed allocation on this thread.
    static unsigned LastError();

    size_t GetInitialSize() const { return _initialSizeBytes; }
    size_t GetMaximumSize() const { return _maximumSizeBytes; }
    bool IsLowFragmentation() const { return _lowFragmentation; }

private:
    RawHeap() = default;

    size_t _initialSizeBytes = 0;
    size_t _maximumSizeBytes = 0;
    bool _lowFragmentation = false;
};

} // namespace Platform
