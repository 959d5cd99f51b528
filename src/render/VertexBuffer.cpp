/*
 * Names CoreGraphics::VertexBuffer to the class system; behaviour is inherited from
 * Win360::D3D9VertexBuffer.
 */
#include "render/VertexBuffer.h"

namespace CoreGraphics {

CORVANE_IMPLEMENT_CLASS(CoreGraphics::VertexBuffer, "VTXB", Win360::D3D9VertexBuffer);

VertexBuffer::VertexBuffer() = default;

VertexBuffer::~VertexBuffer() = default;

} // namespace CoreGraphics
