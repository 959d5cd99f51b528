#pragma once

#include "render/D3D9ShaderVariable.h"

namespace CoreGraphics {

// The shader variable the rest of the system uses.
class ShaderVariable : public Direct3D9::D3D9ShaderVariable {
    CORVANE_DECLARE_CLASS(CoreGraphics::ShaderVariable);

public:
    ShaderVariable();

protected:
    ~ShaderVariable() override;
};

} // namespace CoreGraphics

CORVANE_REGISTER_CLASS(CoreGraphics::ShaderVariable);
