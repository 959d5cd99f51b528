#pragma once

#include "foundation/math/float4.h"

namespace Math {

// A rotation quaternion x, y, z, w; the default is no rotation (0, 0, 0, 1).
// Transforms expect unit quaternions.
class quaternion {
public:
    quaternion() = default;
    quaternion(float x, float y, float z, float w) : _x(x), _y(y), _z(z), _w(w) {}
    // Entities keep their rotations as float4 values (x, y, z, w).
    explicit quaternion(const float4& v) : _x(v.x()), _y(v.y()), _z(v.z()), _w(v.w()) {}

    void set(float x, float y, float z, float w) {
        _x = x;
        _y = y;
        _z = z;
        _w = w;
    }

    float& x() { return _x; }
    float& y() { return _y; }
    float& z() { return _z; }
    float& w() { return _w; }
    float x() const { return _x; }
    float y() const { return _y; }
    float z() const { return _z; }
    float w() const { return _w; }

    float4 asfloat4() const { return float4(_x, _y, _z, _w); }
    quaternion conjugate() const { return quaternion(-_x, -_y, -_z, _w); }
    bool operator==(const quaternion& o) const { return _x == o._x && _y == o._y && _z == o._z && _w == o._w; }
    bool operator!=(const quaternion& o) const { return !(*this == o); }

    static quaternion identity() { return quaternion(); }
    // A turn of angleRad radians about the axis (x, y, z), which must be of unit length.
    static quaternion rotationaxis(const float4& axis, float angleRad);

private:
    float _x = 0.0f;
    float _y = 0.0f;
    float _z = 0.0f;
    float _w = 1.0f;
};

static_assert(sizeof(quaternion) == 16);

} // namespace Math
