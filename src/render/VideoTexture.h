#pragma once

#include "render/D3D9Texture.h"

namespace CoreGraphics {

// The texture a video draws its frames into.
class VideoTexture : public Direct3D9::D3D9Texture {
    CORVANE_DECLARE_CLASS(CoreGraphics::VideoTexture);

public:
    VideoTexture();

protected:
    ~VideoTexture() override;
};

} // namespace CoreGraphics

CORVANE_REGISTER_CLASS(CoreGraphics::VideoTexture);
