/*
 * Derives the video loader from the Direct3D 9 one, adding only class identity and construction;
 * the protected destructor keeps outside code from deleting it directly.
 */
#pragma once

#include "render/D3D9StreamVideoLoader.h"

namespace CoreGraphics {

// The loader of video textures.
class StreamVideoLoader : public Direct3D9::D3D9StreamVideoLoader {
    CORVANE_DECLARE_CLASS(CoreGraphics::StreamVideoLoader);

public:
    StreamVideoLoader();

protected:
    ~StreamVideoLoader() override;
};

} // namespace CoreGraphics

CORVANE_REGISTER_CLASS(CoreGraphics::StreamVideoLoader);
