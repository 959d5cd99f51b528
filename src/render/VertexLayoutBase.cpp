/*
 * Stores a vertex's components and the sum of their sizes; Setup replaces both and Discard empties
 * both.
 */
#include "render/VertexLayoutBase.h"

namespace Base {

CORVANE_IMPLEMENT_CLASS(Base::VertexLayoutBase, "VXLB", Core::RefCounted);

VertexLayoutBase::VertexLayoutBase() = default;

VertexLayoutBase::~VertexLayoutBase() = default;

void VertexLayoutBase::Setup(const Util::Array<CoreGraphics::VertexComponent>& components) {
    _components = components;
    // Starts again from 0 so a repeated Setup does not add up; Float3 and Float2 give 12 + 8 = 20.
    _vertexByteSize = 0;
    for (const CoreGraphics::VertexComponent& component : _components) {
        _vertexByteSize += component.GetByteSize();
    }
}

void VertexLayoutBase::Discard() {
    _components.Clear();
    _vertexByteSize = 0;
}

} // namespace Base
