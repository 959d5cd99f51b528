/*
 * Provides the class entry and the defaulted constructor and destructor of the graphics resource
 * base.
 */
#include "render/ResourceBase.h"

namespace Base {

CORVANE_IMPLEMENT_CLASS(Base::ResourceBase, "RSBS", Resources::Resource);

ResourceBase::ResourceBase() = default;

ResourceBase::~ResourceBase() = default;

} // namespace Base
