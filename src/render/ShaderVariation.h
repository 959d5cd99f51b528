#pragma once

#include "render/D3D9ShaderVariation.h"

namespace CoreGraphics {

// The shader variation the rest of the system uses.
class ShaderVariation : public Direct3D9::D3D9ShaderVariation {
    CORVANE_DECLARE_CLASS(CoreGraphics::ShaderVariation);

public:
    ShaderVariation();

protected:
    ~ShaderVariation() override;
};

} // namespace CoreGraphics

CORVANE_REGISTER_CLASS(CoreGraphics::ShaderVariation);
