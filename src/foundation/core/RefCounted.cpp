/*
 * Defines the class object whose null parent ends the IsDerivedFrom walk.
 */
#include "foundation/core/RefCounted.h"

namespace Core {

CORVANE_IMPLEMENT_ROOT_CLASS(Core::RefCounted, "REFC");

RefCounted::~RefCounted() = default;

} // namespace Core
