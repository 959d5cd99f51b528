#pragma once

namespace Math {

class matrix44;

// Four floats x, y, z, w: vectors (w = 0), points (w = 1) and colours
// (r, g, b, a in x, y, z, w). Only 4-byte alignment is required, so a value
// may be read in place from a packed table cell or a file buffer.
class float4 {
public:
    float4() = default;
    float4(float x, float y, float z, float w) : _x(x), _y(y), _z(z), _w(w) {}

    void set(float x, float y, float z, float w) {
        _x = x;
        _y = y;
        _z = z;
        _w = w;
    }

    float& x() { return _x; }
    float& y() { return _y; }
    float& z() { return _z; }
    float& w() { return _w; }
    float x() const { return _x; }
    float y() const { return _y; }
    float z() const { return _z; }
    float w() const { return _w; }

    float4 operator-() const { return float4(-_x, -_y, -_z, -_w); }
    float4 operator+(const float4& o) const { return float4(_x + o._x, _y + o._y, _z + o._z, _w + o._w); }
    float4 operator-(const float4& o) const { return float4(_x - o._x, _y - o._y, _z - o._z, _w - o._w); }
    float4 operator*(float s) const { return float4(_x * s, _y * s, _z * s, _w * s); }
    float4& operator+=(const float4& o) {
        _x += o._x;
        _y += o._y;
        _z += o._z;
        _w += o._w;
        return *this;
    }
    float4& operator-=(const float4& o) {
        _x -= o._x;
        _y -= o._y;
        _z -= o._z;
        _w -= o._w;
        return *this;
    }
    float4& operator*=(float s) {
        _x *= s;
        _y *= s;
        _z *= s;
        _w *= s;
        return *this;
    }
    // Floating-point equality per component: a NaN component is never equal.
    bool operator==(const float4& o) const { return _x == o._x && _y == o._y && _z == o._z && _w == o._w; }
    bool operator!=(const float4& o) const { return !(*this == o); }

    static float4 minimize(const float4& a, const float4& b);
    static float4 maximize(const float4& a, const float4& b);
    // The row vector v times m: v.x * row 0 + v.y * row 1 + v.z * row 2 + v.w * row 3.
    static float4 Transform(const float4& v, const matrix44& m);

    // Not implemented yet: each ends the process with a "todo" error. Resolving
    // them needs the callers that want them; nothing in the engine does so far.
    float length() const;
    static float4 lerp(const float4& a, const float4& b, float t);
    static float dot3(const float4& a, const float4& b);
    static float4 normalize(const float4& v);
    static float angle(const float4& a, const float4& b);

private:
    float _x = 0.0f;
    float _y = 0.0f;
    float _z = 0.0f;
    float _w = 0.0f;
};

static_assert(sizeof(float4) == 16, "float4 is stored as 16 bytes in tables, files and variants");

} // namespace Math
