#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/util/String.h"

#include <cstdint>

namespace Resources {

class ResourceLoader;
class ResourceSaver;

// A resource's locator: URI text with an assign ("tex:system/placeholder.dds").
// Ids compare byte by byte, case-sensitively.
using ResourceId = Util::String;

// An object whose contents come from the data its id names, filled by the
// loader attached to it, synchronously or through the IO thread. A resource
// and its loader hold each other: the owner breaks the pair with
// SetLoader(nullptr) before giving the resource up. Used on its owner's thread.
class Resource : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Resources::Resource);

public:
    enum State : int32_t {
        Initial = 0,
        Loaded = 1,
        Pending = 2,
        Failed = 3,
        Cancelled = 4,  // loaders only: an unloaded resource returns to Initial
    };

    Resource();

    void SetResourceId(const ResourceId& id) { _resourceId = id; }
    const ResourceId& GetResourceId() const { return _resourceId; }
    // Detaches the loader attached (a pending one withdraws its read) and
    // attaches the new one; null only detaches.
    void SetLoader(const Ptr<ResourceLoader>& loader);
    const Ptr<ResourceLoader>& GetLoader() const { return _loader; }
    void SetSaver(const Ptr<ResourceSaver>& saver);
    const Ptr<ResourceSaver>& GetSaver() const { return _saver; }
    void SetAsyncEnabled(bool enabled) { _asyncEnabled = enabled; }
    bool IsAsyncEnabled() const { return _asyncEnabled; }
    State GetState() const { return _state; }
    void SetState(State state) { _state = state; }

    // For the shared resource server only.
    void IncrUseCount() { ++_useCount; }
    void DecrUseCount() { --_useCount; }
    int32_t GetUseCount() const { return _useCount; }

    // Starts a load, or advances a pending one; a failure is printed, not
    // fatal. Needs an attached loader. Returns the state after the call.
    virtual State Load();
    // Withdraws a pending read; the state becomes Initial.
    virtual void Unload();
    // Needs an attached saver; no resource of ours has one.
    virtual bool Save();

protected:
    ~Resource() override;

private:
    ResourceId _resourceId;
    Ptr<ResourceLoader> _loader;
    Ptr<ResourceSaver> _saver;
    State _state = Initial;
    int32_t _useCount = 0;
    bool _asyncEnabled = false;
};

} // namespace Resources

CORVANE_REGISTER_CLASS(Resources::Resource);
