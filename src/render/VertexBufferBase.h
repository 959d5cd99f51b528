/*
 * Pairs a vertex layout with a vertex count on top of ResourceBase. The two are set separately and
 * not checked against each other, and the layout is empty until SetVertexLayout is called.
 */
#pragma once

#include "foundation/core/Ptr.h"
#include "render/ResourceBase.h"

#include <cstdint>

namespace CoreGraphics {
// A declaration is enough here, as the header only handles the layout through Ptr.
class VertexLayout;
}

namespace Base {

// Vertex data as a resource: its layout and its vertex count.
class VertexBufferBase : public ResourceBase {
    CORVANE_DECLARE_CLASS(Base::VertexBufferBase);

public:
    VertexBufferBase();

    void SetVertexLayout(const Ptr<CoreGraphics::VertexLayout>& layout);
    const Ptr<CoreGraphics::VertexLayout>& GetVertexLayout() const { return _vertexLayout; }
    void SetNumVertices(int32_t numVertices) { _numVertices = numVertices; }
    int32_t GetNumVertices() const { return _numVertices; }

protected:
    ~VertexBufferBase() override;

private:
    Ptr<CoreGraphics::VertexLayout> _vertexLayout;
    int32_t _numVertices = 0;
};

} // namespace Base
