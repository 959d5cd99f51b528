/*
 * Collects the parts of a placement and builds the matrix from them on demand: the setters just
 * mark it dirty, so several changes in a row cost one rebuild.
 */
#include "w2d/PivotTransform.h"

#include "foundation/math/quaternion.h"

namespace W2DGameFeature {

void PivotTransform::SetTranslation(const Math::float4& value) {
    translation = Math::float4(value.x(), value.y(), value.z(), 1.0f);
    dirty = true;
}

void PivotTransform::SetRotation(const Math::float4& value) {
    rotation = value;
    dirty = true;
}

void PivotTransform::SetRotatePivot(const Math::float4& value) {
    rotatePivot = Math::float4(value.x(), value.y(), value.z(), 1.0f);
    dirty = true;
}

// The reference is to the member, so a later rebuild changes what earlier callers still hold.
const Math::matrix44& PivotTransform::GetMatrix() {
    if (dirty) {
        matrix = Math::matrix44::Transformation(scalePivot, Math::quaternion(), scale, rotatePivot,
                                                Math::quaternion(rotation), translation);
        dirty = false;
    }
    return matrix;
}

} // namespace W2DGameFeature
