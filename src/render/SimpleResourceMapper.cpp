/*
 * Pairs each managed handle with the shared resource of the same id and fills the handle when the
 * load ends. Creation either fills it at once or puts the resource among the pending ones, which
 * OnPrepare polls until they are loaded or failed. Discarding for the last client gives back the
 * one use taken from the shared resource server and removes the id from both dictionaries. The
 * three classes must be set before the first create.
 */
#include "render/SimpleResourceMapper.h"

#include "foundation/core/Debug.h"
#include "render/ManagedResource.h"
#include "render/ResourceLoader.h"
#include "render/SharedResourceServer.h"

namespace Resources {

CORVANE_IMPLEMENT_CLASS(Resources::SimpleResourceMapper, "SRSM", Resources::ResourceMapper);

namespace {

// An id that is not pending is left alone, as when its load has already ended.
void SimpleResourceMapperErase(Util::Dictionary<ResourceId, Ptr<Resource>>& pending, const ResourceId& id) {
    int index = pending.FindIndex(id);
    if (index != -1) {
        pending.EraseAtIndex(index);
    }
}

} // namespace

SimpleResourceMapper::SimpleResourceMapper() = default;

SimpleResourceMapper::~SimpleResourceMapper() = default;

Ptr<ManagedResource> SimpleResourceMapper::OnCreateManagedResource(const Core::Rtti&, const ResourceId& id,
                                                                   const Ptr<ResourceLoader>& loader) {
    CORVANE_ASSERT_MSG(_resourceClass && _loaderClass && _managedResourceClass, "the mapper's classes are set");
    Ptr<ManagedResource> managed(static_cast<ManagedResource*>(_managedResourceClass->Create()));
    managed->IncrClientCount();
    managed->SetResourceId(id);
    managed->SetResourceType(_resourceClass);
    if (_placeholderResource.IsValid()) {
        managed->SetPlaceholder(_placeholderResource);
    }
    _managedResources.Add(id, managed);

    Ptr<ResourceLoader> useLoader = loader;
    // The loader matters only if the shared server has no resource of this id yet; an existing one
    // keeps its own.
    if (!useLoader.IsValid()) {
        useLoader = static_cast<ResourceLoader*>(_loaderClass->Create());
    }
    Ptr<Resource> resource = SharedResourceServer::Instance()->CreateSharedResource(id, *_resourceClass, useLoader);
    // The resource may already be in use elsewhere. A loaded one goes straight into the handle, a
    // pending one is joined with its asynchronous flag untouched, and in another state, such as an
    // earlier failure, a load is started here.
    Resource::State state = resource->GetState();
    if (state == Resource::Loaded) {
        managed->SetResource(resource);
    } else if (state == Resource::Pending) {
        _pendingResources.Add(id, resource);
    } else {
        resource->SetAsyncEnabled(IsAsyncEnabled());
        if (resource->Load() == Resource::Pending) {
            _pendingResources.Add(id, resource);
        } else {
            // Reached by a load that failed at once as well as by a finished one: the handle then
            // gets the failed resource itself, not the placeholder as in OnPrepare.
            managed->SetResource(resource);
        }
    }
    return managed;
}

void SimpleResourceMapper::OnDiscardManagedResource(const Ptr<ManagedResource>& managedResource) {
    if (managedResource->GetClientCount() != 1) {
        return;
    }
    // This copy keeps the handle alive when its dictionary entry is erased below.
    Ptr<ManagedResource> managed = managedResource;
    const ResourceId id = managed->GetResourceId();
    SharedResourceServer::Instance()->UnregisterSharedResource(id);
    SimpleResourceMapperErase(_pendingResources, id);
    managed->SetResource(nullptr);
    managed->SetPlaceholder(nullptr);
    int index = _managedResources.FindIndex(id);
    if (index != -1) {
        _managedResources.EraseAtIndex(index);
    }
}

void SimpleResourceMapper::OnPrepare() {
    int i = 0;
    // Erasing puts another entry at place i, so i grows only past entries that stay. With A and B
    // pending and A loaded, B is looked at next, at index 0.
    while (i < _pendingResources.Size()) {
        Ptr<Resource> resource = _pendingResources.ValueAtIndex(i);
        Resource::State state = resource->Load();
        if (state != Resource::Loaded && state != Resource::Failed) {
            ++i;
            continue;
        }
        const ResourceId& id = _pendingResources.KeyAtIndex(i);
        Ptr<ManagedResource>& managed = _managedResources[id];
        if (state == Resource::Loaded) {
            managed->SetResource(resource);
        } else if (_placeholderResource.IsValid()) {
            // Without a placeholder the handle stays as it was. The entry is dropped in both
            // cases, so a failed load is not tried again here.
            managed->SetResource(_placeholderResource);
        }
        // Comes last because id may refer to the key that is erased.
        _pendingResources.EraseAtIndex(i);
    }
}

void SimpleResourceMapper::OnUpdate() {}

void SimpleResourceMapper::OnRemoveFromServer() {
    while (!_managedResources.IsEmpty()) {
        Ptr<ManagedResource> managed = _managedResources.ValueAtIndex(_managedResources.Size() - 1);
        // OnDiscardManagedResource ignores a count other than 1, and it is the one that erases the
        // entry; without lowering the count first, the outer loop would not end.
        while (managed->GetClientCount() > 1) {
            managed->DecrClientCount();
        }
        OnDiscardManagedResource(managed);
    }
    ResourceMapper::OnRemoveFromServer();
}

} // namespace Resources
