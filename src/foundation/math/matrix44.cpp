/*
 * Builds and combines 4x4 transforms for row vectors. The factories fill rows directly, and
 * multiply() chains two matrices by sending the rows of the first through float4::Transform with
 * the second. Transformation() is the largest user: it turns its quaternions into matrices with
 * the local RotationOf() and multiplies nine simple steps together in the order they act on a
 * point.
 */
#include "foundation/math/matrix44.h"

#include "foundation/core/Debug.h"
#include "foundation/math/quaternion.h"

#include <cmath>

namespace Math {

namespace {

// The rotation of a unit quaternion in the row-vector convention. The public
// rotationquaternion() is still a placeholder; Transformation needs the real one.
matrix44 RotationOf(const quaternion& q) {
    // The formula holds for unit length only; another length would mix scaling into the result. A
    // quarter turn about z, (0, 0, 0.7071, 0.7071), gives row 0 = (0, 1, 0, 0), so x goes to y as
    // in rotationz().
    const float x = q.x(), y = q.y(), z = q.z(), w = q.w();
    return matrix44(float4(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + z * w), 2.0f * (x * z - y * w), 0.0f),
                    float4(2.0f * (x * y - z * w), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + x * w), 0.0f),
                    float4(2.0f * (x * z + y * w), 2.0f * (y * z - x * w), 1.0f - 2.0f * (x * x + y * y), 0.0f),
                    float4(0.0f, 0.0f, 0.0f, 1.0f));
}

} // namespace

matrix44::matrix44()
    : _rows{float4(1.0f, 0.0f, 0.0f, 0.0f), float4(0.0f, 1.0f, 0.0f, 0.0f), float4(0.0f, 0.0f, 1.0f, 0.0f),
            float4(0.0f, 0.0f, 0.0f, 1.0f)} {}

matrix44::matrix44(const float4& row0, const float4& row1, const float4& row2, const float4& row3)
    : _rows{row0, row1, row2, row3} {}

// The row indexes the array unchecked and must be 0 to 3; a column other than 0, 1 or 2 selects w.
float matrix44::at(int row, int col) const {
    const float4& r = _rows[row];
    switch (col) {
    case 0: return r.x();
    case 1: return r.y();
    case 2: return r.z();
    default: return r.w();
    }
}

void matrix44::set(int row, int col, float value) {
    float4& r = _rows[row];
    switch (col) {
    case 0: r.x() = value; break;
    case 1: r.y() = value; break;
    case 2: r.z() = value; break;
    default: r.w() = value; break;
    }
}

bool matrix44::operator==(const matrix44& o) const {
    return _rows[0] == o._rows[0] && _rows[1] == o._rows[1] && _rows[2] == o._rows[2] && _rows[3] == o._rows[3];
}

bool matrix44::isidentity() const {
    // There is no tolerance: a rotationz() by a float full turn leaves a tiny sine and does not
    // count as identity.
    return *this == matrix44();
}

matrix44 matrix44::rotationz(float angleRad) {
    const float c = static_cast<float>(std::cos(static_cast<double>(angleRad)));
    const float s = static_cast<float>(std::sin(static_cast<double>(angleRad)));
    // Row 0 is where the x axis lands and row 1 where the y axis lands, hence the minus sign in
    // row 1.
    return matrix44(float4(c, s, 0.0f, 0.0f), float4(-s, c, 0.0f, 0.0f), float4(0.0f, 0.0f, 1.0f, 0.0f),
                    float4(0.0f, 0.0f, 0.0f, 1.0f));
}

matrix44 matrix44::translation(float x, float y, float z) {
    matrix44 m;
    m._rows[3].set(x, y, z, 1.0f);
    return m;
}

matrix44 matrix44::scaling(float x, float y, float z) {
    return matrix44(float4(x, 0.0f, 0.0f, 0.0f), float4(0.0f, y, 0.0f, 0.0f), float4(0.0f, 0.0f, z, 0.0f),
                    float4(0.0f, 0.0f, 0.0f, 1.0f));
}

// The result is a new matrix, so assigning it back to an operand, as Transformation() does, is
// fine.
matrix44 matrix44::multiply(const matrix44& a, const matrix44& b) {
    // Each row of the product is that row of a transformed by b.
    return matrix44(float4::Transform(a._rows[0], b), float4::Transform(a._rows[1], b),
                    float4::Transform(a._rows[2], b), float4::Transform(a._rows[3], b));
}

matrix44 matrix44::Transformation(const float4& scalingCenter, const quaternion& scalingRotation,
                                  const float4& scale, const float4& rotationCenter,
                                  const quaternion& rotation, const float4& translation) {
    // Scaling and rotation both act about the origin, so each centre is moved there first and
    // moved back afterwards.
    const matrix44 toScalingCenter = matrix44::translation(-scalingCenter.x(), -scalingCenter.y(), -scalingCenter.z());
    const matrix44 fromScalingCenter = matrix44::translation(scalingCenter.x(), scalingCenter.y(), scalingCenter.z());
    const matrix44 toRotationCenter = matrix44::translation(-rotationCenter.x(), -rotationCenter.y(), -rotationCenter.z());
    const matrix44 fromRotationCenter = matrix44::translation(rotationCenter.x(), rotationCenter.y(), rotationCenter.z());

    matrix44 m = toScalingCenter;
    // The conjugate undoes the scaling rotation, bringing the turned axes onto x, y and z for the
    // scale. With a quarter turn about z and scale (2, 1, 1), (0, 1, 0) becomes (1, 0, 0), then
    // (2, 0, 0), then (0, 2, 0).
    m = multiply(m, RotationOf(scalingRotation.conjugate()));
    m = multiply(m, matrix44::scaling(scale.x(), scale.y(), scale.z()));
    m = multiply(m, RotationOf(scalingRotation));
    m = multiply(m, fromScalingCenter);
    // The rotation centre refers to the already scaled position. Scaling (3, 0, 0) by 2 about (1,
    // 0, 0) gives (5, 0, 0); a quarter turn about z around (1, 0, 0) then gives (1, 4, 0).
    m = multiply(m, toRotationCenter);
    m = multiply(m, RotationOf(rotation));
    m = multiply(m, fromRotationCenter);
    m = multiply(m, matrix44::translation(translation.x(), translation.y(), translation.z()));
    return m;
}

matrix44 matrix44::reflect(const float4& plane) {
    Core::Error("todo reflect");
}

void matrix44::decompose(float4& outScale, quaternion& outRotation, float4& outTranslation) const {
    Core::Error("todo decompose");
}

matrix44 matrix44::affinetransformation(float scale, const float4& rotationCenter, const quaternion& rotation,
                                        const float4& translation) {
    Core::Error("todo affinetransformation");
}

matrix44 matrix44::rotationquaternion(const quaternion& q) {
    Core::Error("todo rotationquaternion");
}

} // namespace Math
