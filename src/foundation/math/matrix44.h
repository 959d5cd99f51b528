#pragma once

#include "foundation/math/float4.h"

namespace Math {

class quaternion;

// Sixteen floats, row by row. Vectors are rows multiplied from the left, so
// the translation lies in row 3 and multiply(a, b) applies a first, then b.
class matrix44 {
public:
    // The identity.
    matrix44();
    matrix44(const float4& row0, const float4& row1, const float4& row2, const float4& row3);

    float4& row(int i) { return _rows[i]; }
    const float4& row(int i) const { return _rows[i]; }
    float at(int row, int col) const;
    void set(int row, int col, float value);

    bool operator==(const matrix44& o) const;
    bool operator!=(const matrix44& o) const { return !(*this == o); }
    // True only when the matrix equals the identity exactly.
    bool isidentity() const;

    static matrix44 identity() { return matrix44(); }
    // Turns by angleRad radians about z: (1, 0, 0) goes towards (0, 1, 0).
    static matrix44 rotationz(float angleRad);
    static matrix44 translation(float x, float y, float z);
    static matrix44 scaling(float x, float y, float z);
    static matrix44 multiply(const matrix44& a, const matrix44& b);

    // Scales by `scale` about `scalingCenter` along the axes turned by
    // `scalingRotation`, then turns by `rotation` about `rotationCenter`, then
    // moves by `translation`. Only x, y and z of the float4 arguments count.
    static matrix44 Transformation(const float4& scalingCenter, const quaternion& scalingRotation,
                                   const float4& scale, const float4& rotationCenter,
                                   const quaternion& rotation, const float4& translation);

    // Not implemented yet: each ends the process with a "todo" error. Resolving
    // them needs the callers that want them; nothing in the engine does so far.
    static matrix44 reflect(const float4& plane);
    void decompose(float4& outScale, quaternion& outRotation, float4& outTranslation) const;
    static matrix44 affinetransformation(float scale, const float4& rotationCenter,
                                         const quaternion& rotation, const float4& translation);
    static matrix44 rotationquaternion(const quaternion& q);

private:
    float4 _rows[4];
};

static_assert(sizeof(matrix44) == 64, "matrix44 is stored as 64 bytes in tables, files and blobs");

} // namespace Math
