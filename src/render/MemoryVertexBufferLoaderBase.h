#pragma once

#include "foundation/util/Array.h"
#include "render/ResourceLoader.h"
#include "render/VertexComponent.h"

#include <cstdint>

namespace Base {

// Sets a vertex buffer up from components, a vertex count and optional
// initial data in the caller's memory. Always synchronous.
class MemoryVertexBufferLoaderBase : public Resources::ResourceLoader {
    CORVANE_DECLARE_CLASS(Base::MemoryVertexBufferLoaderBase);

public:
    MemoryVertexBufferLoaderBase();

    // The data is not copied here: it must live until the load, and the
    // load forgets it. A null pointer leaves the new buffer as it comes.
    void Setup(const Util::Array<CoreGraphics::VertexComponent>& components, int32_t numVertices, const void* vertexData,
               int32_t vertexDataSize, uint32_t usage, uint32_t access);

    const Util::Array<CoreGraphics::VertexComponent>& GetComponents() const { return _components; }
    int32_t GetNumVertices() const { return _numVertices; }
    const void* GetVertexData() const { return _vertexData; }
    int32_t GetVertexDataSize() const { return _vertexDataSize; }
    uint32_t GetUsage() const { return _usage; }
    uint32_t GetAccess() const { return _access; }

protected:
    ~MemoryVertexBufferLoaderBase() override;
    void ForgetVertexData();

private:
    Util::Array<CoreGraphics::VertexComponent> _components;
    int32_t _numVertices = 0;
    const void* _vertexData = nullptr;
    int32_t _vertexDataSize = 0;
    uint32_t _usage = 0;
    uint32_t _access = 0;
};

} // namespace Base
