#pragma once

#include "foundation/math/float2.h"
#include "foundation/math/float4.h"
#include "foundation/util/FixedArray.h"
#include "render/Resource.h"

namespace W2D {

// One textured quad of the 2D scene: four corner points in virtual-screen
// units (w always 1), four texture coordinates, a colour. Reading ".wmdl"
// files and submitting the quad to the UI renderer come with the model
// loader; until then a model holds the values its users set and read.
class W2DModel : public Resources::Resource {
    CORVANE_DECLARE_CLASS(W2D::W2DModel);

public:
    W2DModel();

    // Takes x, y and z of the first four points; w becomes 1. Marks the quad
    // for resubmission.
    void SetPoints(const Util::FixedArray<Math::float4>& points);
    const Util::FixedArray<Math::float4>& GetPoints() const { return _points; }
    void SetUVs(const Util::FixedArray<Math::float2>& uvs);
    const Util::FixedArray<Math::float2>& GetUVs() const { return _uvs; }
    void SetColour(const Math::float4& colour);
    const Math::float4& GetColour() const { return _colour; }
    void SetVisible(bool visible);
    bool IsVisible() const { return _visible; }
    bool NeedsResubmit() const { return _resubmit; }
    void ClearResubmit() { _resubmit = false; }

protected:
    ~W2DModel() override;

private:
    Util::FixedArray<Math::float4> _points;
    Util::FixedArray<Math::float2> _uvs;
    Math::float4 _colour{1.0f, 1.0f, 1.0f, 1.0f};
    bool _visible = true;
    bool _resubmit = false;
};

} // namespace W2D

CORVANE_REGISTER_CLASS(W2D::W2DModel);
