/*
 * Names CoreGraphics::Texture to the class system; behaviour is inherited from
 * Direct3D9::D3D9Texture.
 */
#include "render/Texture.h"

namespace CoreGraphics {

CORVANE_IMPLEMENT_CLASS(CoreGraphics::Texture, "TEXR", Direct3D9::D3D9Texture);

Texture::Texture() = default;

Texture::~Texture() = default;

} // namespace CoreGraphics
