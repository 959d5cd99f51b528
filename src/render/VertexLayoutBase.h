#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/util/Array.h"
#include "render/VertexComponent.h"

#include <cstdint>

namespace Base {

// The components of a vertex, in vertex order, and the bytes of one vertex
// over both streams.
class VertexLayoutBase : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Base::VertexLayoutBase);

public:
    VertexLayoutBase();

    void Setup(const Util::Array<CoreGraphics::VertexComponent>& components);
    void Discard();

    const Util::Array<CoreGraphics::VertexComponent>& GetComponents() const { return _components; }
    int32_t GetNumComponents() const { return _components.Size(); }
    int32_t GetVertexByteSize() const { return _vertexByteSize; }

protected:
    ~VertexLayoutBase() override;

private:
    Util::Array<CoreGraphics::VertexComponent> _components;
    int32_t _vertexByteSize = 0;
};

} // namespace Base
