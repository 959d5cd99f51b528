#pragma once

#include "render/D3D9VertexBuffer.h"

namespace CoreGraphics {

// The vertex buffer the rest of the system uses.
class VertexBuffer : public Win360::D3D9VertexBuffer {
    CORVANE_DECLARE_CLASS(CoreGraphics::VertexBuffer);

public:
    VertexBuffer();

protected:
    ~VertexBuffer() override;
};

} // namespace CoreGraphics

CORVANE_REGISTER_CLASS(CoreGraphics::VertexBuffer);
