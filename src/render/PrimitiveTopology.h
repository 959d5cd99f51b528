#pragma once

#include "foundation/util/String.h"

#include <cstdint>

namespace CoreGraphics {

// What a draw call's vertices make, and how many primitives a count gives.
class PrimitiveTopology {
public:
    enum Code : uint32_t {
        InvalidPrimitiveTopology = 0,
        PointList = 1,
        LineList = 2,
        LineStrip = 3,
        TriangleList = 4,
        TriangleStrip = 5,
        RectList = 6,
        QuadList = 7,
    };

    // Any other code is fatal.
    static Util::String ToString(uint32_t topology);
    static int32_t NumberOfPrimitives(uint32_t topology, int32_t numVertices);
};

} // namespace CoreGraphics
