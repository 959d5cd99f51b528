#pragma once

#include "foundation/math/float4.h"
#include "foundation/math/vector.h"

namespace Math {

// A position: a float4 whose w is 1.
class point : public float4 {
public:
    point() : float4(0.0f, 0.0f, 0.0f, 1.0f) {}
    point(float x, float y, float z) : float4(x, y, z, 1.0f) {}
    // Takes x, y and z; w becomes 1.
    explicit point(const float4& v) : float4(v.x(), v.y(), v.z(), 1.0f) {}

    point operator+(const vector& v) const { return point(x() + v.x(), y() + v.y(), z() + v.z()); }
    point operator-(const vector& v) const { return point(x() - v.x(), y() - v.y(), z() - v.z()); }
    vector operator-(const point& p) const { return vector(x() - p.x(), y() - p.y(), z() - p.z()); }
};

static_assert(sizeof(point) == 16);

} // namespace Math
