#pragma once

#include "foundation/core/Debug.h"
#include "foundation/memory/Memory.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <type_traits>
#include <utility>

namespace Util {

// A growable array. Every slot of the element block is default-constructed
// when the block is allocated (an array allocation, so it comes from the
// Object Array heap), and slots between size and capacity hold empty values.
// An array without capacity takes `grow` slots on its first growth; a full one
// grows by half its capacity, by 16 when that half is 0, and by at most 65536.
template <class TYPE>
class Array {
public:
    using Iterator = TYPE*;
    using ConstIterator = const TYPE*;

    Array() = default;
    // A grow of 0 means 16; a positive capacity allocates the block at once.
    Array(int initialCapacity, int grow);
    Array(std::initializer_list<TYPE> elements);
    Array(const Array& other);
    Array(Array&& other) noexcept;
    ~Array() { Delete(); }

    // Reuses the block when it can hold the other's elements; otherwise rebuilds
    // this array as a copy.
    Array& operator=(const Array& other);
    Array& operator=(Array&& other) noexcept;

    // The index must be below the size.
    TYPE& operator[](int index) {
        CheckIndex(index);
        return _elements[index];
    }
    const TYPE& operator[](int index) const {
        CheckIndex(index);
        return _elements[index];
    }
    bool operator==(const Array& other) const;
    bool operator!=(const Array& other) const { return !(*this == other); }

    int Size() const { return _size; }
    int Capacity() const { return _capacity; }
    int GetGrow() const { return _grow; }
    bool IsEmpty() const { return _size == 0; }
    TYPE& Front() { return (*this)[0]; }
    const TYPE& Front() const { return (*this)[0]; }
    TYPE& Back() { return (*this)[_size - 1]; }
    const TYPE& Back() const { return (*this)[_size - 1]; }

    // The element may live in this array.
    void Append(const TYPE& element);
    void Append(TYPE&& element);
    // The slot behind the last element, counted in; there must be room
    // (Capacity). The caller overwrites it whole.
    TYPE& AppendSlot() {
#ifndef NDEBUG
        CORVANE_ASSERT(_size < _capacity);
#endif
        return _elements[_size++];
    }
    // The other array may be this one.
    void AppendArray(const Array& other);
    // At index = size it appends; the element may live in this array.
    void Insert(int index, const TYPE& element);
    // Keeps ascending order; an element equal to others goes behind them.
    // Returns the index the element now stands at.
    int InsertSorted(const TYPE& element);
    int InsertSorted(TYPE&& element);
    // In an ascending array: the index of an element equal to the key, -1 when absent.
    template <class KEY>
    int BinarySearchIndex(const KEY& key) const;
    // Linear search from the front, -1 when absent.
    int FindIndex(const TYPE& element) const;
    // Closes the gap; the vacated last slot is reset, so it keeps nothing alive.
    void EraseIndex(int index);
    // Moves the tail starting at fromIndex so that it starts at toIndex,
    // growing as needed; vacated slots are reset.
    void Move(int fromIndex, int toIndex);
    // Resets the elements in use; the block stays.
    void Clear();
    // Frees the block; grow, capacity and size become 0.
    void Delete();
    // Makes room for count more elements, exactly.
    void Reserve(int count);
    void Grow();
    // Never below the size.
    void GrowTo(int newCapacity);
    // Ascending by the element's operator<.
    void Sort();

    Iterator begin() { return _elements; }
    Iterator end() { return _elements + _size; }
    ConstIterator begin() const { return _elements; }
    ConstIterator end() const { return _elements + _size; }

private:
    // Plain values (numbers, pointers, plain records) live in a block that grows
    // by reallocation, so a large array need not be copied slot by slot; their
    // default value is all zero bits. Other types get an array allocation.
    static constexpr bool kPlain = std::is_trivial_v<TYPE> && alignof(TYPE) <= 16;

    static TYPE* AllocBlock(int capacity) {
        if (capacity <= 0) {
            return nullptr;
        }
        if constexpr (kPlain) {
            void* block = Memory::Alloc(Memory::ObjectArrayHeap, sizeof(TYPE) * static_cast<size_t>(capacity));
            std::memset(block, 0, sizeof(TYPE) * static_cast<size_t>(capacity));
            return static_cast<TYPE*>(block);
        } else {
            return new TYPE[capacity]();
        }
    }
    static void FreeBlock(TYPE* block) {
        if constexpr (kPlain) {
            Memory::Free(Memory::ObjectArrayHeap, block);
        } else {
            delete[] block;
        }
    }
    void CheckIndex(int index) const {
#ifndef NDEBUG
        CORVANE_ASSERT(index >= 0 && index < _size);
#endif
    }
    void CopyFrom(const Array& other);
    void InsertAt(int index, TYPE&& element);
    // Halves the ascending elements towards the key. Returns the index of an
    // equal element met on the way; otherwise -1 with the range narrowed to
    // [low, low + n), n being 0 (the key belongs at low) or 1.
    template <class KEY>
    int Halve(const KEY& key, int& low, int& n) const;

    int _grow = 8;
    int _capacity = 0;
    int _size = 0;
    TYPE* _elements = nullptr;
};

template <class TYPE>
Array<TYPE>::Array(int initialCapacity, int grow)
    : _grow(grow == 0 ? 16 : grow), _capacity(initialCapacity > 0 ? initialCapacity : 0) {
    _elements = AllocBlock(_capacity);
}

template <class TYPE>
Array<TYPE>::Array(std::initializer_list<TYPE> elements) {
    Reserve(static_cast<int>(elements.size()));
    for (const TYPE& element : elements) {
        Append(element);
    }
}

template <class TYPE>
Array<TYPE>::Array(const Array& other) {
    CopyFrom(other);
}

template <class TYPE>
Array<TYPE>::Array(Array&& other) noexcept
    : _grow(other._grow), _capacity(other._capacity), _size(other._size), _elements(other._elements) {
    other._capacity = 0;
    other._size = 0;
    other._elements = nullptr;
}

template <class TYPE>
void Array<TYPE>::CopyFrom(const Array& other) {
    _grow = other._grow;
    _capacity = other._capacity;
    _size = other._size;
    _elements = AllocBlock(_capacity);
    for (int i = 0; i < _size; i++) {
        _elements[i] = other._elements[i];
    }
}

template <class TYPE>
Array<TYPE>& Array<TYPE>::operator=(const Array& other) {
    if (this == &other) {
        return *this;
    }
    if (_capacity >= 1 && _capacity >= other._size) {
        for (int i = 0; i < other._size; i++) {
            _elements[i] = other._elements[i];
        }
        for (int i = other._size; i < _size; i++) {
            _elements[i] = TYPE();
        }
        _grow = other._grow;
        _size = other._size;
    } else {
        Delete();
        CopyFrom(other);
    }
    return *this;
}

template <class TYPE>
Array<TYPE>& Array<TYPE>::operator=(Array&& other) noexcept {
    if (this != &other) {
        Delete();
        _grow = other._grow;
        _capacity = other._capacity;
        _size = other._size;
        _elements = other._elements;
        other._capacity = 0;
        other._size = 0;
        other._elements = nullptr;
    }
    return *this;
}

template <class TYPE>
bool Array<TYPE>::operator==(const Array& other) const {
    if (_size != other._size) {
        return false;
    }
    for (int i = 0; i < _size; i++) {
        if (!(_elements[i] == other._elements[i])) {
            return false;
        }
    }
    return true;
}

template <class TYPE>
void Array<TYPE>::Append(const TYPE& element) {
    if (_size == _capacity) {
        // Growing frees the block the element may live in: copy it first.
        TYPE copy(element);
        Grow();
        _elements[_size++] = std::move(copy);
    } else {
        _elements[_size++] = element;
    }
}

template <class TYPE>
void Array<TYPE>::Append(TYPE&& element) {
    if (_size == _capacity) {
        TYPE moved(std::move(element));
        Grow();
        _elements[_size++] = std::move(moved);
    } else {
        _elements[_size++] = std::move(element);
    }
}

template <class TYPE>
void Array<TYPE>::AppendArray(const Array& other) {
    if (&other == this) {
        Array copy(other);
        AppendArray(copy);
        return;
    }
    for (int i = 0; i < other._size; i++) {
        Append(other._elements[i]);
    }
}

template <class TYPE>
void Array<TYPE>::InsertAt(int index, TYPE&& element) {
    if (index == _size) {
        Append(std::move(element));
        return;
    }
#ifndef NDEBUG
    CORVANE_ASSERT(index >= 0 && index < _size);
#endif
    if (_size == _capacity) {
        Grow();
    }
    for (int i = _size; i > index; i--) {
        _elements[i] = std::move(_elements[i - 1]);
    }
    _elements[index] = std::move(element);
    _size++;
}

template <class TYPE>
void Array<TYPE>::Insert(int index, const TYPE& element) {
    // Shifting and growing both disturb an element that lives in this array.
    InsertAt(index, TYPE(element));
}

template <class TYPE>
int Array<TYPE>::InsertSorted(const TYPE& element) {
    // The element may live in this array: shifting would disturb it.
    return InsertSorted(TYPE(element));
}

template <class TYPE>
int Array<TYPE>::InsertSorted(TYPE&& element) {
    // Keys that arrive in order (ids handed out one after another) append
    // without a search.
    if (_size == 0 || !(element < _elements[_size - 1])) {
        Append(std::move(element));
        return _size - 1;
    }
    TYPE e(std::move(element));
    int low = 0;
    int n = 0;
    int equalAt = Halve(e, low, n);
    if (equalAt < 0) {
        if (n == 0 || e < _elements[low]) {
            InsertAt(low, std::move(e));
            return low;
        }
        if (_elements[low] < e) {
            InsertAt(low + 1, std::move(e));
            return low + 1;
        }
        equalAt = low;
    }
    // Behind the run of equal elements, so duplicates keep their arrival order.
    int index = equalAt + 1;
    while (index < _size && _elements[index] == e) {
        index++;
    }
    InsertAt(index, std::move(e));
    return index;
}

template <class TYPE>
template <class KEY>
int Array<TYPE>::BinarySearchIndex(const KEY& key) const {
    int low = 0;
    int n = 0;
    const int found = Halve(key, low, n);
    if (found >= 0) {
        return found;
    }
    return (n != 0 && _elements[low] == key) ? low : -1;
}

template <class TYPE>
template <class KEY>
int Array<TYPE>::Halve(const KEY& key, int& low, int& n) const {
    // n always counts the elements from low to high.
    low = 0;
    n = _size;
    int high = _size - 1;
    while (low <= high) {
        int half = n / 2;
        if (half == 0) {
            return -1;
        }
        bool even = (n & 1) == 0;
        int mid = even ? low + half - 1 : low + half;
        if (key < _elements[mid]) {
            high = mid - 1;
            n = even ? half - 1 : half;
        } else if (_elements[mid] < key) {
            low = mid + 1;
            n = half;
        } else {
            return mid;
        }
    }
    return -1;
}

template <class TYPE>
int Array<TYPE>::FindIndex(const TYPE& element) const {
    for (int i = 0; i < _size; i++) {
        if (_elements[i] == element) {
            return i;
        }
    }
    return -1;
}

template <class TYPE>
void Array<TYPE>::EraseIndex(int index) {
    CheckIndex(index);
    for (int i = index; i < _size - 1; i++) {
        _elements[i] = std::move(_elements[i + 1]);
    }
    _elements[_size - 1] = TYPE();
    _size--;
}

template <class TYPE>
void Array<TYPE>::Move(int fromIndex, int toIndex) {
    if (fromIndex == toIndex) {
        return;
    }
    int count = _size - fromIndex;
    int newSize = toIndex + count;
    while (newSize > _capacity) {
        Grow();
    }
    if (fromIndex > toIndex) {
        for (int i = 0; i < count; i++) {
            _elements[toIndex + i] = std::move(_elements[fromIndex + i]);
        }
        for (int i = newSize; i < _size; i++) {
            _elements[i] = TYPE();
        }
    } else {
        for (int i = count - 1; i >= 0; i--) {
            _elements[toIndex + i] = std::move(_elements[fromIndex + i]);
        }
        for (int i = fromIndex; i < toIndex && i < _size; i++) {
            _elements[i] = TYPE();
        }
    }
    _size = newSize;
}

template <class TYPE>
void Array<TYPE>::Clear() {
    for (int i = 0; i < _size; i++) {
        _elements[i] = TYPE();
    }
    _size = 0;
}

template <class TYPE>
void Array<TYPE>::Delete() {
    _grow = 0;
    _capacity = 0;
    _size = 0;
    FreeBlock(_elements);
    _elements = nullptr;
}

template <class TYPE>
void Array<TYPE>::Reserve(int count) {
    if (_size + count > _capacity) {
        GrowTo(_size + count);
    }
}

template <class TYPE>
void Array<TYPE>::Grow() {
    int newCapacity;
    if (_capacity == 0) {
        // A deleted array has grow 0; it must still be able to take elements.
        newCapacity = _grow > 0 ? _grow : 16;
    } else {
        int half = _capacity / 2;
        newCapacity = _capacity + (half == 0 ? 16 : (half > 65536 ? 65536 : half));
    }
    GrowTo(newCapacity);
}

template <class TYPE>
void Array<TYPE>::GrowTo(int newCapacity) {
    if (newCapacity < _size) {
        newCapacity = _size;
    }
    if constexpr (kPlain) {
        if (_elements && newCapacity > 0) {
            size_t newBytes = sizeof(TYPE) * static_cast<size_t>(newCapacity);
            _elements = static_cast<TYPE*>(Memory::Realloc(Memory::ObjectArrayHeap, _elements, newBytes));
            if (newCapacity > _capacity) {
                std::memset(static_cast<void*>(_elements + _capacity), 0,
                            sizeof(TYPE) * static_cast<size_t>(newCapacity - _capacity));
            }
            _capacity = newCapacity;
            return;
        }
    }
    TYPE* block = AllocBlock(newCapacity);
    for (int i = 0; i < _size; i++) {
        block[i] = std::move(_elements[i]);
    }
    FreeBlock(_elements);
    _elements = block;
    _capacity = newCapacity;
}

template <class TYPE>
void Array<TYPE>::Sort() {
    std::sort(begin(), end(), [](const TYPE& a, const TYPE& b) { return a < b; });
}

} // namespace Util
