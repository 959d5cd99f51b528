#pragma once

#include "render/D3D9Texture.h"

namespace CoreGraphics {

// A texture loaded from an image file and turned gray (ids with "_grayscale").
class GrayScaleTexture : public Direct3D9::D3D9Texture {
    CORVANE_DECLARE_CLASS(CoreGraphics::GrayScaleTexture);

public:
    GrayScaleTexture();

protected:
    ~GrayScaleTexture() override;
};

} // namespace CoreGraphics

CORVANE_REGISTER_CLASS(CoreGraphics::GrayScaleTexture);
