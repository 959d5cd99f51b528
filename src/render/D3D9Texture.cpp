/*
 * Holds one device texture through two references, the texture itself and its base-texture
 * interface, which are set and released together. SetupFromD3D9Texture is the one place that fills
 * them and copies the size, mip count and format from the device. CreateTexture makes a copy of a
 * surface and passes it through that same path.
 */
#include "render/D3D9Texture.h"

#include "foundation/core/Debug.h"
#include "platform/gfx/Extensions.h"
#include "render/D3D9RenderDevice.h"
#include "render/D3D9Types.h"

namespace Direct3D9 {

CORVANE_IMPLEMENT_CLASS(Direct3D9::D3D9Texture, "D9TX", Base::TextureBase);

namespace Gfx = Platform::Gfx;

D3D9Texture::D3D9Texture() = default;

// The device references are the owner's to release through Unload.
D3D9Texture::~D3D9Texture() = default;

void D3D9Texture::SetupFromD3D9Texture(Gfx::Texture* texture) {
    CORVANE_ASSERT_MSG(texture != nullptr, "a texture is set up from a device texture");
    CORVANE_ASSERT_MSG(!_texture, "a texture is set up once until it is unloaded");
    // Adopt takes the reference without adding one, so the caller must not release it afterwards.
    _texture = Gfx::Ref<Gfx::Texture>::Adopt(texture);
    texture->GetBaseTexture(_baseTexture.Out());
    SetType(Texture2D);
    Gfx::SurfaceDesc desc;
    texture->GetLevelDesc(0, desc);
    SetWidth(desc.width);
    SetHeight(desc.height);
    SetDepth(1);
    SetNumMipLevels(texture->GetLevelCount());
    SetPixelFormat(D3D9Types::AsPixelFormat(desc.format));
    SetState(Loaded);
}

void D3D9Texture::CreateTexture(Gfx::Surface* surface) {
    CORVANE_ASSERT_MSG(surface != nullptr, "a texture copies a surface");
    if (_texture) {
        // The old texture has to go first, because SetupFromD3D9Texture asserts that none is held.
        // Initial is also the state that remains if the creation below fails.
        ReleaseD3D9Texture();
        SetState(Initial);
    }
    Gfx::Device* device = D3D9RenderDevice::Instance()->GetDirect3DDevice();
    Gfx::SurfaceDesc desc;
    surface->GetDesc(desc);
    Gfx::Ref<Gfx::Texture> copy;
    if (Gfx::Failed(Gfx::Extensions::CreateTexture(device, desc.width, desc.height, 1, Gfx::Usage::RenderTarget,
                                                   Gfx::Format::X8R8G8B8, Gfx::Pool::Default, copy.Out()))) {
        Core::Printf("D3D9Texture::CreateTexture(): no copy of the surface for '%s'\n", GetResourceId().AsCharPtr());
        return;
    }
    Gfx::Ref<Gfx::Surface> level;
    if (Gfx::Succeeded(copy->GetSurfaceLevel(0, level.Out()))) {
        // Null rectangles copy the whole surface; both sides have the same size, so no filter is
        // needed.
        device->StretchRect(surface, nullptr, level.Get(), nullptr, Gfx::TextureFilter::None);
    }
    level.Reset();
    Gfx::Texture* handed = copy.Get();
    // The local reference is released on return and the set-up adopts one, so a second reference
    // is added for it.
    handed->AddRef();
    SetupFromD3D9Texture(handed);
}

void D3D9Texture::ReleaseD3D9Texture() {
    _baseTexture.Reset();
    _texture.Reset();
}

void D3D9Texture::Unload() {
    ReleaseD3D9Texture();
    Resource::Unload();
}

} // namespace Direct3D9
