/*
 * Checks the 4x4 matrix maths, above all its convention that a vector is a row multiplied from the
 * left, with the translation in the last row. Points go through float4::Transform, where w is 1
 * for a point and 0 for a direction. Results that are exact in float are compared with EXPECT_EQ,
 * while those that pass through sine or cosine go to a helper with a tolerance. The last test
 * covers functions that end the process instead of returning.
 */
#include "foundation/math/matrix44.h"
#include "foundation/math/point.h"
#include "foundation/math/quaternion.h"
#include "foundation/math/scalar.h"

#include "foundation/math/MathPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using Math::float4;
using Math::matrix44;
using Math::quaternion;

namespace {

// The tolerance is absolute, which suits expected values that are small or zero. A turn by a float
// quarter circle leaves a cosine near but not at zero, so an exact compare would fail there.
void ExpectNear(const float4& actual, const float4& expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-5f);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-5f);
    EXPECT_NEAR(actual.z(), expected.z(), 1e-5f);
    EXPECT_NEAR(actual.w(), expected.w(), 1e-5f);
}

// The axis is a direction, hence w is 0. The angle comes in degrees and is converted, since
// rotationaxis gets radians here.
quaternion TurnAboutZ(float degrees) {
    return quaternion::rotationaxis(float4(0.0f, 0.0f, 1.0f, 0.0f), Math::deg2rad(degrees));
}

} // namespace

TEST(Matrix44Test, DefaultIsTheIdentity) {
    const matrix44 m;
    EXPECT_TRUE(m.isidentity());
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(m.at(r, c), r == c ? 1.0f : 0.0f);
        }
    }
    matrix44 n;
    // Row 2, column 3 is one of the places an affine matrix leaves at zero, so this shows that
    // isidentity also looks at the last column. It also fixes the argument order as row, column,
    // value.
    n.set(2, 3, 0.5f);
    EXPECT_FALSE(n.isidentity());
    EXPECT_EQ(n.row(2), float4(0.0f, 0.0f, 1.0f, 0.5f));
}

TEST(Matrix44Test, RowVectorsAreMultipliedFromTheLeft) {
    const matrix44 move(float4(1.0f, 0.0f, 0.0f, 0.0f), float4(0.0f, 1.0f, 0.0f, 0.0f),
                        float4(0.0f, 0.0f, 1.0f, 0.0f), float4(10.0f, 20.0f, 30.0f, 1.0f));
    EXPECT_EQ(float4::Transform(float4(1.0f, 2.0f, 3.0f, 1.0f), move), float4(11.0f, 22.0f, 33.0f, 1.0f));
    // A direction ignores the translation row.
    EXPECT_EQ(float4::Transform(float4(1.0f, 2.0f, 3.0f, 0.0f), move), float4(1.0f, 2.0f, 3.0f, 0.0f));

    // Every element in its own place: result column j is sum over i of v[i] * m[i][j].
    const matrix44 m(float4(1.0f, 2.0f, 3.0f, 4.0f), float4(5.0f, 6.0f, 7.0f, 8.0f),
                     float4(9.0f, 10.0f, 11.0f, 12.0f), float4(13.0f, 14.0f, 15.0f, 16.0f));
    // For column 0 the sum is 1*1 + 10*5 + 100*9 + 1000*13 = 13951. The four weights differ, so a
    // transposed matrix or a swapped row would change the result. All the sums are whole numbers
    // that a float holds exactly, which is why no tolerance is needed.
    EXPECT_EQ(float4::Transform(float4(1.0f, 10.0f, 100.0f, 1000.0f), m),
              float4(13951.0f, 15062.0f, 16173.0f, 17284.0f));
}

TEST(Matrix44Test, RotationAboutZTurnsXTowardsY) {
    const matrix44 r = matrix44::rotationz(static_cast<float>(Math::kPi / 2.0));
    ExpectNear(float4::Transform(float4(1.0f, 0.0f, 0.0f, 0.0f), r), float4(0.0f, 1.0f, 0.0f, 0.0f));
    const float a = 0.3f;
    const matrix44 m = matrix44::rotationz(a);
    // Row 0 is where the x axis ends up and row 1 is where the y axis ends up. The sign of the
    // sine tells this matrix from its transpose, which would turn the other way.
    ExpectNear(m.row(0), float4(std::cos(a), std::sin(a), 0.0f, 0.0f));
    ExpectNear(m.row(1), float4(-std::sin(a), std::cos(a), 0.0f, 0.0f));
    EXPECT_EQ(m.row(2), float4(0.0f, 0.0f, 1.0f, 0.0f));
    EXPECT_EQ(m.row(3), float4(0.0f, 0.0f, 0.0f, 1.0f));
}

TEST(Matrix44Test, MultiplyAppliesTheLeftMatrixFirst) {
    const matrix44 turn = matrix44::rotationz(static_cast<float>(Math::kPi / 2.0));
    const matrix44 move = matrix44::translation(5.0f, 0.0f, 0.0f);
    const float4 p(1.0f, 0.0f, 0.0f, 1.0f);
    // Turning first takes (1, 0) to (0, 1) and the move then gives (5, 1). With the order swapped,
    // the move gives (6, 0) and the turn carries that to (0, 6).
    ExpectNear(float4::Transform(p, matrix44::multiply(turn, move)), float4(5.0f, 1.0f, 0.0f, 1.0f));
    ExpectNear(float4::Transform(p, matrix44::multiply(move, turn)), float4(0.0f, 6.0f, 0.0f, 1.0f));
}

TEST(Matrix44Test, TransformationWithoutScaleOrTurnIsThePlainTranslation) {
    const float4 centres[] = {float4(0.0f, 0.0f, 0.0f, 1.0f), float4(512.0f, 384.0f, 0.0f, 1.0f),
                              float4(-3.25f, 17.5f, 9.0f, 0.0f)};
    for (const float4& c : centres) {
        // The same centre serves for scaling and for turning. With unit scale and no turn, each
        // shift to a centre must cancel against the shift back, whatever the centre is, and leave
        // exactly the translation. The third centre has w 0, so its w must not matter either.
        const matrix44 m = matrix44::Transformation(c, quaternion(), float4(1.0f, 1.0f, 1.0f, 0.0f), c,
                                                    quaternion(), float4(100.0f, 200.0f, 7.0f, 1.0f));
        EXPECT_EQ(m, matrix44::translation(100.0f, 200.0f, 7.0f));
    }
}

TEST(Matrix44Test, TransformationScalesTurnsAndMovesAboutItsCentres) {
    const float4 origin(0.0f, 0.0f, 0.0f, 1.0f);
    const float4 unit(1.0f, 1.0f, 1.0f, 0.0f);
    const float4 still(0.0f, 0.0f, 0.0f, 0.0f);
    struct Case {
        const char* name;
        matrix44 m;
        float4 in;
        float4 out;
    };
    // Traced by hand: scaling (2, 2) about (1, 1) by (2, 3) gives (1 + 1*2, 1 + 1*3) = (3, 4).
    // With the scaling axes turned by 90 degrees, the factor 2 for x acts along y, so (1, 1)
    // becomes (1, 2). In the last case (6, 0, 1) is scaled to (12, 0, 2), lies (2, 0, 2) from the
    // turning centre, turns to (0, 2, 2), and ends at (10, 2, 2 + 5).
    const Case cases[] = {
        {"scale about a centre",
         matrix44::Transformation(float4(1.0f, 1.0f, 0.0f, 1.0f), quaternion(), float4(2.0f, 3.0f, 1.0f, 0.0f),
                                  origin, quaternion(), still),
         float4(2.0f, 2.0f, 0.0f, 1.0f), float4(3.0f, 4.0f, 0.0f, 1.0f)},
        {"scale along turned axes",
         matrix44::Transformation(origin, TurnAboutZ(90.0f), float4(2.0f, 1.0f, 1.0f, 0.0f), origin, quaternion(),
                                  still),
         float4(1.0f, 1.0f, 0.0f, 1.0f), float4(1.0f, 2.0f, 0.0f, 1.0f)},
        {"turn about a centre",
         matrix44::Transformation(origin, quaternion(), unit, float4(10.0f, 0.0f, 0.0f, 1.0f), TurnAboutZ(90.0f),
                                  still),
         float4(11.0f, 0.0f, 0.0f, 1.0f), float4(10.0f, 1.0f, 0.0f, 1.0f)},
        {"all at once",
         matrix44::Transformation(origin, quaternion(), float4(2.0f, 2.0f, 2.0f, 0.0f),
                                  float4(10.0f, 0.0f, 0.0f, 1.0f), TurnAboutZ(90.0f), float4(0.0f, 0.0f, 5.0f, 1.0f)),
         float4(6.0f, 0.0f, 1.0f, 1.0f), float4(10.0f, 2.0f, 7.0f, 1.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(float4::Transform(c.in, c.m), c.out);
    }
}

TEST(Matrix44Test, TransformationMatchesTheTurnAboutZ) {
    // The same turn built both ways; a quaternion of 30 degrees about z.
    const matrix44 m = matrix44::Transformation(float4(), quaternion(), float4(1.0f, 1.0f, 1.0f, 0.0f), float4(),
                                                TurnAboutZ(30.0f), float4());
    // Each row is the image of one axis or of the origin, so comparing rows also catches a
    // quaternion that turns in the opposite direction.
    const matrix44 r = matrix44::rotationz(Math::deg2rad(30.0f));
    for (int i = 0; i < 4; ++i) {
        ExpectNear(m.row(i), r.row(i));
    }
}

TEST(MathPlaceholderDeathTest, MatrixPlaceholdersEndTheProcess) {
    const matrix44 m;
    const float4 v(0.0f, 1.0f, 0.0f, 0.0f);
    struct Case {
        const char* message;
        std::function<void()> call;
    };
    // The calls are wrapped in functions so that one loop can run them all. They capture m and v
    // by reference, which holds because both outlive the loop.
    const Case cases[] = {
        {"todo reflect", [&] { (void)matrix44::reflect(v); }},
        {"todo decompose",
         [&] {
             float4 s, t;
             quaternion q;
             m.decompose(s, q, t);
         }},
        {"todo affinetransformation", [&] { (void)matrix44::affinetransformation(1.0f, v, quaternion(), v); }},
        {"todo rotationquaternion", [&] { (void)matrix44::rotationquaternion(quaternion()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run.
        // Both the exit code 3 and the message on stderr must match.
        EXPECT_EXIT(c.call(), ::testing::ExitedWithCode(3), c.message);
    }
}
