#pragma once

#include "foundation/core/RefCounted.h"
#include "platform/gfx/Ref.h"
#include "platform/gfx/VertexBuffer.h"
#include "render/VertexLayout.h"

namespace CoreGraphics {

// Vertex data as the render device binds it: the device's buffer and the
// layout of its vertices. Loading it is a resource's work, elsewhere.
class VertexBuffer : public Core::RefCounted {
public:
    VertexBuffer() = default;

    void SetD3D9VertexBuffer(Platform::Gfx::VertexBuffer* buffer) { _buffer = buffer; }
    Platform::Gfx::VertexBuffer* GetD3D9VertexBuffer() const { return _buffer.Get(); }
    void SetVertexLayout(const Ptr<VertexLayout>& layout) { _vertexLayout = layout; }
    const Ptr<VertexLayout>& GetVertexLayout() const { return _vertexLayout; }

protected:
    ~VertexBuffer() override = default;

private:
    Platform::Gfx::Ref<Platform::Gfx::VertexBuffer> _buffer;
    Ptr<VertexLayout> _vertexLayout;
};

} // namespace CoreGraphics
