/*
 * Component-wise bounds and the row-vector transform behind the box and matrix types. The bounds
 * let bbox grow its corners, and Transform is the step that matrix44::multiply repeats for each
 * row.
 */
#include "foundation/math/float4.h"

#include "foundation/core/Debug.h"
#include "foundation/math/matrix44.h"
#include "foundation/math/scalar.h"

namespace Math {

// Picks per component, w included: (1, 5, 0, 1) and (2, 3, 0, 1) give (1, 3, 0, 1). A comparison
// with NaN is false, so b's component is then taken.
float4 float4::minimize(const float4& a, const float4& b) {
    return float4(a._x < b._x ? a._x : b._x, a._y < b._y ? a._y : b._y,
                  a._z < b._z ? a._z : b._z, a._w < b._w ? a._w : b._w);
}

float4 float4::maximize(const float4& a, const float4& b) {
    return float4(a._x > b._x ? a._x : b._x, a._y > b._y ? a._y : b._y,
                  a._z > b._z ? a._z : b._z, a._w > b._w ? a._w : b._w);
}

float4 float4::Transform(const float4& v, const matrix44& m) {
    const float4& r0 = m.row(0);
    const float4& r1 = m.row(1);
    const float4& r2 = m.row(2);
    const float4& r3 = m.row(3);
    // With w = 1 row 3 is added in full, so a translation moves points; with w = 0 it drops out
    // and directions keep their value.
    return float4(v._x * r0._x + v._y * r1._x + v._z * r2._x + v._w * r3._x,
                  v._x * r0._y + v._y * r1._y + v._z * r2._y + v._w * r3._y,
                  v._x * r0._z + v._y * r1._z + v._z * r2._z + v._w * r3._z,
                  v._x * r0._w + v._y * r1._w + v._z * r2._w + v._w * r3._w);
}

float float4::length() const {
    Core::Error("todo float4::length()");
}

float4 float4::lerp(const float4& a, const float4& b, float t) {
    Core::Error("todo float4::lerp");
}

float float4::dot3(const float4& a, const float4& b) {
    Core::Error("todo float4::dot3");
}

float4 float4::normalize(const float4& v) {
    Core::Error("todo float4::normalize");
}

float float4::angle(const float4& a, const float4& b) {
    const float4 na = normalize(a);
    const float4 nb = normalize(b);
    return Math::acos(dot3(na, nb));
}

} // namespace Math
