#pragma once

#include <vector>

#include "platform/gfx/Result.h"
#include "platform/gfx/Types.h"
#include "platform/gfx/Unknown.h"

namespace Platform::Gfx {

// The layout of the vertices of up to two streams, as a list of elements that
// ends with the end element.
class VertexDeclaration : public Unknown {
public:
    explicit VertexDeclaration(std::vector<VertexElement> elements) : _elements(std::move(elements)) {}

    // The elements without the end element.
    const std::vector<VertexElement>& GetElements() const { return _elements; }

    // Checks a list that the caller closes with the end element: at most 64
    // elements, streams 0 and 1, types the layer can draw.
    static Result ReadElements(const VertexElement* elements, std::vector<VertexElement>& out);

private:
    std::vector<VertexElement> _elements;
};

} // namespace Platform::Gfx
