/*
 * Keeps one resource per id in a dictionary and counts its users in the resource's own use count.
 * A create either raises the count of the existing entry or makes an object and registers it, so
 * each create needs one matching unregister. When the count is no longer above zero, the resource
 * is unloaded and its entry removed.
 */
#include "render/SharedResourceServer.h"

#include "foundation/core/Debug.h"
#include "render/ResourceLoader.h"
#include "render/ResourceSaver.h"

namespace Resources {

CORVANE_IMPLEMENT_CLASS(Resources::SharedResourceServer, "SRSV", Core::RefCounted);

SharedResourceServer::SharedResourceServer() {
    CORVANE_CONSTRUCT_SINGLETON;
}

SharedResourceServer::~SharedResourceServer() {
    CORVANE_DESTRUCT_SINGLETON;
}

Ptr<Resource> SharedResourceServer::CreateSharedResource(const ResourceId& id, const Core::Rtti& resourceClass) {
    return CreateSharedResource(id, resourceClass, nullptr);
}

Ptr<Resource> SharedResourceServer::CreateSharedResource(const ResourceId& id, const Core::Rtti& resourceClass,
                                                         const Ptr<ResourceLoader>& loader) {
    int index = _sharedResources.FindIndex(id);
    if (index != -1) {
        Ptr<Resource> existing = _sharedResources.ValueAtIndex(index);
        existing->IncrUseCount();
        return existing;
    }
    // The static_cast below is unchecked, so a class of another family has to be stopped here.
    CORVANE_ASSERT_MSG(resourceClass.IsDerivedFrom(Resource::RTTI), "a shared resource is a Resources::Resource");
    Ptr<Resource> resource(static_cast<Resource*>(resourceClass.Create()));
    // The id must be set before registering, which uses it as the dictionary key.
    resource->SetResourceId(id);
    resource->SetLoader(loader);
    RegisterSharedResource(resource);
    return resource;
}

void SharedResourceServer::RegisterSharedResource(const Ptr<Resource>& resource) {
    resource->IncrUseCount();
    _sharedResources.Add(resource->GetResourceId(), resource);
}

void SharedResourceServer::UnregisterSharedResource(const Ptr<Resource>& resource) {
    Ptr<Resource> held = resource;  // the dictionary's reference may be the last but the caller's
    held->DecrUseCount();
    // After two creates of one id, the first unregister leaves one user and stops here; the second
    // goes on to unload.
    if (held->GetUseCount() > 0) {
        return;
    }
    // Unload runs while loader and saver are still attached. They are detached afterwards, so a
    // resource that someone still points to does not hold on to them.
    held->Unload();
    held->SetLoader(nullptr);
    held->SetSaver(nullptr);
    int index = _sharedResources.FindIndex(held->GetResourceId());
    if (index != -1) {
        _sharedResources.EraseAtIndex(index);
    }
}

void SharedResourceServer::UnregisterSharedResource(const ResourceId& id) {
    Ptr<Resource> resource = _sharedResources[id];
    UnregisterSharedResource(resource);
}

bool SharedResourceServer::HasSharedResource(const ResourceId& id) const {
    return _sharedResources.Contains(id);
}

} // namespace Resources
