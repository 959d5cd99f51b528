/*
 * Defines the vertex buffer base; the layout is assigned here because VertexLayout is a complete
 * type only in this file.
 */
#include "render/VertexBufferBase.h"

#include "render/VertexLayout.h"

namespace Base {

CORVANE_IMPLEMENT_CLASS(Base::VertexBufferBase, "VXBB", Base::ResourceBase);

VertexBufferBase::VertexBufferBase() = default;

VertexBufferBase::~VertexBufferBase() = default;

void VertexBufferBase::SetVertexLayout(const Ptr<CoreGraphics::VertexLayout>& layout) {
    _vertexLayout = layout;
}

} // namespace Base
