/*
 * Pairs of floats for 2D work, with arithmetic that returns new values or, in the compound
 * operators, changes the left side and returns it for chaining.
 */
#pragma once

namespace Math {

// Two floats x, y: screen and scene positions, sizes and texture coordinates.
class float2 {
public:
    float2() = default;
    float2(float x, float y) : _x(x), _y(y) {}

    void set(float x, float y) {
        _x = x;
        _y = y;
    }

    float& x() { return _x; }
    float& y() { return _y; }
    float x() const { return _x; }
    float y() const { return _y; }

    float2 operator+(const float2& o) const { return float2(_x + o._x, _y + o._y); }
    float2 operator-(const float2& o) const { return float2(_x - o._x, _y - o._y); }
    float2 operator*(float s) const { return float2(_x * s, _y * s); }
    float2& operator+=(const float2& o) {
        _x += o._x;
        _y += o._y;
        return *this;
    }
    float2& operator*=(float s) {
        _x *= s;
        _y *= s;
        return *this;
    }
    // Exact per-component comparison: 0 equals -0, and a NaN component makes a value unequal even
    // to itself.
    bool operator==(const float2& o) const { return _x == o._x && _y == o._y; }
    bool operator!=(const float2& o) const { return !(*this == o); }

    // Leaves out the square root, so compare it with a squared limit: (3, 4) gives 25, which is a
    // length of 5.
    float lengthsq() const { return _x * _x + _y * _y; }

private:
    float _x = 0.0f;
    float _y = 0.0f;
};

static_assert(sizeof(float2) == 8);

} // namespace Math
