#include "w2d/W2DModel.h"

namespace W2D {

CORVANE_IMPLEMENT_CLASS(W2D::W2DModel, "W2ML", Resources::Resource);

W2DModel::W2DModel() : _points(4, Math::float4(0.0f, 0.0f, 0.0f, 1.0f)), _uvs(4, Math::float2(0.0f, 0.0f)) {}

W2DModel::~W2DModel() = default;

void W2DModel::SetPoints(const Util::FixedArray<Math::float4>& points) {
    const int count = points.Size() < 4 ? points.Size() : 4;
    for (int i = 0; i < count; i++) {
        _points[i] = Math::float4(points[i].x(), points[i].y(), points[i].z(), 1.0f);
    }
    _resubmit = true;
}

void W2DModel::SetUVs(const Util::FixedArray<Math::float2>& uvs) {
    const int count = uvs.Size() < 4 ? uvs.Size() : 4;
    for (int i = 0; i < count; i++) {
        _uvs[i] = uvs[i];
    }
}

void W2DModel::SetColour(const Math::float4& colour) {
    _colour = colour;
    _resubmit = true;
}

void W2DModel::SetVisible(bool visible) {
    if (_visible && !visible) {
        _resubmit = true;
    }
    _visible = visible;
}

} // namespace W2D
