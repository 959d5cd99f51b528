/*
 * Checks the bounding box, the rectangle and the two-component vector with exact comparisons. For
 * the box, the point of interest beside the arithmetic is the w of its corners, which has to be 1
 * after building, extending and copying.
 */
#include "foundation/math/bbox.h"
#include "foundation/math/float2.h"
#include "foundation/math/rectangle.h"

#include "foundation/math/MathPrinters.h"

#include <gtest/gtest.h>

using Math::float4;

TEST(BboxTest, DefaultIsTheUnitBoxAroundTheOrigin) {
    const Math::bbox box;
    EXPECT_EQ(box.pmin, float4(-0.5f, -0.5f, -0.5f, 1.0f));
    EXPECT_EQ(box.pmax, float4(0.5f, 0.5f, 0.5f, 1.0f));
    // The size is pmax minus pmin, so its w is 1 - 1 = 0.
    EXPECT_EQ(box.size(), float4(1.0f, 1.0f, 1.0f, 0.0f));
}

TEST(BboxTest, FromCentreAndExtents) {
    // The extents are half sizes: x runs from 10 - 1 = 9 to 10 + 1 = 11, which gives a width of 2.
    const Math::bbox box(Math::point(10.0f, 20.0f, 30.0f), Math::vector(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(box.pmin, float4(9.0f, 18.0f, 27.0f, 1.0f));
    EXPECT_EQ(box.pmax, float4(11.0f, 22.0f, 33.0f, 1.0f));
    EXPECT_EQ(box.size(), float4(2.0f, 4.0f, 6.0f, 0.0f));
}

TEST(BboxTest, ExtendGrowsFromAnEmptyBox) {
    Math::bbox box;
    // Turns the box inside out, with its minimum above its maximum, so that the first point sets
    // both corners. Without this call the default unit box would count as content, and pmin.y
    // below would be -0.5 instead of 2.
    box.begin_extend();
    EXPECT_GT(box.pmin.x(), box.pmax.x());
    box.extend(Math::point(1.0f, 2.0f, 3.0f));
    box.extend(float4(-1.0f, 5.0f, 0.0f, 7.0f));  // a stray w leaves the corners' w alone
    EXPECT_EQ(box.pmin, float4(-1.0f, 2.0f, 0.0f, 1.0f));
    EXPECT_EQ(box.pmax, float4(1.0f, 5.0f, 3.0f, 1.0f));
}

TEST(BboxTest, CopyForcesWToOne) {
    Math::bbox box;
    // Spoils both w values in the source on purpose; the copy and the assignment must each put
    // them back to 1.
    box.pmin.w() = 0.0f;
    box.pmax.w() = 5.0f;
    const Math::bbox copy(box);
    EXPECT_EQ(copy.pmin, float4(-0.5f, -0.5f, -0.5f, 1.0f));
    EXPECT_EQ(copy.pmax, float4(0.5f, 0.5f, 0.5f, 1.0f));
    Math::bbox assigned(Math::point(1.0f, 1.0f, 1.0f), Math::vector(2.0f, 2.0f, 2.0f));
    assigned = box;
    EXPECT_EQ(assigned.pmin.w(), 1.0f);
    EXPECT_EQ(assigned.pmax.w(), 1.0f);
}

TEST(RectangleTest, SizeAndInsideIncludeTheEdges) {
    const Math::rectangle r(0.0f, 0.0f, 10.0f, 5.0f);
    EXPECT_EQ(r.width(), 10.0f);
    EXPECT_EQ(r.height(), 5.0f);
    struct Case {
        float x, y;
        bool inside;
    };
    // The corner points count as inside. Of the points outside, the first misses in x alone, the
    // second in y alone and the third in both.
    const Case cases[] = {
        {10.0f, 5.0f, true}, {0.0f, 0.0f, true}, {5.0f, 2.5f, true},
        {10.01f, 5.0f, false}, {5.0f, -0.01f, false}, {-1.0f, 6.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(r.inside(Math::float2(c.x, c.y)), c.inside);
    }
}

TEST(Float2Test, AddsScalesAndMeasures) {
    Math::float2 v(3.0f, 4.0f);
    // The squared length, 3 * 3 + 4 * 4 = 25, with no root taken.
    EXPECT_EQ(v.lengthsq(), 25.0f);
    v += Math::float2(1.0f, -1.0f);
    EXPECT_EQ(v, Math::float2(4.0f, 3.0f));
    EXPECT_EQ(v * 0.5f, Math::float2(2.0f, 1.5f));
    EXPECT_EQ(Math::float2(), Math::float2(0.0f, 0.0f));
}
