/*
 * Checks the two-dimensional FixedTable: its sizes, cell access, deep copies, moves and refusal of
 * cells outside it. Positions are given as column, then row.
 */
#include "foundation/util/FixedTable.h"

#include <gtest/gtest.h>

#include "foundation/util/String.h"

namespace {

using Util::FixedTable;
using Util::String;

TEST(FixedTableTest, StoresRowAfterRowAndCopiesDeep) {
    FixedTable<String> table;
    EXPECT_EQ(table.Width(), 0);
    EXPECT_EQ(table.Height(), 0);
    table.SetSize(3, 2);
    // With width 3 and height 2, column 2 of row 1 is the last cell.
    EXPECT_EQ(table.At(2, 1), String(""));
    table.Set(2, 1, "last");
    table.Set(0, 1, "row one");
    FixedTable<String> copy(table);
    table.Set(2, 1, "changed");
    EXPECT_EQ(copy.At(2, 1), String("last"));
    EXPECT_EQ(copy.At(0, 1), String("row one"));
    FixedTable<String> moved(std::move(copy));
    EXPECT_EQ(moved.Width(), 3);
    EXPECT_EQ(moved.At(2, 1), String("last"));

    // Sizes are kept even when one of them is 0; there are no cells then.
    table.SetSize(4, 0);
    EXPECT_EQ(table.Width(), 4);
    EXPECT_EQ(table.Height(), 0);
}

TEST(FixedTableDeathTest, CellsOutsideTheTableAreRefused) {
    FixedTable<int> table(2, 2);
    // Valid indexes run from 0 to 1, so column 2 and row -1 are the nearest ones outside.
    EXPECT_EXIT(table.At(2, 0), ::testing::ExitedWithCode(3), "ASSERTION");
    EXPECT_EXIT(table.At(0, -1), ::testing::ExitedWithCode(3), "ASSERTION");
}

} // namespace
