#pragma once

#include "foundation/core/RefCounted.h"
#include "platform/gfx/Ref.h"
#include "platform/gfx/VertexDeclaration.h"

#include <cstdint>

namespace CoreGraphics {

// A vertex layout as the render device binds it: the device's declaration and
// the size of one vertex. Built from vertex components elsewhere.
class VertexLayout : public Core::RefCounted {
public:
    VertexLayout() = default;

    void SetVertexByteSize(uint32_t sizeBytes) { _vertexByteSize = sizeBytes; }
    uint32_t GetVertexByteSize() const { return _vertexByteSize; }
    void SetD3D9VertexDeclaration(Platform::Gfx::VertexDeclaration* declaration) { _declaration = declaration; }
    Platform::Gfx::VertexDeclaration* GetD3D9VertexDeclaration() const { return _declaration.Get(); }

protected:
    ~VertexLayout() override = default;

private:
    uint32_t _vertexByteSize = 0;
    Platform::Gfx::Ref<Platform::Gfx::VertexDeclaration> _declaration;
};

} // namespace CoreGraphics
