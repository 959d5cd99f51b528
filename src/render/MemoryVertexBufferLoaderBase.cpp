/*
 * Keeps the description of a vertex buffer until a derived loader reads it through the getters.
 * Nothing is loaded or checked here.
 */
#include "render/MemoryVertexBufferLoaderBase.h"

namespace Base {

CORVANE_IMPLEMENT_CLASS(Base::MemoryVertexBufferLoaderBase, "MVLB", Resources::ResourceLoader);

MemoryVertexBufferLoaderBase::MemoryVertexBufferLoaderBase() = default;

MemoryVertexBufferLoaderBase::~MemoryVertexBufferLoaderBase() = default;

void MemoryVertexBufferLoaderBase::Setup(const Util::Array<CoreGraphics::VertexComponent>& components, int32_t numVertices,
                                         const void* vertexData, int32_t vertexDataSize, uint32_t usage, uint32_t access) {
    // The component list is copied, unlike the vertex data, of which only the address is kept.
    _components = components;
    _numVertices = numVertices;
    _vertexData = vertexData;
    _vertexDataSize = vertexDataSize;
    _usage = usage;
    _access = access;
}

// Clears pointer and size together so neither outlives the other; the remaining settings stay.
void MemoryVertexBufferLoaderBase::ForgetVertexData() {
    _vertexData = nullptr;
    _vertexDataSize = 0;
}

} // namespace Base
