#pragma once

#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"

namespace W2DGameFeature {

// A placement by translation, rotation and scale, each about its own pivot,
// and the matrix it makes: scale about the scale pivot, turn about the
// rotation pivot, then move. The matrix is rebuilt only after a change.
class PivotTransform {
public:
    void SetTranslation(const Math::float4& value);
    // A rotation quaternion (x, y, z, w).
    void SetRotation(const Math::float4& value);
    void SetRotatePivot(const Math::float4& value);
    const Math::matrix44& GetMatrix();

    // Users may set these directly and then set `dirty`.
    Math::float4 translation{0.0f, 0.0f, 0.0f, 1.0f};
    Math::float4 rotation{0.0f, 0.0f, 0.0f, 1.0f};
    Math::float4 scale{1.0f, 1.0f, 1.0f, 0.0f};
    Math::float4 rotatePivot{0.0f, 0.0f, 0.0f, 1.0f};
    Math::float4 scalePivot{0.0f, 0.0f, 0.0f, 1.0f};
    Math::matrix44 matrix;
    bool dirty = false;
};

} // namespace W2DGameFeature
