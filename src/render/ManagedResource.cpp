/*
 * Implements the handle's class entry and default lifetime; its logic is inline in the header.
 */
#include "render/ManagedResource.h"

namespace Resources {

CORVANE_IMPLEMENT_CLASS(Resources::ManagedResource, "MGRS", Core::RefCounted);

ManagedResource::ManagedResource() = default;

ManagedResource::~ManagedResource() = default;

} // namespace Resources
