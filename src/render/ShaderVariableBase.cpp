/*
 * Defines construction and destruction of an effect parameter, whose semantic stays
 * default-constructed until a subclass sets it.
 */
#include "render/ShaderVariableBase.h"

namespace Base {

CORVANE_IMPLEMENT_CLASS(Base::ShaderVariableBase, "SVRB", Core::RefCounted);

ShaderVariableBase::ShaderVariableBase() = default;

ShaderVariableBase::~ShaderVariableBase() = default;

} // namespace Base
