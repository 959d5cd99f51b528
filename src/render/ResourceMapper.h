#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/util/String.h"
#include "render/Resource.h"

namespace Resources {

class ManagedResource;
class ResourceLoader;

// Makes and keeps the managed resources of one resource class for the
// resource manager. Every operation of this base but the attach pair is
// fatal: a concrete mapper replaces them all.
class ResourceMapper : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Resources::ResourceMapper);

public:
    ResourceMapper();

    void SetPlaceholderResourceId(const Util::String& id) { _placeholderResourceId = id; }
    const Util::String& GetPlaceholderResourceId() const { return _placeholderResourceId; }
    // On by default: the mapper's resources load through the IO thread.
    void SetAsyncEnabled(bool enabled) { _asyncEnabled = enabled; }
    bool IsAsyncEnabled() const { return _asyncEnabled; }
    bool IsAttachedToServer() const { return _attached; }

    virtual const Core::Rtti* GetResourceType() const;
    virtual void OnAttachToServer();
    virtual void OnRemoveFromServer();
    virtual Ptr<ManagedResource> OnCreateManagedResource(const Core::Rtti& resourceClass, const ResourceId& id,
                                                         const Ptr<ResourceLoader>& loader);
    virtual void OnDiscardManagedResource(const Ptr<ManagedResource>& managedResource);
    virtual void OnPrepare();
    virtual void OnUpdate();
    virtual int GetNumPendingResources() const;

protected:
    ~ResourceMapper() override;

private:
    Util::String _placeholderResourceId;
    bool _asyncEnabled = true;
    bool _attached = false;
};

} // namespace Resources

CORVANE_REGISTER_CLASS(Resources::ResourceMapper);
