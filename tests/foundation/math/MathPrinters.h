/*
 * Overloads PrintTo for the math types in their own namespace, where GoogleTest finds the
 * overloads by argument-dependent lookup.
 */
#pragma once

// Lets failing expectations show math values as numbers instead of raw bytes.

#include "foundation/math/float2.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/math/point.h"
#include "foundation/math/vector.h"

#include <ostream>

namespace Math {

inline void PrintTo(const float4& v, std::ostream* os) {
    *os << "(" << v.x() << ", " << v.y() << ", " << v.z() << ", " << v.w() << ")";
}
// The cast selects the float4 overload. Without it the call would pick this same function again
// and never end.
inline void PrintTo(const point& v, std::ostream* os) { PrintTo(static_cast<const float4&>(v), os); }
inline void PrintTo(const vector& v, std::ostream* os) { PrintTo(static_cast<const float4&>(v), os); }

inline void PrintTo(const float2& v, std::ostream* os) {
    *os << "(" << v.x() << ", " << v.y() << ")";
}

// Writes the four rows one after another with nothing between them, as in (1, 0, 0, 0)(0, 1, 0, 0)
// and so on.
inline void PrintTo(const matrix44& m, std::ostream* os) {
    for (int i = 0; i < 4; ++i) {
        PrintTo(m.row(i), os);
    }
}

} // namespace Math
