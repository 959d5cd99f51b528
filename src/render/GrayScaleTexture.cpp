/*
 * Gives gray textures a class of their own, with all behaviour inherited from D3D9Texture.
 */
#include "render/GrayScaleTexture.h"

namespace CoreGraphics {

CORVANE_IMPLEMENT_CLASS(CoreGraphics::GrayScaleTexture, "GSTR", Direct3D9::D3D9Texture);

GrayScaleTexture::GrayScaleTexture() = default;

GrayScaleTexture::~GrayScaleTexture() = default;

} // namespace CoreGraphics
