#pragma once

#include "platform/gfx/Ref.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/Texture.h"
#include "render/TextureBase.h"

namespace Direct3D9 {

// A texture resource that owns one device texture, from set-up until Unload.
// Owners unload a texture before giving it up. Main thread only.
class D3D9Texture : public Base::TextureBase {
    CORVANE_DECLARE_CLASS(Direct3D9::D3D9Texture);

public:
    D3D9Texture();

    // Takes over the caller's reference to a texture it made; the object
    // must hold none (new, or unloaded). The state becomes Loaded.
    void SetupFromD3D9Texture(Platform::Gfx::Texture* texture);
    // Replaces the texture by a one-level X8R8G8B8 render-target copy of the
    // surface (normally the back buffer). When the copy cannot be made the
    // object is left holding no texture and its state Initial.
    void CreateTexture(Platform::Gfx::Surface* surface);

    Platform::Gfx::BaseTexture* GetD3D9BaseTexture() const { return _baseTexture.Get(); }
    Platform::Gfx::Texture* GetD3D9Texture() const { return _texture.Get(); }
    // Brings the pixels into the device ahead of the first draw: Uploaded
    // when they went up now, Pending while the device still makes room for
    // them (ask again a later frame), Done when it had them or keeps none.
    Platform::Gfx::BaseTexture::PreLoadResult PreLoad() const {
        return _baseTexture ? _baseTexture->PreLoad() : Platform::Gfx::BaseTexture::PreLoadResult::Done;
    }

    // Releases the device texture; size and format keep their values.
    void Unload() override;

protected:
    ~D3D9Texture() override;

private:
    void ReleaseD3D9Texture();

    Platform::Gfx::Ref<Platform::Gfx::BaseTexture> _baseTexture;
    Platform::Gfx::Ref<Platform::Gfx::Texture> _texture;
};

} // namespace Direct3D9

CORVANE_REGISTER_CLASS(Direct3D9::D3D9Texture);
