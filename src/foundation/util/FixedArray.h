/*
 * Owns one block of elements together with its count. SetSize and assignment from another array
 * drop the old block, so elements do not survive a resize and pointers or iterators into them
 * become invalid. Copying duplicates the elements; moving hands the block over and leaves the
 * source empty. An empty array has size 0 and a null block.
 */
#pragma once

#include "foundation/core/Debug.h"

#include <utility>

namespace Util {

// An array whose size is set explicitly and never grows. Elements are
// default-constructed when the block is allocated (an array allocation).
template <class TYPE>
class FixedArray {
public:
    using Iterator = TYPE*;
    using ConstIterator = const TYPE*;

    FixedArray() = default;
    explicit FixedArray(int size) { SetSize(size); }
    FixedArray(int size, const TYPE& fillValue) {
        SetSize(size);
        Fill(fillValue);
    }
    FixedArray(const FixedArray& other) { CopyFrom(other); }
    FixedArray(FixedArray&& other) noexcept : _size(other._size), _elements(other._elements) {
        // The source must let go of the block, or both destructors would free it.
        other._size = 0;
        other._elements = nullptr;
    }
    ~FixedArray() { Delete(); }

    FixedArray& operator=(const FixedArray& other) {
        // On self-assignment, Delete would free the very elements CopyFrom is about to read.
        if (this != &other) {
            Delete();
            CopyFrom(other);
        }
        return *this;
    }
    FixedArray& operator=(FixedArray&& other) noexcept {
        if (this != &other) {
            Delete();
            _size = other._size;
            _elements = other._elements;
            other._size = 0;
            other._elements = nullptr;
        }
        return *this;
    }

    // The index must be below the size.
    TYPE& operator[](int index) {
        CheckIndex(index);
        return _elements[index];
    }
    const TYPE& operator[](int index) const {
        CheckIndex(index);
        return _elements[index];
    }
    bool operator==(const FixedArray& other) const {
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
    bool operator!=(const FixedArray& other) const { return !(*this == other); }

    int Size() const { return _size; }
    bool IsEmpty() const { return _size == 0; }
    // Drops the elements and makes that many default ones.
    void SetSize(int size) {
        // Runs for every size, so 0 or a negative one leaves the array empty.
        Delete();
        if (size > 0) {
            // The trailing () zeroes plain types such as int and pointers, which would otherwise
            // start undefined.
            _elements = new TYPE[size]();
            _size = size;
        }
    }
    void Fill(const TYPE& value) {
        for (int i = 0; i < _size; i++) {
            _elements[i] = value;
        }
    }
    // Drops the elements; the size becomes 0.
    void Clear() { Delete(); }

    // An empty array gives null for both begin and end, so a range loop runs zero times.
    Iterator begin() { return _elements; }
    Iterator end() { return _elements + _size; }
    ConstIterator begin() const { return _elements; }
    ConstIterator end() const { return _elements + _size; }

private:
    // Checks nothing when NDEBUG is defined, so callers must keep to the range themselves.
    void CheckIndex(int index) const {
#ifndef NDEBUG
        CORVANE_ASSERT(index >= 0 && index < _size);
#endif
    }
    void Delete() {
        delete[] _elements;
        _elements = nullptr;
        _size = 0;
    }
    // Expects this array to be empty, since it overwrites the pointer without freeing a block.
    void CopyFrom(const FixedArray& other) {
        if (other._size > 0) {
            _elements = new TYPE[other._size]();
            _size = other._size;
            for (int i = 0; i < _size; i++) {
                _elements[i] = other._elements[i];
            }
        }
    }

    int _size = 0;
    TYPE* _elements = nullptr;
};

} // namespace Util
