// The global allocation functions: single objects come from the Object heap,
// arrays from the Object Array heap. Alignments above 16 bytes, which the heap
// blocks cannot give, come straight from the platform.

#include "foundation/core/Debug.h"
#include "foundation/core/SysFunc.h"
#include "foundation/memory/Memory.h"
#include "platform/RawHeap.h"

#include <new>

namespace {

// The alignment AlignedBlock gives each block; it decides which of the two allocation paths is
// used.
constexpr size_t kHeapAlignment = 16;

// Chooses the path by alignment alone, so FreeAligned() can repeat the choice: 16 goes to the
// heap, 32 to the platform.
void* AllocAligned(Memory::HeapType heapType, size_t size, std::align_val_t alignment) {
    size_t align = static_cast<size_t>(alignment);
    if (align <= kHeapAlignment) {
        return Memory::Alloc(heapType, size);
    }
    // Memory::Alloc() runs process setup itself; this path bypasses it and has to do so here.
    Core::SysFunc::Setup();
    // The block carries no AlignedBlock header, so it must not reach Memory::Free(), which would
    // read a marker byte in front of it.
    void* block = Platform::RawHeap::AlignedAlloc(size, align);
    if (!block) {
        Core::Error("Alloc: Out of memory, allocating '%s' trying to allocate '%zu' bytes\n",
                    Memory::GetHeapTypeName(heapType), size);
    }
    return block;
}

// Needs the alignment used for the allocation, since the pointer itself does not tell which path
// it came from.
void FreeAligned(Memory::HeapType heapType, void* pointer, std::align_val_t alignment) {
    if (static_cast<size_t>(alignment) <= kHeapAlignment) {
        Memory::Free(heapType, pointer);
    } else {
        Platform::RawHeap::AlignedFree(pointer);
    }
}

} // namespace

// Running out of memory ends the process inside Memory::Alloc(), so no std::bad_alloc is thrown. A
// size of 0 still gets a real block, because 16 header bytes are added.
void* operator new(size_t size) {
    return Memory::Alloc(Memory::ObjectHeap, size);
}
void* operator new[](size_t size) {
    return Memory::Alloc(Memory::ObjectArrayHeap, size);
}
// The nothrow forms behave like the plain ones: callers never see null, since a failed allocation
// is fatal first.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return Memory::Alloc(Memory::ObjectHeap, size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return Memory::Alloc(Memory::ObjectArrayHeap, size);
}
void* operator new(size_t size, std::align_val_t alignment) {
    return AllocAligned(Memory::ObjectHeap, size, alignment);
}
void* operator new[](size_t size, std::align_val_t alignment) {
    return AllocAligned(Memory::ObjectArrayHeap, size, alignment);
}
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocAligned(Memory::ObjectHeap, size, alignment);
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocAligned(Memory::ObjectArrayHeap, size, alignment);
}

// Deleting null does nothing, because Memory::Free() ignores it.
void operator delete(void* pointer) noexcept {
    Memory::Free(Memory::ObjectHeap, pointer);
}
void operator delete[](void* pointer) noexcept {
    Memory::Free(Memory::ObjectArrayHeap, pointer);
}
// The size is not needed: the marker byte in front of the pointer is enough to find the raw block.
void operator delete(void* pointer, size_t) noexcept {
    Memory::Free(Memory::ObjectHeap, pointer);
}
void operator delete[](void* pointer, size_t) noexcept {
    Memory::Free(Memory::ObjectArrayHeap, pointer);
}
// The language calls the nothrow deletes when a constructor throws after a nothrow new, so they
// must match the heap of that new.
void operator delete(void* pointer, const std::nothrow_t&) noexcept {
    Memory::Free(Memory::ObjectHeap, pointer);
}
void operator delete[](void* pointer, const std::nothrow_t&) noexcept {
    Memory::Free(Memory::ObjectArrayHeap, pointer);
}
// The compiler passes the type's alignment here, the same value the matching new received, which
// keeps both on one path.
void operator delete(void* pointer, std::align_val_t alignment) noexcept {
    FreeAligned(Memory::ObjectHeap, pointer, alignment);
}
void operator delete[](void* pointer, std::align_val_t alignment) noexcept {
    FreeAligned(Memory::ObjectArrayHeap, pointer, alignment);
}
void operator delete(void* pointer, size_t, std::align_val_t alignment) noexcept {
    FreeAligned(Memory::ObjectHeap, pointer, alignment);
}
void operator delete[](void* pointer, size_t, std::align_val_t alignment) noexcept {
    FreeAligned(Memory::ObjectArrayHeap, pointer, alignment);
}
void operator delete(void* pointer, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    FreeAligned(Memory::ObjectHeap, pointer, alignment);
}
void operator delete[](void* pointer, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    FreeAligned(Memory::ObjectArrayHeap, pointer, alignment);
}
