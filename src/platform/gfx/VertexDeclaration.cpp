#include "platform/gfx/VertexDeclaration.h"

namespace Platform::Gfx {

Result VertexDeclaration::ReadElements(const VertexElement* elements, std::vector<VertexElement>& out) {
    out.clear();
    if (!elements) {
        return Results::InvalidCall;
    }
    constexpr int kMaxElements = 64;
    for (int i = 0; i < kMaxElements; ++i) {
        const VertexElement& e = elements[i];
        if (IsDeclEnd(e)) {
            return Results::Ok;
        }
        if (e.stream > 1 || DeclTypeSize(e.type) == 0) {
            out.clear();
            return Results::InvalidCall;
        }
        out.push_back(e);
    }
    // No end element within reach: refuse rather than read past the caller's list.
    out.clear();
    return Results::InvalidCall;
}

} // namespace Platform::Gfx
