#include "coreui/Win360CoreUIRenderer.h"

#include "coreui/CoreUIEffectBase.h"
#include "foundation/core/Debug.h"
#include "render/ManagedTexture.h"
#include "render/SharedResourceServer.h"

CORVANE_IMPLEMENT_CLASS(Win360CoreUIRenderer, "WUIR", CoreUIRendererBase);

namespace {

void Win360CoreUIRendererDropLevelTexture(Ptr<Resources::ManagedTexture>& texture) {
    if (!texture.IsValid()) {
        return;
    }
    if (texture->GetResource().IsValid() && Resources::SharedResourceServer::HasInstance()) {
        Resources::SharedResourceServer::Instance()->UnregisterSharedResource(texture->GetResource());
    }
    texture = nullptr;
}

} // namespace

Win360CoreUIRenderer::Win360CoreUIRenderer() {
    CORVANE_CONSTRUCT_SINGLETON;
}

Win360CoreUIRenderer::~Win360CoreUIRenderer() {
    CORVANE_DESTRUCT_SINGLETON;
}

void Win360CoreUIRenderer::Open() {
    _lastLevelTexture = Resources::ManagedTexture::Create();
    _currentLevelTexture = Resources::ManagedTexture::Create();
    CoreUIRendererBase::Open();
}

void Win360CoreUIRenderer::Close() {
    Win360CoreUIRendererDropLevelTexture(_lastLevelTexture);
    Win360CoreUIRendererDropLevelTexture(_currentLevelTexture);
    CoreUIRendererBase::Close();
}

void Win360CoreUIRenderer::Render(int32_t unused, double timeSec) {
    CoreUIRendererBase::Render(unused, timeSec);
    _frameTime = timeSec;
}

void Win360CoreUIRenderer::OnLostDevice() {
    Core::Printf("%s", "\nWin360CoreUIRenderer::OnLostDevice");
    for (int i = 0; i < GetEffects().Size(); ++i) {
        GetEffects().ValueAtIndex(i)->OnLostDevice();
    }
    // The level textures' copies live in the device's default pool.
    Win360CoreUIRendererDropLevelTexture(_lastLevelTexture);
    Win360CoreUIRendererDropLevelTexture(_currentLevelTexture);
}

void Win360CoreUIRenderer::OnResetDevice() {
    for (int i = 0; i < GetEffects().Size(); ++i) {
        GetEffects().ValueAtIndex(i)->OnResetDevice();
    }
    _lastLevelTexture = Resources::ManagedTexture::Create();
    _currentLevelTexture = Resources::ManagedTexture::Create();
}
