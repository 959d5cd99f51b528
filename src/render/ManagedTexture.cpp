/*
 * Narrows the handle's resource to a device texture, checking its class before the cast.
 */
#include "render/ManagedTexture.h"

namespace Resources {

CORVANE_IMPLEMENT_CLASS(Resources::ManagedTexture, "MGTX", Resources::ManagedResource);

ManagedTexture::ManagedTexture() = default;

ManagedTexture::~ManagedTexture() = default;

// Hides the base method of the same name; a placeholder passes the same class check.
Ptr<Direct3D9::D3D9Texture> ManagedTexture::GetResourcePointer() const {
    const Ptr<Resource>& resource = GetResource();
    if (!resource.IsValid() || !resource->IsA(Direct3D9::D3D9Texture::RTTI)) {
        return nullptr;
    }
    return resource.Cast<Direct3D9::D3D9Texture>();
}

} // namespace Resources
