#pragma once

#include <cstddef>

namespace Platform {
class RawHeap;
}

namespace Memory {

// One named heap as an object, for users that want a heap of their own (the
// blob data heap). Its blocks follow the same 16-byte aligned layout as the
// heap types'.
class Heap {
public:
    // The name is a static text; it is kept, not copied.
    Heap(const char* name, size_t initialSizeBytes, size_t maximumSizeBytes);
    ~Heap();
    Heap(const Heap&) = delete;
    Heap& operator=(const Heap&) = delete;

    // A block of exactly the size; out of memory is fatal, never null.
    void* Alloc(size_t size);
    // Null is ignored.
    void Free(void* pointer);

    const char* GetName() const { return _name; }
    Platform::RawHeap* GetHandle() const { return _heap; }

private:
    Platform::RawHeap* _heap;
    const char* _name;
};

} // namespace Memory
