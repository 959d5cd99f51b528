/*
 * Supplies the default constructor and destructor of the concrete shader variable, whose behaviour
 * is inherited.
 */
#include "render/ShaderVariable.h"

namespace CoreGraphics {

CORVANE_IMPLEMENT_CLASS(CoreGraphics::ShaderVariable, "SHDV", Direct3D9::D3D9ShaderVariable);

ShaderVariable::ShaderVariable() = default;

ShaderVariable::~ShaderVariable() = default;

} // namespace CoreGraphics
