/*
 * Checks Util::Dictionary, which keeps its pairs sorted by key and allows equal keys. Pairs enter
 * through Add, through AddEmptyInOrder or in a bulk add that sorts at the end, and are read back
 * by index or by key. Several tests use texts too long for a short inline buffer and refill
 * cleared dictionaries, so that leftover values or references into the dictionary's own storage
 * would show up as wrong texts.
 */
#include "foundation/util/Dictionary.h"

#include "foundation/util/String.h"
#include "foundation/util/StringPrinter.h"

#include <gtest/gtest.h>

#include <string>

using Util::Dictionary;
using Util::String;

namespace {

// Joins the pairs in index order, as in "a=1 b=2 " with a blank at the end, so one comparison
// checks order, pairing and count.
std::string Keys(const Dictionary<String, int>& dictionary) {
    std::string keys;
    for (int i = 0; i < dictionary.Size(); i++) {
        keys += dictionary.KeyAtIndex(i).AsCharPtr();
        keys += "=" + std::to_string(dictionary.ValueAtIndex(i)) + " ";
    }
    return keys;
}

} // namespace

TEST(DictionaryTest, AddKeepsKeysAscending) {
    Dictionary<String, int> dictionary;
    // The keys arrive in descending order, so after the first one each Add has to insert at the
    // front.
    dictionary.Add("d", 4);
    dictionary.Add("c", 3);
    dictionary.Add("b", 2);
    dictionary.Add("a", 1);
    EXPECT_EQ(Keys(dictionary), "a=1 b=2 c=3 d=4 ");
    EXPECT_EQ(dictionary.KeysAsArray(), (Util::Array<String>{"a", "b", "c", "d"}));
    EXPECT_EQ(dictionary.ValuesAsArray(), (Util::Array<int>{1, 2, 3, 4}));
}

TEST(DictionaryTest, EqualKeysGoBehindTheOnesPresent) {
    Dictionary<String, int> dictionary;
    dictionary.Add("k", 1);
    dictionary.Add("a", 0);
    dictionary.Add("k", 2);
    dictionary.Add("z", 9);
    dictionary.Add("k", 3);
    EXPECT_EQ(Keys(dictionary), "a=0 k=1 k=2 k=3 z=9 ");
    // The search may land on any of the three equal keys at 1 to 3, so no single index is
    // expected.
    int found = dictionary.FindIndex("k");
    EXPECT_GE(found, 1);
    EXPECT_LE(found, 3);
    EXPECT_EQ(dictionary.KeyAtIndex(found), "k");
}

TEST(DictionaryTest, Lookup) {
    Dictionary<int, String> dictionary;
    EXPECT_FALSE(dictionary.Contains(1));
    EXPECT_EQ(dictionary.FindIndex(1), -1);
    for (int key : {30, 10, 20}) {
        dictionary.Add(key, String::FromInt(key));
    }
    EXPECT_TRUE(dictionary.Contains(20));
    EXPECT_FALSE(dictionary.Contains(25));
    // The keys 30, 10, 20 are stored as 10, 20, 30, which puts 30 at index 2.
    EXPECT_EQ(dictionary.FindIndex(30), 2);
    EXPECT_EQ(dictionary[10], "10");
    // The index operator gives access to the stored value itself, so the new text is visible at
    // index 0 too.
    dictionary[10] = "ten";
    EXPECT_EQ(dictionary.ValueAtIndex(0), "ten");
}

TEST(DictionaryDeathTest, LookupOfAMissingKeyStopsInsteadOfReadingOutside) {
    Dictionary<int, int> dictionary;
    dictionary.Add(1, 1);
    // Reading a missing key does not insert it; the process stops with code 3. Use Contains or
    // FindIndex when the key may be absent.
    EXPECT_EXIT(dictionary[2], ::testing::ExitedWithCode(3), "TIRREL ASSERTION");
}

TEST(DictionaryTest, EraseAtIndexAndClear) {
    Dictionary<String, int> dictionary;
    dictionary.Add("a", 1);
    dictionary.Add("b", 2);
    dictionary.Add("c", 3);
    dictionary.EraseAtIndex(1);
    // Erasing closes the gap, so c moves from index 2 to 1.
    EXPECT_EQ(Keys(dictionary), "a=1 c=3 ");
    EXPECT_FALSE(dictionary.Contains("b"));
    dictionary.Clear();
    EXPECT_TRUE(dictionary.IsEmpty());
}

TEST(DictionaryTest, BulkAddSortsOnceAndKeepsTheOrderOfEqualKeys) {
    Dictionary<String, int> dictionary;
    dictionary.BeginBulkAdd();
    dictionary.Add("b", 1);
    dictionary.Add("a", 2);
    dictionary.Add("b", 3);
    EXPECT_EQ(Keys(dictionary), "b=1 a=2 b=3 ");  // appended as they come
    dictionary.EndBulkAdd();
    EXPECT_EQ(Keys(dictionary), "a=2 b=1 b=3 ");
    // After EndBulkAdd a plain Add inserts in order again, behind the equal key a=2 and before
    // both b pairs.
    dictionary.Add("a", 4);
    EXPECT_EQ(Keys(dictionary), "a=2 a=4 b=1 b=3 ");
}

TEST(DictionaryTest, AddsItsOwnPairs) {
    Dictionary<String, String> dictionary;
    dictionary.Add("first key, long enough for the heap", "first value, long enough for the heap");
    for (int i = 0; i < 20; i++) {
        // Both arguments refer to pairs inside the dictionary, whose storage may grow or shift
        // during the Add. The key and value must still arrive whole.
        dictionary.Add(dictionary.KeyAtIndex(0), dictionary.ValueAtIndex(0));
    }
    EXPECT_EQ(dictionary.Size(), 21);
    EXPECT_EQ(dictionary.ValueAtIndex(20), "first value, long enough for the heap");
}

// Moved values go into the slots a Clear left behind (which may still hold
// texts of their own) and through growth, whole and in key order.
TEST(DictionaryTest, MovedValuesFillClearedSlotsAndGrowth) {
    Dictionary<int, String> dictionary;
    const String longText("a text long enough to live on the heap");
    for (int round = 0; round < 3; round++) {
        for (int key = 0; key < 40; key++) {
            // Odd keys get a text that changes with the round: key 3 gives "0", "3" and "6". A
            // value left over from an earlier round would therefore be noticed.
            String value = key % 2 == 0 ? longText : String::FromInt(key * round);
            dictionary.Add(key, std::move(value));
        }
        // Key -1 sorts below the other 40, so the moved values all have to shift up by one.
        dictionary.Add(-1, String("first"));
        ASSERT_EQ(dictionary.Size(), 41);
        EXPECT_EQ(dictionary.ValueAtIndex(0), "first");
        for (int key = 0; key < 40; key++) {
            EXPECT_EQ(dictionary[key], key % 2 == 0 ? longText : String::FromInt(key * round)) << key;
        }
        dictionary.Clear();
    }
    // A value moved out of the dictionary itself, also when the add grows it.
    for (int key = 0; key < 20; key++) {
        dictionary.Add(key, String(longText));
        // In the first round the last pair is key 0. Later it is 100 + key - 1, which sorts behind
        // the newly added key, so the long text is handed on from one high key to the next.
        dictionary.Add(100 + key, std::move(dictionary.ValueAtIndex(dictionary.Size() - 1)));
        EXPECT_EQ(dictionary[100 + key], longText);
    }
}

// Values filled where they stand: a key in order gets an empty value even in
// a slot whose last value a Clear left behind (a heap text), and goes behind
// equal keys; a key below the last one or a full array adds nothing.
TEST(DictionaryTest, EmptyValuesInOrderAndNothingBelowTheLastKey) {
    Dictionary<int, String> dictionary;
    // A new dictionary has no free slot, and null tells the caller that nothing was added. Such a
    // pair has to go through Add, as 37 does below.
    EXPECT_EQ(dictionary.AddEmptyInOrder(0), nullptr);
    EXPECT_TRUE(dictionary.IsEmpty());
    const String longText("a text long enough to live on the heap");
    for (int key = 0; key < 20; key++) {
        dictionary.Add(key, longText);
    }
    // Clear keeps the room made by the 20 adds, which the 20 even keys from 0 to 38 then fill.
    dictionary.Clear();
    for (int key = 0; key < 40; key += 2) {
        String* value = dictionary.AddEmptyInOrder(key);
        ASSERT_NE(value, nullptr) << key;
        EXPECT_TRUE(value->IsEmpty()) << key;
        *value = String::FromInt(key);
    }
    // 37 is below the last key 38, so it is refused and the size stays 20.
    EXPECT_EQ(dictionary.AddEmptyInOrder(37), nullptr);
    EXPECT_EQ(dictionary.Size(), 20);
    *dictionary.AddEmptyInOrder(38) = "second 38";
    dictionary.Add(37, String("37"));
    ASSERT_EQ(dictionary.Size(), 22);
    // The even keys 0 to 36 take indexes 0 to 18; 37 follows at 19 and the two pairs with key 38
    // at 20 and 21.
    for (int i = 0; i < 19; i++) {
        EXPECT_EQ(dictionary.KeyAtIndex(i), 2 * i);
        EXPECT_EQ(dictionary.ValueAtIndex(i), String::FromInt(2 * i));
    }
    EXPECT_EQ(dictionary.ValueAtIndex(19), "37");
    EXPECT_EQ(dictionary.ValueAtIndex(20), "38");
    EXPECT_EQ(dictionary.ValueAtIndex(21), "second 38");

    // In a bulk add every key is taken and sorted at the end.
    Dictionary<int, String> bulk;
    bulk.Add(5, String("five"));
    // Adding and clearing leaves room behind. Without it AddEmptyInOrder would return null, and
    // the writes below dereference its result directly.
    bulk.Clear();
    bulk.BeginBulkAdd();
    *bulk.AddEmptyInOrder(3) = "three";
    *bulk.AddEmptyInOrder(1) = "one";
    bulk.EndBulkAdd();
    EXPECT_EQ(bulk.KeyAtIndex(0), 1);
    EXPECT_EQ(bulk.ValueAtIndex(1), "three");
}
