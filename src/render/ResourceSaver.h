#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"

namespace Resources {

class Resource;

// What a resource's saver slot holds: attached and detached like a loader,
// then asked to save. No resource kind has a saver, so the class is abstract.
class ResourceSaver : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Resources::ResourceSaver);

public:
    virtual void OnAttachToResource(const Ptr<Resource>& resource);
    virtual void OnRemoveFromResource();
    virtual bool OnSave() = 0;

    const Ptr<Resource>& GetResource() const { return _resource; }

protected:
    ResourceSaver();
    ~ResourceSaver() override;

private:
    Ptr<Resource> _resource;
};

} // namespace Resources
