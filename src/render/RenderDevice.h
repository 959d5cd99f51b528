#pragma once

#include "render/D3D9RenderDevice.h"

namespace CoreGraphics {

// The render device the rest of the system uses.
class RenderDevice : public Direct3D9::D3D9RenderDevice {
    CORVANE_DECLARE_CLASS(CoreGraphics::RenderDevice);
    CORVANE_DECLARE_SINGLETON(RenderDevice)

public:
    RenderDevice();

protected:
    ~RenderDevice() override;
};

} // namespace CoreGraphics

CORVANE_REGISTER_CLASS(CoreGraphics::RenderDevice);
