/*
 * Names CoreGraphics::VertexLayout to the class system; behaviour is inherited from
 * Win360::D3D9VertexLayout.
 */
#include "render/VertexLayout.h"

namespace CoreGraphics {

CORVANE_IMPLEMENT_CLASS(CoreGraphics::VertexLayout, "VTXL", Win360::D3D9VertexLayout);

VertexLayout::VertexLayout() = default;

VertexLayout::~VertexLayout() = default;

} // namespace CoreGraphics
