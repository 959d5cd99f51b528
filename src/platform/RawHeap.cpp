#include "platform/RawHeap.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace Platform {

namespace {

// The largest threshold the C allocator accepts for serving blocks from its
// heap instead of mapping each one.
constexpr size_t kRawHeapMaxMmapThreshold = 32 * 1024 * 1024;

std::atomic<size_t> rawHeapKeptBytes{0};

// A system heap keeps the pages it has committed: blocks freed go back to the
// heap, not to the system. The C allocator by default unmaps large blocks and
// trims its heap on free, so a table of query results filled and released
// again and again faults every page in anew each time. The live heaps'
// initial sizes together are what the process keeps.
void RawHeapSetKept(size_t kept) {
#if defined(__GLIBC__)
    const size_t trim = std::min<size_t>(std::max(kept, kRawHeapMaxMmapThreshold), INT_MAX);
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kRawHeapMaxMmapThreshold));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(trim));
#else
    (void)kept;
#endif
}

} // namespace

RawHeap* RawHeap::Create(size_t initialSizeBytes, size_t maximumSizeBytes, bool lowFragmentation) {
    void* memory = std::malloc(sizeof(RawHeap));
    if (!memory) {
        return nullptr;
    }
    RawHeap* heap = new (memory) RawHeap();
    heap->_initialSizeBytes = initialSizeBytes;
    heap->_maximumSizeBytes = maximumSizeBytes;
    heap->_lowFragmentation = lowFragmentation;
    RawHeapSetKept(rawHeapKeptBytes.fetch_add(initialSizeBytes) + initialSizeBytes);
    return heap;
}

void RawHeap::Destroy(RawHeap* heap) {
    if (heap) {
        RawHeapSetKept(rawHeapKeptBytes.fetch_sub(heap->_initialSizeBytes) - heap->_initialSizeBytes);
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
