#pragma once

#include <cstddef>

namespace Util {

// A block of bytes on the blob data heap "Util.Blob.DataHeap". The heap lives
// from process setup to process exit; a blob must not outlive it.
class Blob {
public:
    Blob() = default;
    Blob(const void* data, int sizeBytes);
    Blob(const Blob& other);
    ~Blob();
    // Assigning an empty blob leaves this one unchanged.
    Blob& operator=(const Blob& other);

    // Replaces any block by a new one of the size; the content is not cleared.
    void Allocate(int sizeBytes);
    // Copies the bytes in, reusing the block when they fit.
    void Set(const void* data, int sizeBytes);
    // Frees the block; the blob is empty afterwards.
    void Delete();

    void* GetPtr() const { return _data; }
    int Size() const { return _size; }
    bool IsValid() const { return _data != nullptr; }

    // -1, 0 or 1: the smaller size is the smaller blob; equal sizes compare the
    // bytes in order as unsigned values.
    int Compare(const Blob& other) const;
    bool operator==(const Blob& o) const { return Compare(o) == 0; }
    bool operator!=(const Blob& o) const { return Compare(o) != 0; }
    bool operator<(const Blob& o) const { return Compare(o) < 0; }
    bool operator>(const Blob& o) const { return Compare(o) > 0; }

    // Process setup creates the heap, process exit destroys it.
    static void SetupDataHeap();
    static void DestroyDataHeap();

private:
    void* _data = nullptr;
    int _size = 0;
    int _allocSize = 0;
};

} // namespace Util
