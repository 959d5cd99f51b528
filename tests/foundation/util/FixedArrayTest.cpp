/*
 * Checks that FixedArray fills itself with default elements, drops its old ones when resized and
 * copies deeply. Strings too long for a short inline buffer are used where old or shared contents
 * would matter.
 */
#include "foundation/util/FixedArray.h"

#include "foundation/math/MathPrinters.h"
#include "foundation/util/String.h"
#include "foundation/util/StringPrinter.h"

#include <gtest/gtest.h>

using Util::FixedArray;

TEST(FixedArrayTest, SizedArraysHoldDefaultElements) {
    FixedArray<int> numbers(3);
    EXPECT_EQ(numbers.Size(), 3);
    for (int n : numbers) {
        EXPECT_EQ(n, 0);
    }
    FixedArray<Math::point> points(4);
    for (const Math::point& p : points) {
        EXPECT_EQ(p, Math::point(0, 0, 0));
        // A default point has w at 1, so the elements are constructed and not just zeroed.
        EXPECT_EQ(p.w(), 1.0f);
    }
    FixedArray<int> empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.begin(), empty.end());
}

TEST(FixedArrayTest, SetSizeDropsTheOldElements) {
    FixedArray<Util::String> strings(2, "old text, long enough for the heap");
    strings.SetSize(3);
    EXPECT_EQ(strings.Size(), 3);
    for (const Util::String& s : strings) {
        // The first two slots must be empty as well; SetSize does not carry old elements over.
        EXPECT_TRUE(s.IsEmpty());
    }
    strings.Fill("x");
    EXPECT_EQ(strings[2], "x");
    strings.SetSize(0);
    EXPECT_TRUE(strings.IsEmpty());
}

TEST(FixedArrayTest, CopiesAreDeep) {
    FixedArray<Util::String> original(2, "a text that is long enough for the heap");
    FixedArray<Util::String> copy(original);
    FixedArray<Util::String> assigned(5);
    assigned = original;
    original[0] = "changed";
    EXPECT_EQ(copy[0], "a text that is long enough for the heap");
    // Assignment takes the size of the source, so 5 becomes 2.
    EXPECT_EQ(assigned.Size(), 2);
    EXPECT_EQ(assigned[1], "a text that is long enough for the heap");
    EXPECT_TRUE(copy == assigned);
    assigned = assigned;
    EXPECT_EQ(assigned.Size(), 2);
}

TEST(FixedArrayTest, ClearDropsEverything) {
    FixedArray<float> values(3, 0.5f);
    values.Clear();
    EXPECT_EQ(values.Size(), 0);
    values.SetSize(2);
    // The 0.5 from before the Clear must not come back.
    EXPECT_EQ(values[1], 0.0f);
}
