#pragma once

// Scalar helpers of the math types. Each works in double and returns float,
// so results do not depend on how the compiler evaluates float expressions.

namespace Math {

constexpr double kPi = 3.141592653589793;

float deg2rad(float degrees);
float abs(float value);
float acos(float value);
float asin(float value);
float tan(float value);

} // namespace Math
