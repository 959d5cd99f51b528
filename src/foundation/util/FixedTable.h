#pragma once

#include "foundation/core/Debug.h"

#include <cstddef>
#include <utility>

namespace Util {

// A rectangular table of width x height elements, stored row after row: the
// element of column x and row y is element y * width + x. The block is an
// array allocation (Object Array heap). A new table is 0 x 0 with no block.
template <class TYPE>
class FixedTable {
public:
    FixedTable() = default;
    FixedTable(int width, int height) { SetSize(width, height); }
    FixedTable(const FixedTable& other) { CopyFrom(other); }
    FixedTable(FixedTable&& other) noexcept
        : _width(other._width), _height(other._height), _elements(other._elements) {
        other._width = 0;
        other._height = 0;
        other._elements = nullptr;
    }
    ~FixedTable() { delete[] _elements; }

    FixedTable& operator=(const FixedTable& other) {
        if (this != &other) {
            CopyFrom(other);
        }
        return *this;
    }
    FixedTable& operator=(FixedTable&& other) noexcept {
        if (this != &other) {
            delete[] _elements;
            _width = std::exchange(other._width, 0);
            _height = std::exchange(other._height, 0);
            _elements = std::exchange(other._elements, nullptr);
        }
        return *this;
    }

    // Frees the old elements; when both sizes are above 0 allocates width x
    // height default elements. The sizes are stored either way.
    void SetSize(int width, int height) {
        delete[] _elements;
        _elements = nullptr;
        _width = width;
        _height = height;
        if (width > 0 && height > 0) {
            _elements = new TYPE[static_cast<size_t>(width) * static_cast<size_t>(height)]();
        }
    }

    int Width() const { return _width; }
    int Height() const { return _height; }

    // The cell must lie inside the table.
    void Set(int x, int y, const TYPE& value) { At(x, y) = value; }
    TYPE& At(int x, int y) {
        CheckCell(x, y);
        return _elements[static_cast<size_t>(y) * _width + x];
    }
    const TYPE& At(int x, int y) const {
        CheckCell(x, y);
        return _elements[static_cast<size_t>(y) * _width + x];
    }

private:
    void CheckCell(int x, int y) const {
        CORVANE_ASSERT(_elements != nullptr && x >= 0 && x < _width && y >= 0 && y < _height);
    }
    void CopyFrom(const FixedTable& other) {
        SetSize(other._width, other._height);
        if (_elements != nullptr) {
            const size_t count = static_cast<size_t>(_width) * static_cast<size_t>(_height);
            for (size_t i = 0; i < count; i++) {
                _elements[i] = other._elements[i];
            }
        }
    }

    int _width = 0;
    int _height = 0;
    TYPE* _elements = nullptr;
};

} // namespace Util
