/*
 * Ties the render device class to its Direct3D 9 parent and sets and clears the singleton as the
 * object comes and goes.
 */
#include "render/RenderDevice.h"

namespace CoreGraphics {

CORVANE_IMPLEMENT_CLASS(CoreGraphics::RenderDevice, "RDVC", Direct3D9::D3D9RenderDevice);

RenderDevice::RenderDevice() {
    CORVANE_CONSTRUCT_SINGLETON;
}

RenderDevice::~RenderDevice() {
    CORVANE_DESTRUCT_SINGLETON;
}

} // namespace CoreGraphics
