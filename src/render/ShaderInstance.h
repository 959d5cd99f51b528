#pragma once

#include "render/D3D9ShaderInstance.h"

namespace CoreGraphics {

// The shader instance the rest of the system uses.
class ShaderInstance : public Direct3D9::D3D9ShaderInstance {
    CORVANE_DECLARE_CLASS(CoreGraphics::ShaderInstance);

public:
    ShaderInstance();

protected:
    ~ShaderInstance() override;
};

} // namespace CoreGraphics

CORVANE_REGISTER_CLASS(CoreGraphics::ShaderInstance);
