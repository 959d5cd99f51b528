/*
 * Stores four edges and derives size and containment from them. Nothing sorts the edges, so with
 * left above right width() is negative and inside() rejects every point; top and bottom behave
 * alike.
 */
#pragma once

#include "foundation/math/float2.h"

namespace Math {

// An axis-aligned rectangle with y growing downwards: left, top, right, bottom.
class rectangle {
public:
    rectangle() = default;
    rectangle(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}

    void set(float l, float t, float r, float b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    // Edges (10, 20, 110, 70) give a width of 100 and a height of 50.
    float width() const { return right - left; }
    float height() const { return bottom - top; }
    // The edges count as inside.
    bool inside(float x, float y) const { return left <= x && x <= right && top <= y && y <= bottom; }
    bool inside(const float2& p) const { return inside(p.x(), p.y()); }

    // Exact comparison, so edges that differ only by rounding make rectangles unequal.
    bool operator==(const rectangle& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const rectangle& o) const { return !(*this == o); }

    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

static_assert(sizeof(rectangle) == 16);

} // namespace Math
