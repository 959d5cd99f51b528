#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "render/Resource.h"

#include <cstdint>

namespace Resources {

// A client's handle on a resource by id and class, with a count of the
// clients that hold it. It yields its resource once that is set, else its
// placeholder, which may be empty.
class ManagedResource : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Resources::ManagedResource);

public:
    ManagedResource();

    const Ptr<Resource>& GetResource() const { return _resource.IsValid() ? _resource : _placeholder; }
    Ptr<Resource> GetResourcePointer() const { return GetResource(); }
    // The state of the resource it holds; Failed when it holds none.
    Resource::State GetState() const { return _resource.IsValid() ? _resource->GetState() : Resource::Failed; }

    void SetResource(const Ptr<Resource>& resource) { _resource = resource; }
    void SetPlaceholder(const Ptr<Resource>& placeholder) { _placeholder = placeholder; }
    const Ptr<Resource>& GetPlaceholder() const { return _placeholder; }
    void SetResourceId(const ResourceId& id) { _resourceId = id; }
    const ResourceId& GetResourceId() const { return _resourceId; }
    void SetResourceType(const Core::Rtti* type) { _resourceType = type; }
    const Core::Rtti* GetResourceType() const { return _resourceType; }

    void IncrClientCount() { ++_clientCount; }
    void DecrClientCount() { --_clientCount; }
    int32_t GetClientCount() const { return _clientCount; }

    // Set by a client whose resource must survive the UI renderer's sweeps.
    void SetKeep(bool keep) { _keep = keep; }
    bool GetKeep() const { return _keep; }
    // When a client last drew with it, in seconds of the frame clock.
    void SetLastUseTime(double timeSec) { _lastUseTimeSec = timeSec; }
    double GetLastUseTime() const { return _lastUseTimeSec; }

protected:
    ~ManagedResource() override;

private:
    ResourceId _resourceId;
    const Core::Rtti* _resourceType = nullptr;
    int32_t _clientCount = 0;
    Ptr<Resource> _resource;
    Ptr<Resource> _placeholder;
    bool _keep = false;
    double _lastUseTimeSec = 0.0;
};

} // namespace Resources

CORVANE_REGISTER_CLASS(Resources::ManagedResource);
