/*
 * Provides the class entry of the render target, whose behaviour is inherited from the Direct3D 9
 * class.
 */
#include "render/RenderTarget.h"

namespace CoreGraphics {

CORVANE_IMPLEMENT_CLASS(CoreGraphics::RenderTarget, "RTGT", Direct3D9::D3D9RenderTarget);

} // namespace CoreGraphics
