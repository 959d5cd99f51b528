#include "ui/UIRenderer.h"

CORVANE_IMPLEMENT_CLASS(UIRenderer, "UIRR", Core::RefCounted);

UIRenderer::UIRenderer() {
    CORVANE_CONSTRUCT_SINGLETON;
}

UIRenderer::~UIRenderer() {
    CORVANE_DESTRUCT_SINGLETON;
}

void UIRenderer::PreloadTexture(const Util::String& name) {
    _textureRequests.Append(TextureRequest{TextureRequest::Kind::Preload, name});
}

void UIRenderer::UnloadTexture(const Util::String& name) {
    _textureRequests.Append(TextureRequest{TextureRequest::Kind::Unload, name});
}

void UIRenderer::Flush() {}
