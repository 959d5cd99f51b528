#pragma once

#include "graphics/display/D3D9DisplayDevice.h"

namespace CoreGraphics {

// The display device the rest of the system uses.
class DisplayDevice : public Direct3D9::D3D9DisplayDevice {
    CORVANE_DECLARE_CLASS(CoreGraphics::DisplayDevice);
    CORVANE_DECLARE_SINGLETON(DisplayDevice)

public:
    DisplayDevice();

protected:
    ~DisplayDevice() override;
};

} // namespace CoreGraphics

CORVANE_REGISTER_CLASS(CoreGraphics::DisplayDevice);
