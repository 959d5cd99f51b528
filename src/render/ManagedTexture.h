#pragma once

#include "render/D3D9Texture.h"
#include "render/ManagedResource.h"

namespace Resources {

// The handle the texture mappers hand out.
class ManagedTexture : public ManagedResource {
    CORVANE_DECLARE_CLASS(Resources::ManagedTexture);

public:
    ManagedTexture();

    // The texture (plain, gray or video) it yields, or null.
    Ptr<Direct3D9::D3D9Texture> GetResourcePointer() const;

protected:
    ~ManagedTexture() override;
};

} // namespace Resources

CORVANE_REGISTER_CLASS(Resources::ManagedTexture);
