/*
 * Checks HashTable's adding, lookup, clearing and copying. The bucket count is set at construction
 * and does not grow with the pairs, so small counts force keys to share buckets.
 */
#include "foundation/util/HashTable.h"

#include "foundation/util/String.h"
#include "foundation/util/StringPrinter.h"

#include <gtest/gtest.h>

using Util::HashTable;
using Util::String;

TEST(HashTableTest, AddAndLookup) {
    HashTable<String, int> table(16);
    EXPECT_FALSE(table.Contains("a"));
    for (int i = 0; i < 100; i++) {
        table.Add(String::FromInt(i), i);
    }
    EXPECT_EQ(table.Size(), 100);
    EXPECT_EQ(table.BucketCount(), 16);
    // 100 keys in 16 buckets must share, so lookups have to find the right pair within a bucket.
    for (int i = 0; i < 100; i++) {
        ASSERT_TRUE(table.Contains(String::FromInt(i)));
        ASSERT_EQ(table[String::FromInt(i)], i);
    }
    EXPECT_FALSE(table.Contains("100"));
    table["7"] = 70;
    EXPECT_EQ(table["7"], 70);
}

TEST(HashTableTest, AOnePairBucketAnswersWithoutComparingKeys) {
    // With one bucket every key falls into it.
    HashTable<String, int> table(1);
    table.Add("only", 1);
    EXPECT_FALSE(table.Contains("other"));
    // Contains compares the key, but the index operator returns the lone pair's value unchecked.
    // Call Contains first when a key may be absent.
    EXPECT_EQ(table["other"], 1);
}

TEST(HashTableTest, ClearAndCopy) {
    HashTable<String, String> table(8);
    table.Add("assign", "a path that is long enough for the heap");
    HashTable<String, String> copy(2);
    // The copy takes over the source's 8 buckets in place of its own 2.
    copy = table;
    table.Clear();
    EXPECT_EQ(table.Size(), 0);
    EXPECT_FALSE(table.Contains("assign"));
    EXPECT_EQ(copy.BucketCount(), 8);
    EXPECT_EQ(copy.Size(), 1);
    EXPECT_EQ(copy["assign"], "a path that is long enough for the heap");
}
