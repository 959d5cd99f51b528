/*
 * Provides the class entry of the shader, whose behaviour is inherited from the Direct3D 9 class.
 */
#include "render/Shader.h"

namespace CoreGraphics {

CORVANE_IMPLEMENT_CLASS(CoreGraphics::Shader, "SHDR", Direct3D9::D3D9Shader);

Shader::Shader() = default;

Shader::~Shader() = default;

} // namespace CoreGraphics
