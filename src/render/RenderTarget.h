#pragma once

#include "render/D3D9RenderTarget.h"

namespace CoreGraphics {

// The render target the rest of the system uses.
class RenderTarget : public Direct3D9::D3D9RenderTarget {
    CORVANE_DECLARE_CLASS(CoreGraphics::RenderTarget);

public:
    RenderTarget() = default;

protected:
    ~RenderTarget() override = default;
};

} // namespace CoreGraphics

CORVANE_REGISTER_CLASS(CoreGraphics::RenderTarget);
