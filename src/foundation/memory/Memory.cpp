#include "foundation/memory/Memory.h"

#include "foundation/core/Debug.h"
#include "foundation/core/SysFunc.h"
#include "foundation/memory/AlignedBlock.h"
#include "platform/RawHeap.h"

#include <cstring>

namespace Memory {

namespace {

constexpr size_t kMegabyte = 1048576;

struct HeapConfig {
    const char* name;
    size_t initialSizeBytes;  // 0: no heap on this platform
    bool lowFragmentation;
};

constexpr HeapConfig kHeapConfigs[NumHeapTypes] = {
    {"Default Heap", 4 * kMegabyte, true},
    {"Object Heap", 4 * kMegabyte, true},
    {"Object Array Heap", 4 * kMegabyte, true},
    {"Resource Heap", 8 * kMegabyte, false},
    {"Scratch Heap", 8 * kMegabyte, false},
    {"String Data Heap", 2 * kMegabyte, true},
    {"Stream Data Heap", 16 * kMegabyte, false},
    {"Physics Heap", 8 * kMegabyte, false},
    {"App Heap", 8 * kMegabyte, false},
    {"Network Heap", 8 * kMegabyte, false},
    {"Xbox360 Graphics Heap", 0, false},
    {"Xbox360 Audio Heap", 0, false},
};

// Zero-initialised before any code runs, so the first allocation of static
// initialisation finds it ready to be filled.
Platform::RawHeap* heapTable[NumHeapTypes];
bool heapsCreated = false;

bool IsValidType(HeapType heapType) {
    return heapType >= 0 && heapType < NumHeapTypes;
}

// The name for a fatal report; a bad type must not turn the report into a crash.
const char* NameForReport(HeapType heapType) {
    return IsValidType(heapType) ? kHeapConfigs[heapType].name : "invalid heap";
}

} // namespace

void SetupHeaps() {
    if (heapsCreated) {
        return;
    }
    heapsCreated = true;
    for (int i = 0; i < NumHeapTypes; i++) {
        const HeapConfig& config = kHeapConfigs[i];
        if (config.initialSizeBytes > 0) {
            heapTable[i] = Platform::RawHeap::Create(config.initialSizeBytes, 0, config.lowFragmentation);
        }
    }
}

Platform::RawHeap* GetHeap(HeapType heapType) {
    return IsValidType(heapType) ? heapTable[heapType] : nullptr;
}

const char* GetHeapTypeName(HeapType heapType) {
    if (!IsValidType(heapType)) {
        Core::SysFunc::Error("Invalid HeapType arg in Memory::GetHeapTypeName()! (win360memoryconfig)");
    }
    return kHeapConfigs[heapType].name;
}

void* Alloc(HeapType heapType, size_t size) {
    Core::SysFunc::Setup();
    size_t rawSize = 0;
    void* raw = AlignedBlock::RawSize(size, rawSize) ? Platform::RawHeap::Alloc(rawSize) : nullptr;
    if (!raw) {
        Core::Error("Alloc: Out of memory, allocating '%s' trying to allocate '%zu' bytes\n",
                    NameForReport(heapType), size);
    }
    return AlignedBlock::FromRaw(raw);
}

void* Realloc(HeapType heapType, void* pointer, size_t size) {
    if (!pointer) {
        return Alloc(heapType, size);
    }
    size_t rawSize = 0;
    bool sizeFits = AlignedBlock::RawSize(size, rawSize);
    unsigned char* oldRaw = static_cast<unsigned char*>(AlignedBlock::ToRaw(pointer));
    if (sizeFits && Platform::RawHeap::ResizeInPlace(oldRaw, rawSize)) {
        return AlignedBlock::FromRaw(oldRaw);
    }

    // The C allocator grows in place where it can and otherwise copies (or
    // remaps) the block itself, which beats copying it here.
    size_t oldOffset = static_cast<unsigned char*>(pointer) - oldRaw;
    size_t oldRawSize = Platform::RawHeap::BlockSize(oldRaw);
    unsigned char* newRaw = sizeFits ? static_cast<unsigned char*>(Platform::RawHeap::Realloc(oldRaw, rawSize)) : nullptr;
    if (!newRaw) {
        Core::Printf("HeapAlloc failed with 0x%x\n", Platform::RawHeap::LastError());
        Core::Error("Realloc: Out of memory, allocating '%s' trying to allocate '%zu' bytes\n",
                    NameForReport(heapType), size);
    }
    // A block that came back at another offset from 16 has its content at the
    // old offset: move it behind the new header.
    unsigned char* newPointer = static_cast<unsigned char*>(AlignedBlock::AlignedFor(newRaw));
    size_t newOffset = newPointer - newRaw;
    if (newOffset != oldOffset) {
        size_t kept = oldRawSize - oldOffset;
        std::memmove(newPointer, newRaw + oldOffset, size < kept ? size : kept);
    }
    return AlignedBlock::FromRaw(newRaw);
}

void Free(HeapType heapType, void* pointer) {
    if (pointer) {
        Platform::RawHeap::Free(AlignedBlock::ToRaw(pointer));
    }
}

} // namespace Memory
