/*
 * Names a concrete loader class that inherits all of its loading from the Direct3D 9 loader.
 */
#include "render/MemoryVertexBufferLoader.h"

namespace CoreGraphics {

CORVANE_IMPLEMENT_CLASS(CoreGraphics::MemoryVertexBufferLoader, "MVBL", Win360::D3D9MemoryVertexBufferLoader);

MemoryVertexBufferLoader::MemoryVertexBufferLoader() = default;

MemoryVertexBufferLoader::~MemoryVertexBufferLoader() = default;

} // namespace CoreGraphics
