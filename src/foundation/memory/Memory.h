#pragma once

#include <cstddef>
#include <cstdint>

namespace Platform {
class RawHeap;
}

namespace Memory {

// Every allocation names the heap it comes from; the value indexes the heap table.
enum HeapType : int32_t {
    DefaultHeap = 0,
    ObjectHeap,
    ObjectArrayHeap,
    ResourceHeap,
    ScratchHeap,
    StringDataHeap,
    StreamDataHeap,
    PhysicsHeap,
    AppHeap,
    NetworkHeap,
    Xbox360GraphicsHeap,
    Xbox360AudioHeap,

    NumHeapTypes
};

// Fills the heap table, type 0 to 11 in order. Process setup calls it once;
// later calls change nothing.
void SetupHeaps();
// The heap of a type; null before setup and for the two console heap types.
Platform::RawHeap* GetHeap(HeapType heapType);
// Any value outside the table is fatal.
const char* GetHeapTypeName(HeapType heapType);

// A 16-byte aligned block of exactly the size, content not cleared. Runs
// process setup first. Out of memory is fatal; the result is never null.
void* Alloc(HeapType heapType, size_t size);
// A block of the new size holding the old content up to the smaller size; the
// old pointer is invalid afterwards unless returned again. Out of memory is fatal.
void* Realloc(HeapType heapType, void* pointer, size_t size);
// Null is ignored. The heap type must be the one the block came from.
void Free(HeapType heapType, void* pointer);

} // namespace Memory
