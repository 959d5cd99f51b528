#pragma once

#include "render/D3D9StreamGrayTextureLoader.h"

namespace CoreGraphics {

// The texture loader of plain and gray textures.
class StreamTextureLoader : public Direct3D9::D3D9StreamGrayTextureLoader {
    CORVANE_DECLARE_CLASS(CoreGraphics::StreamTextureLoader);

public:
    StreamTextureLoader();

protected:
    ~StreamTextureLoader() override;
};

} // namespace CoreGraphics

CORVANE_REGISTER_CLASS(CoreGraphics::StreamTextureLoader);
