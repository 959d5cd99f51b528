/*
 * Names CoreGraphics::StreamVideoLoader and its tag "STVL" to the class system; the loading is
 * inherited from Direct3D9::D3D9StreamVideoLoader.
 */
#include "render/StreamVideoLoader.h"

namespace CoreGraphics {

CORVANE_IMPLEMENT_CLASS(CoreGraphics::StreamVideoLoader, "STVL", Direct3D9::D3D9StreamVideoLoader);

StreamVideoLoader::StreamVideoLoader() = default;

StreamVideoLoader::~StreamVideoLoader() = default;

} // namespace CoreGraphics
