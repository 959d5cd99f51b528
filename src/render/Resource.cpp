#include "render/Resource.h"

#include "foundation/core/Debug.h"
#include "render/ResourceLoader.h"
#include "render/ResourceSaver.h"

namespace Resources {

CORVANE_IMPLEMENT_CLASS(Resources::Resource, "RSRC", Core::RefCounted);

Resource::Resource() = default;

// The loader and saver are released, not detached: a resource still attached
// to its loader is kept alive by it and never gets here.
Resource::~Resource() = default;

namespace {

// Loaders and savers attach and detach alike: the old one is told first.
template <class ATTACHED>
void ResourceReplaceAttached(Ptr<ATTACHED>& slot, const Ptr<ATTACHED>& next, Resource* resource) {
    if (slot.IsValid()) {
        Ptr<ATTACHED> old = slot;
        old->OnRemoveFromResource();
        slot = nullptr;
    }
    if (!next.IsValid()) {
        return;
    }
    slot = next;
    slot->OnAttachToResource(Ptr<Resource>(resource));
}

} // namespace

void Resource::SetLoader(const Ptr<ResourceLoader>& loader) {
    ResourceReplaceAttached(_loader, loader, this);
}

void Resource::SetSaver(const Ptr<ResourceSaver>& saver) {
    ResourceReplaceAttached(_saver, saver, this);
}

Resource::State Resource::Load() {
    CORVANE_ASSERT_MSG(_loader.IsValid(), "a resource is loaded through its attached loader");
    if (_state == Pending) {
        _loader->OnPending();
    } else {
        _loader->OnLoadRequested();
    }
    _state = _loader->GetState();
    if (_state == Failed) {
        Core::Printf("Failed to load resource '%s'!\n", _resourceId.AsCharPtr());
    }
    return _state;
}

void Resource::Unload() {
    if (_state == Pending && _loader.IsValid()) {
        _loader->OnLoadCancelled();
    }
    _state = Initial;
}

bool Resource::Save() {
    CORVANE_ASSERT_MSG(_saver.IsValid(), "a resource is saved through its attached saver");
    return _saver->OnSave();
}

} // namespace Resources
