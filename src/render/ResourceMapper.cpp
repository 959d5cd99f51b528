/*
 * Implements the mapper base, in which only attaching and removing work. The other operations stop
 * with a fatal error, so an override that was forgotten shows up at its first call.
 */
#include "render/ResourceMapper.h"

#include "foundation/core/Debug.h"
#include "render/ManagedResource.h"
#include "render/ResourceLoader.h"

namespace Resources {

CORVANE_IMPLEMENT_CLASS(Resources::ResourceMapper, "RSMP", Core::RefCounted);

ResourceMapper::ResourceMapper() = default;

ResourceMapper::~ResourceMapper() = default;

// The manager's AttachMapper asks for the type before it stores the mapper, so a mapper without
// this override already fails there. Core::Error does not return, which is why no value follows
// it.
const Core::Rtti* ResourceMapper::GetResourceType() const {
    Core::Error("ResourceMapper::GetResourceType() called!");
}

// The flag is private to this class: an override has to call the base version, here and in
// OnRemoveFromServer, to keep IsAttachedToServer right.
void ResourceMapper::OnAttachToServer() {
    _attached = true;
}

void ResourceMapper::OnRemoveFromServer() {
    _attached = false;
}

Ptr<ManagedResource> ResourceMapper::OnCreateManagedResource(const Core::Rtti&, const ResourceId&, const Ptr<ResourceLoader>&) {
    Core::Error("ResourceMapper::OnCreateManagedResource() called!");
}

void ResourceMapper::OnDiscardManagedResource(const Ptr<ManagedResource>&) {
    Core::Error("ResourceMapper::OnDiscardManagedResource() called!");
}

void ResourceMapper::OnPrepare() {
    Core::Error("ResourceMapper::OnPrepare() called!");
}

void ResourceMapper::OnUpdate() {
    Core::Error("ResourceMapper::OnUpdate() called!");
}

int ResourceMapper::GetNumPendingResources() const {
    Core::Error("ResourceMapper::GetNumPendingResources() called!");
}

} // namespace Resources
