/*
 * Supplies the default constructor and destructor of the concrete shader variation, whose
 * behaviour is inherited.
 */
#include "render/ShaderVariation.h"

namespace CoreGraphics {

CORVANE_IMPLEMENT_CLASS(CoreGraphics::ShaderVariation, "SHVR", Direct3D9::D3D9ShaderVariation);

ShaderVariation::ShaderVariation() = default;

ShaderVariation::~ShaderVariation() = default;

} // namespace CoreGraphics
