#pragma once

#include "render/D3D9MemoryVertexBufferLoader.h"

namespace CoreGraphics {

// The memory vertex buffer loader the rest of the system uses.
class MemoryVertexBufferLoader : public Win360::D3D9MemoryVertexBufferLoader {
    CORVANE_DECLARE_CLASS(CoreGraphics::MemoryVertexBufferLoader);

public:
    MemoryVertexBufferLoader();

protected:
    ~MemoryVertexBufferLoader() override;
};

} // namespace CoreGraphics

CORVANE_REGISTER_CLASS(CoreGraphics::MemoryVertexBufferLoader);
