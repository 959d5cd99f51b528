/*
 * Shares managed resources between clients by id and leaves the work for each resource class to
 * its mapper. Mappers have to be attached before resources of their class are created. Creating
 * either adds a client to a known handle or has the mapper make one; discarding takes a client
 * away, and the last one removes the id from the table.
 */
#include "render/ResourceManager.h"

#include "foundation/core/Debug.h"
#include "render/ManagedResource.h"
#include "render/ResourceLoader.h"
#include "render/ResourceMapper.h"

namespace Resources {

CORVANE_IMPLEMENT_CLASS(Resources::ResourceManager, "RMGR", Core::RefCounted);

ResourceManager::ResourceManager() {
    CORVANE_CONSTRUCT_SINGLETON;
}

ResourceManager::~ResourceManager() {
    if (_isOpen) {
        Close();
    }
    CORVANE_DESTRUCT_SINGLETON;
}

void ResourceManager::Open() {
    _isOpen = true;
}

void ResourceManager::Close() {
    while (!_mappers.IsEmpty()) {
        // The local pointer keeps the mapper alive through its removal. The table entry is erased
        // only afterwards, because handles discarded on the way come back through
        // DiscardManagedResource, which looks the mapper up by class.
        Ptr<ResourceMapper> mapper = _mappers.ValueAtIndex(0);
        mapper->OnRemoveFromServer();
        _mappers.EraseAtIndex(0);
    }
    _isOpen = false;
}

void ResourceManager::AttachMapper(const Ptr<ResourceMapper>& mapper) {
    _mappers.Add(mapper->GetResourceType(), mapper);
    mapper->OnAttachToServer();
}

void ResourceManager::Prepare() {
    for (int i = 0; i < _mappers.Size(); ++i) {
        _mappers.ValueAtIndex(i)->OnPrepare();
    }
}

Ptr<ManagedResource> ResourceManager::CreateManagedResource(const Core::Rtti& resourceClass, const ResourceId& id,
                                                            const Ptr<ResourceLoader>& loader) {
    int index = _managedResources.FindIndex(id);
    if (index != -1) {
        // For a known id the class and loader arguments are not looked at: the handle stays as its
        // first request made it.
        Ptr<ManagedResource> existing = _managedResources.ValueAtIndex(index);
        existing->IncrClientCount();
        return existing;
    }
    Ptr<ResourceMapper> mapper = _mappers[&resourceClass];
    Ptr<ManagedResource> managed = mapper->OnCreateManagedResource(resourceClass, id, loader);
    _managedResources.Add(id, managed);
    return managed;
}

void ResourceManager::DiscardManagedResource(const Ptr<ManagedResource>& managedResource) {
    // A copy of our own, since the caller's reference may be to a pointer that is cleared or
    // erased on the way, and the handle is still read after the mapper call.
    Ptr<ManagedResource> managed = managedResource;
    // Runs for every discard, not just the last, and before the count drops, so the mapper still
    // sees the leaving client counted.
    _mappers[managed->GetResourceType()]->OnDiscardManagedResource(managed);
    managed->DecrClientCount();
    // With two clients, the first discard leaves a count of 1 and ends in the debug message; the
    // second reaches 0 and erases the entry.
    if (managed->GetClientCount() == 0) {
        int index = _managedResources.FindIndex(managed->GetResourceId());
        if (index != -1) {
            _managedResources.EraseAtIndex(index);
        }
        return;
    }
    Core::DebugPrintf("ResourceManager::DiscardManagedResource: client count for <%s> not 0\n",
                      managed->GetResourceId().AsCharPtr());
}

bool ResourceManager::HasManagedResource(const ResourceId& id) const {
    return _managedResources.Contains(id);
}

} // namespace Resources
