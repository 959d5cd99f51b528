/*
 * Converts primitive counts to vertex counts.
 */
#include "platform/gfx/Device.h"

namespace Platform::Gfx {

uint32_t VertexCountOf(PrimitiveType type, uint32_t primitiveCount) {
    switch (type) {
    case PrimitiveType::PointList: return primitiveCount;
    case PrimitiveType::LineList: return primitiveCount * 2;
    // Each further line reuses one vertex, so 4 lines take 5; strip and fan triangles reuse two,
    // so 4 take 6.
    case PrimitiveType::LineStrip: return primitiveCount + 1;
    case PrimitiveType::TriangleList: return primitiveCount * 3;
    case PrimitiveType::TriangleStrip:
    case PrimitiveType::TriangleFan: return primitiveCount + 2;
    }
    return 0;
}

} // namespace Platform::Gfx
