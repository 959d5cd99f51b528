/*
 * Names topology codes and computes primitive counts from vertex counts, without any state.
 */
#include "render/PrimitiveTopology.h"

#include "foundation/core/Debug.h"

namespace CoreGraphics {

Util::String PrimitiveTopology::ToString(uint32_t topology) {
    static constexpr const char* kTopologyNames[] = {"PointList", "LineList",  "LineStrip", "TriangleList",
                                                     "TriangleStrip", "RectList", "QuadList"};
    if (topology < PointList || topology > QuadList) {
        Core::Error("PrimitiveTopology::ToString(): invalid topology code!");
    }
    // Codes start at 1 and the names at 0, so TriangleList (4) reads entry 3.
    return Util::String(kTopologyNames[topology - PointList]);
}

// Lists drop an incomplete last primitive: 7 vertices give 2 triangles. Strips share vertices, so
// 7 give 5 triangles or 6 lines; too few are not clamped, and 0 gives a negative count.
int32_t PrimitiveTopology::NumberOfPrimitives(uint32_t topology, int32_t n) {
    switch (topology) {
    case PointList: return n;
    case LineList: return n / 2;
    case LineStrip: return n - 1;
    case TriangleList:
    case RectList: return n / 3;
    case TriangleStrip: return n - 2;
    case QuadList: return n / 4;
    default: Core::Error("PrimitiveTopology::NumberOfPrimitives(): invalid topology!");
    }
}

} // namespace CoreGraphics
