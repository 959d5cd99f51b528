#pragma once

#include "foundation/util/Dictionary.h"
#include "render/ResourceMapper.h"

namespace Resources {

// The mapper of one resource class with one loader class and one managed
// resource class. It makes each resource through the shared resource server,
// loads it with its own asynchronous flag and, once a frame, advances the
// loads still pending. A load that fails through the IO thread leaves the
// placeholder resource in its handle when the mapper has one.
class SimpleResourceMapper : public ResourceMapper {
    CORVANE_DECLARE_CLASS(Resources::SimpleResourceMapper);

public:
    SimpleResourceMapper();

    // Set by the owner straight after creating the mapper.
    void SetResourceClass(const Core::Rtti& resourceClass) { _resourceClass = &resourceClass; }
    void SetResourceLoaderClass(const Core::Rtti& loaderClass) { _loaderClass = &loaderClass; }
    void SetManagedResourceClass(const Core::Rtti& managedClass) { _managedResourceClass = &managedClass; }
    void SetPlaceholderResource(const Ptr<Resource>& placeholder) { _placeholderResource = placeholder; }
    const Ptr<Resource>& GetPlaceholderResource() const { return _placeholderResource; }

    const Core::Rtti* GetResourceType() const override { return _resourceClass; }
    // Discards every handle once, whatever its client count.
    void OnRemoveFromServer() override;
    Ptr<ManagedResource> OnCreateManagedResource(const Core::Rtti& resourceClass, const ResourceId& id,
                                                 const Ptr<ResourceLoader>& loader) override;
    // Acts only for the last client (a count of exactly 1).
    void OnDiscardManagedResource(const Ptr<ManagedResource>& managedResource) override;
    void OnPrepare() override;
    void OnUpdate() override;
    int GetNumPendingResources() const override { return _pendingResources.Size(); }

protected:
    ~SimpleResourceMapper() override;

private:
    const Core::Rtti* _resourceClass = nullptr;
    const Core::Rtti* _loaderClass = nullptr;
    const Core::Rtti* _managedResourceClass = nullptr;
    Ptr<Resource> _placeholderResource;
    Util::Dictionary<ResourceId, Ptr<ManagedResource>> _managedResources;
    Util::Dictionary<ResourceId, Ptr<Resource>> _pendingResources;
};

} // namespace Resources

CORVANE_REGISTER_CLASS(Resources::SimpleResourceMapper);
