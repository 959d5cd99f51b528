/*
 * Checks how Util::Blob compares, reuses its memory, copies and deletes. Blobs are built from byte
 * lists by a small helper, and the results are read back through Size, GetPtr, IsValid and ==.
 * Pointer comparisons tell a kept block from a separate one, which contents alone could not show.
 */
#include "foundation/util/Blob.h"

#include <gtest/gtest.h>

#include <cstring>

using Util::Blob;

namespace {

Blob Bytes(std::initializer_list<unsigned char> bytes) {
    return Blob(bytes.begin(), static_cast<int>(bytes.size()));
}

} // namespace

TEST(BlobTest, CompareTakesSizeFirstThenUnsignedBytes) {
    struct Case {
        const char* name;
        Blob a;
        Blob b;
        int expected;
    };
    const Case cases[] = {
        {"shorter is smaller whatever the bytes", Bytes({0xff, 0xff, 0xff}), Bytes({0, 0, 0, 0}), -1},
        {"first differing byte", Bytes({0x01, 0x02}), Bytes({0x01, 0x03}), -1},
        {"bytes are unsigned", Bytes({0x80}), Bytes({0x7f}), 1},
        {"equal", Bytes({1, 2, 3}), Bytes({1, 2, 3}), 0},
        {"both empty", Blob(), Blob(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.Compare(c.b), c.expected);
        // Swapping the operands must negate the result, so a row for -1 also checks 1, and the
        // equal rows stay at 0.
        EXPECT_EQ(c.b.Compare(c.a), -c.expected);
    }
}

TEST(BlobTest, SetReusesTheBlockWhenTheBytesFit) {
    Blob blob;
    blob.Allocate(16);
    void* block = blob.GetPtr();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);

    const unsigned char eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    blob.Set(eight, 8);
    EXPECT_EQ(blob.GetPtr(), block);
    EXPECT_EQ(blob.Size(), 8);
    EXPECT_EQ(std::memcmp(blob.GetPtr(), eight, 8), 0);

    // 16 still fits the block that was allocated; 17 does not.
    const unsigned char many[17] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 42};
    blob.Set(many, 16);
    EXPECT_EQ(blob.GetPtr(), block);
    blob.Set(many, 17);
    EXPECT_EQ(blob.Size(), 17);
    // Index 16 holds the 42 behind sixteen nines, so it shows that the byte beyond the old 16-byte
    // block was copied too.
    EXPECT_EQ(static_cast<unsigned char*>(blob.GetPtr())[16], 42);
}

TEST(BlobTest, CopiesAreDeepAndAnEmptySourceChangesNothing) {
    Blob original = Bytes({1, 2, 3});
    Blob copy(original);
    EXPECT_NE(copy.GetPtr(), original.GetPtr());
    // With a shared block the copy would now read 9, 2, 3.
    static_cast<unsigned char*>(original.GetPtr())[0] = 9;
    EXPECT_EQ(copy, Bytes({1, 2, 3}));

    Blob ten = Bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    // Assigning an empty blob leaves the ten bytes in place, so assignment cannot be used to empty
    // a blob; Delete does that.
    ten = Blob();
    EXPECT_EQ(ten.Size(), 10);
    EXPECT_EQ(ten, Bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    const Blob& self = ten;
    // The reference names the same object, so the bytes must survive a self-assignment.
    ten = self;
    EXPECT_EQ(ten, Bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    EXPECT_FALSE(Blob(Blob()).IsValid());
}

TEST(BlobTest, DeleteAndAllocateLeaveNoOldBlock) {
    Blob blob = Bytes({1, 2, 3, 4});
    blob.Allocate(32);
    EXPECT_EQ(blob.Size(), 32);
    blob.Delete();
    EXPECT_EQ(blob.GetPtr(), nullptr);
    EXPECT_EQ(blob.Size(), 0);
    EXPECT_FALSE(blob.IsValid());
    // Setting after a delete allocates anew.
    blob.Set("ab", 2);
    EXPECT_EQ(blob, Blob("ab", 2));
}
