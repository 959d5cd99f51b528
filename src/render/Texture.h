#pragma once

#include "render/D3D9Texture.h"

namespace CoreGraphics {

// A texture loaded from an image file by the stream texture loader, or a copy of a surface.
class Texture : public Direct3D9::D3D9Texture {
    CORVANE_DECLARE_CLASS(CoreGraphics::Texture);

public:
    Texture();

protected:
    ~Texture() override;
};

} // namespace CoreGraphics

CORVANE_REGISTER_CLASS(CoreGraphics::Texture);
