/*
 * Checks the four-component vector and the types built on it: arithmetic, comparison, memory
 * layout, the w of points and vectors, and the scalar helpers. Comparisons are exact throughout,
 * so the inputs are mostly small numbers that a float holds without rounding. The last test covers
 * calls that end the process with a message.
 */
#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/math/point.h"
#include "foundation/math/scalar.h"
#include "foundation/math/vector.h"

#include "foundation/math/MathPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

using Math::float4;

// Attribute tables and file buffers hold these values at 4-byte offsets.
static_assert(alignof(float4) <= 4);
static_assert(alignof(Math::matrix44) <= 4);

TEST(Float4Test, ArithmeticIsPerComponent) {
    const float4 a(1.0f, 2.0f, 3.0f, 4.0f);
    const float4 b(10.0f, 20.0f, 30.0f, 40.0f);
    EXPECT_EQ(a + b, float4(11.0f, 22.0f, 33.0f, 44.0f));
    EXPECT_EQ(b - a, float4(9.0f, 18.0f, 27.0f, 36.0f));
    EXPECT_EQ(a * 2.0f, float4(2.0f, 4.0f, 6.0f, 8.0f));

    // Traced for x: 1 + 10 = 11, then 11 - 1 = 10, then 10 * 0.5 = 5. For w: 4 + 40 - 1 = 43, and
    // half of that is 21.5.
    float4 c = a;
    c += b;
    c -= float4(1.0f, 1.0f, 1.0f, 1.0f);
    c *= 0.5f;
    EXPECT_EQ(c, float4(5.0f, 10.5f, 16.0f, 21.5f));

    c.set(-1.0f, -2.0f, -3.0f, -4.0f);
    EXPECT_EQ(c, -a);
    EXPECT_EQ(float4(), float4(0.0f, 0.0f, 0.0f, 0.0f));
}

// Equality compares numbers, not bytes: a NaN differs from itself although the bytes match, and -0
// equals 0 although they differ. There is no tolerance either, so 4 and 4.0001 are unequal.
TEST(Float4Test, EqualityIsExactAndNanNeverEqual) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float4 withNan(1.0f, nan, 0.0f, 0.0f);
    EXPECT_FALSE(withNan == withNan);
    EXPECT_TRUE(withNan != withNan);
    EXPECT_NE(float4(1.0f, 2.0f, 3.0f, 4.0f), float4(1.0f, 2.0f, 3.0f, 4.0001f));
    EXPECT_EQ(float4(0.0f, 0.0f, 0.0f, 0.0f), float4(-0.0f, 0.0f, 0.0f, 0.0f));
}

TEST(Float4Test, MinimizeAndMaximizeTakeEachComponentOnItsOwn) {
    const float4 a(1.0f, 5.0f, -3.0f, 0.0f);
    const float4 b(2.0f, -5.0f, -4.0f, 1.0f);
    // The result mixes both inputs: x and w come from a, y and z from b. Choosing one whole vector
    // would fail.
    EXPECT_EQ(float4::minimize(a, b), float4(1.0f, -5.0f, -4.0f, 0.0f));
    EXPECT_EQ(float4::maximize(a, b), float4(2.0f, 5.0f, -3.0f, 1.0f));
}

TEST(Float4Test, ReadsInPlaceFromPackedBytes) {
    // A float4 column at offset 4 of a packed row, as attribute tables lay them out.
    alignas(16) unsigned char row[4 + sizeof(float4)];
    const float values[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    std::memcpy(row + 4, values, sizeof(values));
    // The row starts on a 16-byte boundary, so this address is 4 bytes past one. A float4 that
    // required more than 4-byte alignment could not be read here.
    const float4* cell = reinterpret_cast<const float4*>(row + 4);
    EXPECT_EQ(*cell, float4(1.0f, 2.0f, 3.0f, 4.0f));
}

TEST(PointVectorTest, KeepTheirW) {
    EXPECT_EQ(Math::point(), float4(0.0f, 0.0f, 0.0f, 1.0f));
    // Converting from a float4 discards its w: the 7 becomes 1 for a point and 0 for a vector.
    EXPECT_EQ(Math::point(float4(1.0f, 2.0f, 3.0f, 7.0f)), float4(1.0f, 2.0f, 3.0f, 1.0f));
    EXPECT_EQ(Math::vector(float4(1.0f, 2.0f, 3.0f, 7.0f)), float4(1.0f, 2.0f, 3.0f, 0.0f));

    const Math::point p(1.0f, 2.0f, 3.0f);
    const Math::vector v(10.0f, 20.0f, 30.0f);
    // The w values follow from the arithmetic: point plus or minus vector gives 1 + 0 or 1 - 0,
    // again a point, while point minus point gives 1 - 1 = 0, a vector.
    EXPECT_EQ(p + v, float4(11.0f, 22.0f, 33.0f, 1.0f));
    EXPECT_EQ(p - v, float4(-9.0f, -18.0f, -27.0f, 1.0f));
    EXPECT_EQ(Math::point(4.0f, 4.0f, 4.0f) - p, float4(3.0f, 2.0f, 1.0f, 0.0f));
}

TEST(ScalarTest, ConvertsAndComputesInDouble) {
    // Exact equality holds because the result is computed in double and rounded to float once.
    // Working in float throughout could differ in the last bit.
    EXPECT_EQ(Math::deg2rad(180.0f), static_cast<float>(Math::kPi));
    EXPECT_EQ(Math::deg2rad(0.0f), 0.0f);
    EXPECT_EQ(Math::abs(-2.5f), 2.5f);
    EXPECT_EQ(Math::acos(-1.0f), static_cast<float>(Math::kPi));
    EXPECT_EQ(Math::asin(1.0f), static_cast<float>(Math::kPi / 2.0));
    EXPECT_EQ(Math::tan(0.5f), static_cast<float>(std::tan(0.5)));
}

TEST(MathPlaceholderDeathTest, EndsTheProcessWithItsTodo) {
    const float4 a(1.0f, 0.0f, 0.0f, 0.0f);
    const float4 b(0.0f, 1.0f, 0.0f, 0.0f);
    struct Case {
        const char* message;
        std::function<void()> call;
    };
    // The messages are regular expressions, hence the escaped parentheses. The lambdas capture a
    // and b by reference, which both outlive the loop below.
    const Case cases[] = {
        {"todo float4::length\\(\\)", [&] { (void)a.length(); }},
        {"todo float4::lerp", [&] { (void)float4::lerp(a, b, 0.5f); }},
        {"todo float4::dot3", [&] { (void)float4::dot3(a, b); }},
        {"todo float4::normalize", [&] { (void)float4::normalize(a); }},
        // The angle normalises first, so the normalisation's report is the one seen.
        {"todo float4::normalize", [&] { (void)float4::angle(a, b); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Each call runs in a child process, so the loop goes on to the next case after a fatal
        // end.
        EXPECT_EXIT(c.call(), ::testing::ExitedWithCode(3), c.message);
    }
}
