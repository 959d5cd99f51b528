/*
 * Names CoreGraphics::StreamTextureLoader and its tag "STXL" to the class system; the loading
 * itself is inherited from Direct3D9::D3D9StreamGrayTextureLoader.
 */
#include "render/StreamTextureLoader.h"

namespace CoreGraphics {

CORVANE_IMPLEMENT_CLASS(CoreGraphics::StreamTextureLoader, "STXL", Direct3D9::D3D9StreamGrayTextureLoader);

StreamTextureLoader::StreamTextureLoader() = default;

StreamTextureLoader::~StreamTextureLoader() = default;

} // namespace CoreGraphics
