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

void Resource::SetLoader(const Ptr<ResourceLoader>& loader) {
    if (_loader.IsValid()) {
        Ptr<ResourceLoader> old = _loader;
        old->OnRemoveFromResource();
        _loader = nullptr;
    }
    if (!loader.IsValid()) {
        return;
    }
    _loader = loader;
    _loader->OnAttachToResource(Ptr<Resource>(this));
}

void Resource::SetSaver(const Ptr<ResourceSaver>& saver) {
    if (_saver.IsValid()) {
        Ptr<ResourceSaver> old = _saver;
        old->OnRemoveFromResource();
        _saver = nullptr;
    }
    if (!saver.IsValid()) {
        return;
    }
    _saver = saver;
    _saver->OnAttachToResource(Ptr<Resource>(this));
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
