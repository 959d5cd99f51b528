/*
 * Names CoreGraphics::StreamShaderLoader and its tag "SSDL" to the class system; the loading
 * itself is inherited from Direct3D9::D3D9StreamShaderLoader.
 */
#include "render/StreamShaderLoader.h"

namespace CoreGraphics {

CORVANE_IMPLEMENT_CLASS(CoreGraphics::StreamShaderLoader, "SSDL", Direct3D9::D3D9StreamShaderLoader);

StreamShaderLoader::StreamShaderLoader() = default;

StreamShaderLoader::~StreamShaderLoader() = default;

} // namespace CoreGraphics
