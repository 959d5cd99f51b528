/*
 * Builds a rotation quaternion from half the angle: a quarter turn about z gives (0, 0, 0.7071,
 * 0.7071).
 */
#include "foundation/math/quaternion.h"

#include <cmath>

namespace Math {

quaternion quaternion::rotationaxis(const float4& axis, float angleRad) {
    const double half = static_cast<double>(angleRad) * 0.5;
    const float s = static_cast<float>(std::sin(half));
    return quaternion(axis.x() * s, axis.y() * s, axis.z() * s, static_cast<float>(std::cos(half)));
}

} // namespace Math
