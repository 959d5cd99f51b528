#pragma once

#include "foundation/math/float4.h"

namespace Math {

// A direction or extent: a float4 whose w is 0.
class vector : public float4 {
public:
    vector() : float4(0.0f, 0.0f, 0.0f, 0.0f) {}
    vector(float x, float y, float z) : float4(x, y, z, 0.0f) {}
    // Takes x, y and z; w becomes 0.
    explicit vector(const float4& v) : float4(v.x(), v.y(), v.z(), 0.0f) {}
};

static_assert(sizeof(vector) == 16);

} // namespace Math
