#pragma once

#include "render/D3D9Shader.h"

namespace CoreGraphics {

// The shader the rest of the system uses.
class Shader : public Direct3D9::D3D9Shader {
    CORVANE_DECLARE_CLASS(CoreGraphics::Shader);

public:
    Shader();

protected:
    ~Shader() override;
};

} // namespace CoreGraphics

CORVANE_REGISTER_CLASS(CoreGraphics::Shader);
