/*
 * Float wrappers around the standard math functions, with angles in radians except for the input
 * of deg2rad().
 */
#include "foundation/math/scalar.h"

#include <cmath>

namespace Math {

float deg2rad(float degrees) {
    return static_cast<float>(static_cast<double>(degrees) * kPi / 180.0);
}

float abs(float value) {
    return std::fabs(value);
}

// Input outside -1 to 1 gives NaN, as in asin().
float acos(float value) {
    return static_cast<float>(std::acos(static_cast<double>(value)));
}

float asin(float value) {
    return static_cast<float>(std::asin(static_cast<double>(value)));
}

float tan(float value) {
    return static_cast<float>(std::tan(static_cast<double>(value)));
}

} // namespace Math
