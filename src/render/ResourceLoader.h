#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "render/Resource.h"

namespace Resources {

// Fills the resource it is attached to. The base loads nothing: it answers
// every request at once and keeps its state, so subclasses set the state
// themselves. One loader serves one resource, on the resource's thread.
class ResourceLoader : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Resources::ResourceLoader);

public:
    ResourceLoader();

    virtual void OnAttachToResource(const Ptr<Resource>& resource);
    // A pending load is cancelled first (through the virtual slot).
    virtual void OnRemoveFromResource();
    virtual bool CanLoadAsync() const;
    // True when the load completed or is pending.
    virtual bool OnLoadRequested();
    virtual void OnLoadCancelled();
    // True only when a pending load has just completed successfully.
    virtual bool OnPending();

    const Ptr<Resource>& GetResource() const { return _resource; }
    Resource::State GetState() const { return _state; }

protected:
    ~ResourceLoader() override;
    void SetState(Resource::State state) { _state = state; }

private:
    Ptr<Resource> _resource;
    Resource::State _state = Resource::Initial;
};

} // namespace Resources

CORVANE_REGISTER_CLASS(Resources::ResourceLoader);
