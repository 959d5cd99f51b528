/*
 * Adds only its own class identity and singleton bookkeeping to the Direct3D 9 display device.
 */
#include "graphics/display/DisplayDevice.h"

namespace CoreGraphics {

CORVANE_IMPLEMENT_CLASS(CoreGraphics::DisplayDevice, "DDVC", Direct3D9::D3D9DisplayDevice);

DisplayDevice::DisplayDevice() {
    CORVANE_CONSTRUCT_SINGLETON;
}

DisplayDevice::~DisplayDevice() {
    CORVANE_DESTRUCT_SINGLETON;
}

} // namespace CoreGraphics
