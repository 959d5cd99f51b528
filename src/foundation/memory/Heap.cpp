/*
 * Creates a platform heap for the object's lifetime and gives its blocks the AlignedBlock layout,
 * so a pointer from Alloc() must go back through Free(), which recovers the raw address.
 */
#include "foundation/memory/Heap.h"

#include "foundation/core/Debug.h"
#include "foundation/memory/AlignedBlock.h"
#include "platform/RawHeap.h"

namespace Memory {

Heap::Heap(const char* name, size_t initialSizeBytes, size_t maximumSizeBytes)
    : _heap(Platform::RawHeap::Create(initialSizeBytes, maximumSizeBytes, true)), _name(name) {}

Heap::~Heap() {
    Platform::RawHeap::Destroy(_heap);
    _heap = nullptr;
}

void* Heap::Alloc(size_t size) {
    size_t rawSize = 0;
    // A size whose extra 16 bytes overflow size_t counts as out of memory and reaches the same
    // fatal report.
    void* raw = AlignedBlock::RawSize(size, rawSize) ? Platform::RawHeap::Alloc(rawSize) : nullptr;
    if (!raw) {
        Core::Error("Memory::Heap::Alloc: Out of memory, allocating '%s' trying to allocate '%zu' bytes\n",
                    _name ? _name : "", size);
    }
    return AlignedBlock::FromRaw(raw);
}

void Heap::Free(void* pointer) {
    if (pointer) {
        Platform::RawHeap::Free(AlignedBlock::ToRaw(pointer));
    }
}

} // namespace Memory
