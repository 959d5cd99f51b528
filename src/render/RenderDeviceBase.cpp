/*
 * Runs the shared part of opening and closing a render device, which centres on the default render
 * target. Open marks the device open and makes the target; Close gives the target up again.
 */
#include "render/RenderDeviceBase.h"

namespace Base {

CORVANE_IMPLEMENT_CLASS(Base::RenderDeviceBase, "RNDB", Core::RefCounted);

RenderDeviceBase::RenderDeviceBase() {
    CORVANE_CONSTRUCT_SINGLETON;
}

RenderDeviceBase::~RenderDeviceBase() {
    CORVANE_DESTRUCT_SINGLETON;
}

bool RenderDeviceBase::Open() {
    _isOpen = true;
    SetupDefaultRenderTarget();
    return true;
}

void RenderDeviceBase::Close() {
    // Discard is called only on a target that is still valid, but the pointer is dropped either
    // way, so a later Open makes a new target instead of keeping the old one.
    if (_defaultRenderTarget && _defaultRenderTarget->IsValid()) {
        _defaultRenderTarget->Discard();
    }
    _defaultRenderTarget = nullptr;
    _isOpen = false;
}

void RenderDeviceBase::SetupDefaultRenderTarget() {
    if (_defaultRenderTarget) {
        return;
    }
    _defaultRenderTarget = CoreGraphics::RenderTarget::Create();
    // Set before Setup runs, so that Setup can already tell that this is the default target.
    _defaultRenderTarget->SetDefaultRenderTarget(true);
    _defaultRenderTarget->Setup();
}

} // namespace Base
