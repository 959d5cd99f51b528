#pragma once

#include "foundation/math/point.h"
#include "foundation/math/vector.h"

namespace Math {

// An axis-aligned box between a minimum and a maximum corner, both with w = 1.
class bbox {
public:
    // The unit box around the origin: (-0.5, -0.5, -0.5) to (0.5, 0.5, 0.5).
    bbox() : pmin(-0.5f, -0.5f, -0.5f), pmax(0.5f, 0.5f, 0.5f) {}
    bbox(const float4& center, const float4& extents) { set(center, extents); }
    // Copies force w to 1 on both corners.
    bbox(const bbox& o)
        : pmin(o.pmin.x(), o.pmin.y(), o.pmin.z()), pmax(o.pmax.x(), o.pmax.y(), o.pmax.z()) {}
    bbox& operator=(const bbox& o) {
        pmin.set(o.pmin.x(), o.pmin.y(), o.pmin.z(), 1.0f);
        pmax.set(o.pmax.x(), o.pmax.y(), o.pmax.z(), 1.0f);
        return *this;
    }

    void set(const float4& center, const float4& extents) {
        pmin = point(center - extents);
        pmax = point(center + extents);
    }

    // Prepares extend(): the corners start far beyond each other, so a box
    // that is begun and never extended stays empty (minimum above maximum).
    void begin_extend() {
        pmin = point(1000000.0f, 1000000.0f, 1000000.0f);
        pmax = point(-1000000.0f, -1000000.0f, -1000000.0f);
    }
    void extend(const float4& p) {
        pmin = point(float4::minimize(pmin, p));
        pmax = point(float4::maximize(pmax, p));
    }

    vector size() const { return vector(pmax - pmin); }

    point pmin;
    point pmax;
};

} // namespace Math
