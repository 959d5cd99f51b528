#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/core/Singleton.h"
#include "foundation/util/Dictionary.h"
#include "render/Resource.h"

namespace Resources {

class ManagedResource;
class ResourceLoader;
class ResourceMapper;

// Hands out managed resources by class and id through the mapper attached
// for the class; a known id only gains a client. Clients never wait: a
// handle yields its placeholder until its resource has loaded, and Prepare,
// once a frame, completes the loads that went through the IO thread.
// Main thread only.
class ResourceManager : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Resources::ResourceManager);
    CORVANE_DECLARE_SINGLETON(ResourceManager)

public:
    ResourceManager();

    void Open();
    // Removes every mapper, which discards each of its handles once.
    void Close();
    bool IsOpen() const { return _isOpen; }

    void AttachMapper(const Ptr<ResourceMapper>& mapper);
    bool HasMapper(const Core::Rtti& resourceClass) const { return _mappers.Contains(&resourceClass); }
    void Prepare();
    // The class needs an attached mapper; a null loader takes the mapper's
    // loader class.
    Ptr<ManagedResource> CreateManagedResource(const Core::Rtti& resourceClass, const ResourceId& id,
                                               const Ptr<ResourceLoader>& loader = nullptr);
    // One call per client taken.
    void DiscardManagedResource(const Ptr<ManagedResource>& managedResource);
    bool HasManagedResource(const ResourceId& id) const;

protected:
    ~ResourceManager() override;

private:
    bool _isOpen = false;
    Util::Dictionary<const Core::Rtti*, Ptr<ResourceMapper>> _mappers;
    Util::Dictionary<ResourceId, Ptr<ManagedResource>> _managedResources;
};

} // namespace Resources

CORVANE_REGISTER_CLASS(Resources::ResourceManager);
