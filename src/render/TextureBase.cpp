/*
 * Names Base::TextureBase to the class system, above Base::ResourceBase; construction is
 * defaulted.
 */
#include "render/TextureBase.h"

namespace Base {

CORVANE_IMPLEMENT_CLASS(Base::TextureBase, "TXRB", Base::ResourceBase);

TextureBase::TextureBase() = default;

TextureBase::~TextureBase() = default;

} // namespace Base
