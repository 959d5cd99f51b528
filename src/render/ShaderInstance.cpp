/*
 * Provides the class entry of the shader instance, whose behaviour is inherited from the Direct3D
 * 9 class.
 */
#include "render/ShaderInstance.h"

namespace CoreGraphics {

CORVANE_IMPLEMENT_CLASS(CoreGraphics::ShaderInstance, "SINS", Direct3D9::D3D9ShaderInstance);

ShaderInstance::ShaderInstance() = default;

ShaderInstance::~ShaderInstance() = default;

} // namespace CoreGraphics
