#include "foundation/util/Blob.h"

#include "foundation/core/Debug.h"
#include "foundation/core/SysFunc.h"
#include "foundation/memory/Heap.h"

#include <cstring>

namespace Util {

namespace {

// A plain pointer, constant-initialised: blobs may be made during static
// initialisation, before any constructor of ours has run.
constinit Memory::Heap* dataHeap = nullptr;

Memory::Heap& DataHeap() {
    if (!dataHeap) {
        // The first blob may come before any allocation has run process setup.
        Core::SysFunc::Setup();
    }
    CORVANE_ASSERT_MSG(dataHeap, "the blob data heap does not exist (before setup or after exit)");
    return *dataHeap;
}

} // namespace

void Blob::SetupDataHeap() {
    if (!dataHeap) {
        dataHeap = new Memory::Heap("Util.Blob.DataHeap", 0, 0);
    }
}

void Blob::DestroyDataHeap() {
    delete dataHeap;
    dataHeap = nullptr;
}

Blob::Blob(const void* data, int sizeBytes) {
    Set(data, sizeBytes);
}

Blob::Blob(const Blob& other) {
    if (other._data) {
        Set(other._data, other._size);
    }
}

Blob::~Blob() {
    Delete();
}

Blob& Blob::operator=(const Blob& other) {
    if (other._data) {
        Set(other._data, other._size);
    }
    return *this;
}

void Blob::Allocate(int sizeBytes) {
    CORVANE_ASSERT(sizeBytes >= 0);
    // The old block would otherwise be lost.
    Delete();
    _data = DataHeap().Alloc(static_cast<size_t>(sizeBytes));
    _size = sizeBytes;
    _allocSize = sizeBytes;
}

void Blob::Set(const void* data, int sizeBytes) {
    CORVANE_ASSERT(sizeBytes >= 0 && (data || sizeBytes == 0));
    if (!_data || _allocSize < sizeBytes) {
        Allocate(sizeBytes);
    }
    // memmove: the bytes may come from this blob's own block.
    if (sizeBytes > 0) {
        std::memmove(_data, data, static_cast<size_t>(sizeBytes));
    }
    _size = sizeBytes;
}

void Blob::Delete() {
    if (_data) {
        DataHeap().Free(_data);
    }
    _data = nullptr;
    _size = 0;
    _allocSize = 0;
}

int Blob::Compare(const Blob& other) const {
    if (_size != other._size) {
        return _size < other._size ? -1 : 1;
    }
    if (_size == 0) {
        return 0;
    }
    const int result = std::memcmp(_data, other._data, static_cast<size_t>(_size));
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

} // namespace Util
