#include "platform/RawHeap.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace Platform {

RawHeap* RawHeap::Create(size_t initialSizeBytes, size_t maximumSizeBytes, bool lowFragmentation) {
    void* memory = std::malloc(sizeof(RawHeap));
    if (!memory) {
        return nullptr;
    }
    RawHeap* heap = new (memory) RawHeap();
    heap->_initialSizeBytes = initialSizeBytes;
    heap->_maximumSizeBytes = maximumSizeBytes;
    heap->_lowFragmentation = lowFragmentation;
    return heap;
}

void RawHeap::Destroy(RawHeap* heap) {
    if (heap) {
        heap->~RawHeap();
        std::free(heap);
    }
}

void* RawHeap::Alloc(size_t sizeBytes) {
    // Sizes no allocator can serve fail here, before a sanitizer's allocator
    // treats them as a programming error.
    if (sizeBytes > static_cast<size_t>(PTRDIFF_MAX)) {
        errno = ENOMEM;
        return nullptr;
    }
    return std::malloc(sizeBytes);
}

bool RawHeap::ResizeInPlace(void* block, size_t sizeBytes) {
    return block && malloc_usable_size(block) >= sizeBytes;
}

void* RawHeap::Realloc(void* block, size_t sizeBytes) {
    if (sizeBytes > static_cast<size_t>(PTRDIFF_MAX)) {
        errno = ENOMEM;
        return nullptr;
    }
    return std::realloc(block, sizeBytes);
}

size_t RawHeap::BlockSize(const void* block) {
    return block ? malloc_usable_size(const_cast<void*>(block)) : 0;
}

void RawHeap::Free(void* block) {
    std::free(block);
}

void* RawHeap::AlignedAlloc(size_t sizeBytes, size_t alignment) {
    if (sizeBytes > static_cast<size_t>(PTRDIFF_MAX)) {
        errno = ENOMEM;
        return nullptr;
    }
    void* block = nullptr;
    int result = posix_memalign(&block, alignment, sizeBytes ? sizeBytes : 1);
    if (result != 0) {
        errno = result;
        return nullptr;
    }
    return block;
}

void RawHeap::AlignedFree(void* block) {
    std::free(block);
}

unsigned RawHeap::LastError() {
    return static_cast<unsigned>(errno);
}

} // namespace Platform
