/*
 * Names CoreGraphics::VideoTexture to the class system; behaviour is inherited from
 * Direct3D9::D3D9Texture.
 */
#include "render/VideoTexture.h"

namespace CoreGraphics {

CORVANE_IMPLEMENT_CLASS(CoreGraphics::VideoTexture, "VTXR", Direct3D9::D3D9Texture);

VideoTexture::VideoTexture() = default;

VideoTexture::~VideoTexture() = default;

} // namespace CoreGraphics
