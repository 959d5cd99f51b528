/*
 * Defines construction and destruction of a variation, whose feature mask is 0 until a subclass
 * sets it.
 */
#include "render/ShaderVariationBase.h"

namespace Base {

CORVANE_IMPLEMENT_CLASS(Base::ShaderVariationBase, "SVBS", Core::RefCounted);

ShaderVariationBase::ShaderVariationBase() = default;

ShaderVariationBase::~ShaderVariationBase() = default;

} // namespace Base
