/*
 * Gives loaders their default behaviour: keep the resource on attach, release it on removal, and
 * load nothing.
 */
#include "render/ResourceLoader.h"

namespace Resources {

CORVANE_IMPLEMENT_CLASS(Resources::ResourceLoader, "RSLD", Core::RefCounted);

ResourceLoader::ResourceLoader() = default;

ResourceLoader::~ResourceLoader() = default;

void ResourceLoader::OnAttachToResource(const Ptr<Resource>& resource) {
    _resource = resource;
}

void ResourceLoader::OnRemoveFromResource() {
    // The cancel comes before the pointer is cleared, so an overriding OnLoadCancelled can still
    // reach the resource.
    if (_state == Resource::Pending) {
        OnLoadCancelled();
    }
    _resource = nullptr;
}

bool ResourceLoader::CanLoadAsync() const {
    return false;
}

// The state is left alone, so Resource::Load through a plain base loader reports Initial, not
// Loaded.
bool ResourceLoader::OnLoadRequested() {
    return true;
}

void ResourceLoader::OnLoadCancelled() {
    _state = Resource::Cancelled;
}

bool ResourceLoader::OnPending() {
    return false;
}

} // namespace Resources
