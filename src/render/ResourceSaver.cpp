/*
 * Keeps a saver's link to its resource. The resource holds the saver in turn, so the detach is
 * what breaks the cycle and lets both be released.
 */
#include "render/ResourceSaver.h"

#include "render/Resource.h"

namespace Resources {

CORVANE_IMPLEMENT_ABSTRACT_CLASS(Resources::ResourceSaver, "RSSV", Core::RefCounted);

ResourceSaver::ResourceSaver() = default;

ResourceSaver::~ResourceSaver() = default;

void ResourceSaver::OnAttachToResource(const Ptr<Resource>& resource) {
    _resource = resource;
}

void ResourceSaver::OnRemoveFromResource() {
    _resource = nullptr;
}

} // namespace Resources
