#include "ui/UIRenderer.h"

#include "foundation/threading/Thread.h"

CORVANE_IMPLEMENT_CLASS(UIRenderer, "UIRR", Core::RefCounted);

UIRenderer::UIRenderer() {
    CORVANE_CONSTRUCT_SINGLETON;
}

UIRenderer::~UIRenderer() {
    CORVANE_DESTRUCT_SINGLETON;
}

void UIRenderer::UpdateElement(uint32_t elementId, const Math::float2 (&uvs)[4], const Math::float4 (&points)[4],
                               int32_t layer, const Math::float4& color, const Util::String& textureName,
                               int32_t kind, float angle) {
    UIElementRenderData record(elementId, color, layer, uvs, points, Threading::Thread::GetMyThreadId(),
                               textureName, kind);
    record.angle = angle;
    Store(record);
}

void UIRenderer::Store(const UIElementRenderData& record) {
    const int32_t key = static_cast<int32_t>(record.elementId);
    if (_known.Contains(key)) {
        _updates.Add(key, record);
        _updatesChanged = true;
    } else {
        _known.Add(key, record);
        _knownChanged = true;
    }
}

void UIRenderer::SubmitElement(uint32_t elementId, const Math::rectangle& rect, int32_t layer,
                               const Math::float4& color) {
    _submitted.Append(UIElementRenderData(elementId, color, rect, Math::float4(0.0f, 0.0f, 0.0f, 0.0f), layer,
                                          Threading::Thread::GetMyThreadId(), Util::String()));
}

void UIRenderer::FlushElement(uint32_t elementId) {
    const int32_t key = static_cast<int32_t>(elementId);
    const int index = _known.FindIndex(key);
    if (index == -1) {
        return;
    }
    // TODO: send CoreUI::FlushUIElement with a copy of the known record once
    // the CoreUI messages exist.
    _known.EraseAtIndex(index);
    const int pending = _updates.FindIndex(key);
    if (pending != -1) {
        _updates.EraseAtIndex(pending);
        _updatesChanged = true;
    }
    _knownChanged = true;
}

void UIRenderer::LoadTexture(const Util::String& name, bool retain) {
    _textureRequests.Append({TextureRequest::Kind::Load, name, retain});
}

void UIRenderer::PreloadTexture(const Util::String& name) {
    _textureRequests.Append({TextureRequest::Kind::Preload, name, false});
}

void UIRenderer::UnloadTexture(const Util::String& name) {
    _textureRequests.Append({TextureRequest::Kind::Unload, name, false});
}

void UIRenderer::ReleaseTexture(const Util::String& name) {
    _textureRequests.Append({TextureRequest::Kind::Release, name, false});
}

void UIRenderer::Flush() {}
