/*
 * Tests the growing array: capacity steps, sorted insertion and search, shifting, assignment and
 * sorting. Many checks read begin() beyond Size() on purpose, within the capacity, because slots
 * there must hold empty values and keep no old references. Capacities() and Contents() turn an
 * array's behaviour into vectors that can be compared in one line. Other tests pass an array its
 * own elements, which must survive growth and shifting.
 */
#include "foundation/util/Array.h"

#include "foundation/util/String.h"
#include "foundation/util/StringPrinter.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

using Util::Array;
using Util::String;

namespace {

// Records a capacity only when it differs from the last one seen, so the result lists the growth
// steps. The first append is always recorded, which means a starting capacity of zero does not
// appear.
std::vector<int> Capacities(Array<int>& array, int appends) {
    std::vector<int> seen;
    for (int i = 0; i < appends; i++) {
        array.Append(i);
        if (seen.empty() || seen.back() != array.Capacity()) {
            seen.push_back(array.Capacity());
        }
    }
    return seen;
}

std::vector<int> Contents(const Array<int>& array) {
    return std::vector<int>(array.begin(), array.end());
}

// Copies only, as a smart pointer without move operations: a slot it was
// copied from still holds a reference until the slot is reset.
struct CopyOnlyHandle {
    std::shared_ptr<int> target;
    CopyOnlyHandle() = default;
    explicit CopyOnlyHandle(std::shared_ptr<int> t) : target(std::move(t)) {}
    // Declaring the copy operations suppresses the implicit moves, so even a temporary is copied
    // and its source keeps its reference.
    CopyOnlyHandle(const CopyOnlyHandle& o) : target(o.target) {}
    CopyOnlyHandle& operator=(const CopyOnlyHandle& o) {
        target = o.target;
        return *this;
    }
};

// Ordered by key alone, so equal keys can be told apart by their tag.
struct Tagged {
    int key = 0;
    int tag = 0;
    bool operator<(const Tagged& o) const { return key < o.key; }
    bool operator==(const Tagged& o) const { return key == o.key; }
};

} // namespace

TEST(ArrayTest, GrowthSequence) {
    Array<int> byDefault;
    EXPECT_EQ(byDefault.Capacity(), 0);
    // The first block takes the grow value of 8, then each step adds half, rounded down: 8+4,
    // 12+6, 18+9, 27+13. The 28th append is the one that outgrows 27.
    EXPECT_EQ(Capacities(byDefault, 28), (std::vector<int>{8, 12, 18, 27, 40}));

    Array<int> one(1, 8);
    EXPECT_EQ(Capacities(one, 2), (std::vector<int>{1, 17}));  // half of 1 is 0: plus 16

    Array<int> large(200000, 8);
    for (int i = 0; i < 200000; i++) {
        large.Append(i);
    }
    EXPECT_EQ(large.Capacity(), 200000);
    large.Append(0);
    // Half of 200000 would be 100000, so the cap applies: 200000 + 65536.
    EXPECT_EQ(large.Capacity(), 265536);  // growth is capped at 65536 slots

    Array<int> zeroGrow(0, 0);
    // A grow value of zero is replaced by 16, otherwise an array without capacity could not grow.
    EXPECT_EQ(zeroGrow.GetGrow(), 16);
    zeroGrow.Append(1);
    EXPECT_EQ(zeroGrow.Capacity(), 16);
}

TEST(ArrayTest, ADeletedArrayCanGrowAgain) {
    Array<int> array{1, 2, 3};
    array.Delete();
    EXPECT_EQ(array.Size(), 0);
    EXPECT_EQ(array.Capacity(), 0);
    EXPECT_EQ(array.GetGrow(), 0);
    // Delete leaves both capacity and grow value at zero, so this append falls back to 16 slots.
    array.Append(4);
    EXPECT_EQ(Contents(array), (std::vector<int>{4}));
    EXPECT_EQ(array.Capacity(), 16);
}

TEST(ArrayTest, SlotsBeyondTheSizeHoldEmptyValues) {
    Array<String> array(4, 4);
    array.Append("a text that is long enough for the heap");
    array.Append("b");
    array.EraseIndex(0);
    // Slot 1 lies past the size after the erase; it held "b" before that text moved down to slot
    // 0.
    EXPECT_TRUE(array.begin()[1].IsEmpty());
    array.Clear();
    EXPECT_EQ(array.Capacity(), 4);  // Clear keeps the block
    EXPECT_TRUE(array.begin()[0].IsEmpty());
    Array<int> numbers(4, 4);
    EXPECT_EQ(numbers.begin()[3], 0);
}

TEST(ArrayTest, InsertSorted) {
    Array<int> array{1, 3, 5, 7};
    // An equal value goes behind those already present: the existing 5 is at index 2, so the new
    // one lands at 3.
    EXPECT_EQ(array.InsertSorted(5), 3);
    EXPECT_EQ(Contents(array), (std::vector<int>{1, 3, 5, 5, 7}));
    EXPECT_EQ(array.InsertSorted(0), 0);
    EXPECT_EQ(array.InsertSorted(8), 6);
    Array<int> empty;
    EXPECT_EQ(empty.InsertSorted(3), 0);
}

TEST(ArrayTest, InsertSortedKeepsEqualElementsInArrivalOrder) {
    // The fixed seed makes each run identical, and 500 elements over 20 keys guarantee many ties.
    std::mt19937 random(7);
    Array<Tagged> array;
    for (int tag = 0; tag < 500; tag++) {
        int key = static_cast<int>(random() % 20);
        int index = array.InsertSorted(Tagged{key, tag});
        // The tag is unique, so it proves that the returned index is the new element's, not an
        // equal one's.
        ASSERT_EQ(array[index].tag, tag);
    }
    for (int i = 1; i < array.Size(); i++) {
        ASSERT_LE(array[i - 1].key, array[i].key);
        if (array[i - 1].key == array[i].key) {
            ASSERT_LT(array[i - 1].tag, array[i].tag) << "at " << i;
        }
    }
}

TEST(ArrayTest, BinarySearchIndex) {
    EXPECT_EQ(Array<int>().BinarySearchIndex(1), -1);
    // Covers odd and even sizes, where the halving steps end differently.
    for (int size = 1; size <= 20; size++) {
        SCOPED_TRACE(size);
        Array<int> array;
        for (int i = 0; i < size; i++) {
            // Even values leave a gap after each element, so the odd searches below miss between
            // elements and, for the last one, past the end.
            array.Append(i * 2);
        }
        for (int i = 0; i < size; i++) {
            EXPECT_EQ(array.BinarySearchIndex(i * 2), i);
            EXPECT_EQ(array.BinarySearchIndex(i * 2 + 1), -1);
        }
        EXPECT_EQ(array.BinarySearchIndex(-1), -1);
    }
}

TEST(ArrayTest, FindIndexAndInsert) {
    Array<int> array{10, 20, 30};
    EXPECT_EQ(array.FindIndex(20), 1);
    EXPECT_EQ(array.FindIndex(40), -1);
    array.Insert(3, 40);  // at the size: appends
    array.Insert(0, 5);
    array.Insert(2, 15);
    EXPECT_EQ(Contents(array), (std::vector<int>{5, 10, 15, 20, 30, 40}));
    EXPECT_EQ(array.Front(), 5);
    EXPECT_EQ(array.Back(), 40);
}

TEST(ArrayTest, EraseIndex) {
    Array<int> array{1, 2, 3, 4};
    array.EraseIndex(3);
    EXPECT_EQ(Contents(array), (std::vector<int>{1, 2, 3}));
    array.EraseIndex(0);
    EXPECT_EQ(Contents(array), (std::vector<int>{2, 3}));
    // Slot 2 held the 3 that moved down, and was reset afterwards.
    EXPECT_EQ(array.begin()[2], 0);
}

TEST(ArrayTest, EraseReleasesWhatTheVacatedSlotHeld) {
    auto last = std::make_shared<int>(3);
    Array<CopyOnlyHandle> array;
    array.Append(CopyOnlyHandle(std::make_shared<int>(1)));
    array.Append(CopyOnlyHandle(std::make_shared<int>(2)));
    array.Append(CopyOnlyHandle(last));
    // One reference is the local variable, the other is in the array.
    EXPECT_EQ(last.use_count(), 2);
    array.EraseIndex(0);
    // Shifting copies the last handle down one slot, so without a reset of the old slot the count
    // would be 3.
    EXPECT_EQ(last.use_count(), 2);  // the vacated last slot keeps no copy
    array.EraseIndex(1);
    EXPECT_EQ(last.use_count(), 1);
    array.Append(CopyOnlyHandle(last));
    array.Clear();
    EXPECT_EQ(last.use_count(), 1);
}

TEST(ArrayTest, AppendsAndInsertsItsOwnElements) {
    // Each operation must grow a full array while its argument lives in the old block.
    Array<String> strings(2, 2);
    strings.Append("first text, long enough for the heap");
    strings.Append("second");
    strings.Append(strings[0]);
    EXPECT_EQ(strings[2], "first text, long enough for the heap");
    strings.Append("x");
    strings.Insert(0, strings[3]);
    EXPECT_EQ(strings[0], "x");
    EXPECT_EQ(strings[4], "x");
    // Before this call the array reads x, first, second, first, x. Inserting at 1 moves "second"
    // from slot 2 to slot 3, so reading the argument after the shift would pick up the wrong text.
    strings.Insert(1, strings[2]);  // the element shifts while it is inserted
    EXPECT_EQ(strings[1], "second");
    EXPECT_EQ(strings[3], "second");

    Array<int> numbers{1, 2};
    // Only the two elements present at the start may be copied, although the size grows meanwhile.
    numbers.AppendArray(numbers);
    EXPECT_EQ(Contents(numbers), (std::vector<int>{1, 2, 1, 2}));

    Array<String> sorted(2, 2);
    sorted.Append("b");
    sorted.Append("d");
    sorted.InsertSorted(sorted[1]);
    EXPECT_EQ(sorted[2], "d");
}

TEST(ArrayTest, Move) {
    Array<int> down{1, 2, 3, 4, 5};
    // Takes the elements from index 3 onwards to index 1, overwriting 2 and 3; the size drops by
    // two.
    down.Move(3, 1);
    EXPECT_EQ(Contents(down), (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(down.begin()[3], 0);  // vacated slots are reset
    EXPECT_EQ(down.begin()[4], 0);

    Array<int> up(5, 8);
    for (int i = 1; i <= 5; i++) {
        up.Append(i);
    }
    // Moving up opens a gap of two slots, which are filled with empty values, and the size grows
    // from 5 to 7.
    up.Move(1, 3);
    EXPECT_EQ(Contents(up), (std::vector<int>{1, 0, 0, 2, 3, 4, 5}));
    EXPECT_GE(up.Capacity(), 7);
}

TEST(ArrayTest, ReserveMakesExactRoom) {
    Array<int> array{1, 2, 3};
    array.Reserve(10);
    // Reserve counts free slots beyond the size: 3 + 10. The next call needs only 3 + 5 and
    // changes nothing.
    EXPECT_EQ(array.Capacity(), 13);
    array.Reserve(5);
    EXPECT_EQ(array.Capacity(), 13);
    array.GrowTo(1);  // never below the size
    EXPECT_EQ(Contents(array), (std::vector<int>{1, 2, 3}));
}

TEST(ArrayTest, AssignmentReusesABlockThatFits) {
    Array<int> source(2, 4);
    source.Append(1);
    source.Append(2);

    Array<int> roomy(10, 8);
    roomy.Append(7);
    roomy.Append(8);
    roomy.Append(9);
    // Two elements fit the existing block, so the capacity stays at 10, but the grow value is
    // taken from the source.
    roomy = source;
    EXPECT_EQ(Contents(roomy), (std::vector<int>{1, 2}));
    EXPECT_EQ(roomy.Capacity(), 10);
    EXPECT_EQ(roomy.GetGrow(), 4);
    EXPECT_EQ(roomy.begin()[2], 0);  // the surplus element is reset

    Array<int> small(1, 8);
    small = source;
    EXPECT_EQ(Contents(small), (std::vector<int>{1, 2}));
    // One slot is too few, so the block is replaced by one with room for two.
    EXPECT_EQ(small.Capacity(), 2);
    EXPECT_EQ(small.GetGrow(), 4);

    Array<String> copy;
    {
        Array<String> original;
        original.Append("a text that is long enough for the heap");
        copy = original;
        // Changing and then destroying the original shows that the copy owns its characters.
        original[0] = "changed";
    }
    EXPECT_EQ(copy[0], "a text that is long enough for the heap");
    EXPECT_TRUE(copy == Array<String>({"a text that is long enough for the heap"}));
}

TEST(ArrayTest, SortOrdersStringsByteWise) {
    // The byte 0xe9 must compare as unsigned: as a signed char it would be negative and sort
    // first. Upper case comes before lower case, and a prefix before the longer text.
    Array<String> array{"b", "\xe9", "ab", "a", "B"};
    array.Sort();
    Array<String> expected{"B", "a", "ab", "b", "\xe9"};
    EXPECT_EQ(array, expected);
}
