#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/core/Singleton.h"
#include "foundation/util/Dictionary.h"
#include "render/Resource.h"

namespace Resources {

class ResourceLoader;

// One resource object per id: the first create makes it (its class and loader
// decide for every later user), later creates count another user, and the
// last unregister unloads it, detaches its loader and forgets it. Nothing
// here loads. Main thread only.
class SharedResourceServer : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Resources::SharedResourceServer);
    CORVANE_DECLARE_SINGLETON(SharedResourceServer)

public:
    SharedResourceServer();

    Ptr<Resource> CreateSharedResource(const ResourceId& id, const Core::Rtti& resourceClass);
    // A null loader attaches nothing.
    Ptr<Resource> CreateSharedResource(const ResourceId& id, const Core::Rtti& resourceClass,
                                       const Ptr<ResourceLoader>& loader);
    void RegisterSharedResource(const Ptr<Resource>& resource);
    // The resource must be registered; ask HasSharedResource when unsure.
    void UnregisterSharedResource(const Ptr<Resource>& resource);
    void UnregisterSharedResource(const ResourceId& id);
    bool HasSharedResource(const ResourceId& id) const;

protected:
    // Resources still registered are released, not unloaded.
    ~SharedResourceServer() override;

private:
    Util::Dictionary<ResourceId, Ptr<Resource>> _sharedResources;
};

} // namespace Resources

CORVANE_REGISTER_CLASS(Resources::SharedResourceServer);
