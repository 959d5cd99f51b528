/*
 * Checks the heap layer from the outside: the table of heap types, block alignment, reallocation,
 * the fatal out-of-memory path, global new and delete, and the atomic counters. Blocks from the
 * different allocation paths go through one helper that reads the byte in front of the block and
 * works back to the raw address. Blocks are also written over their full requested size before
 * they are freed. Fatal cases run as death tests that expect exit code 3 and a message.
 */
#include "foundation/memory/Memory.h"

#include "foundation/memory/AlignedBlock.h"
#include "foundation/memory/Heap.h"
#include "foundation/memory/Interlocked.h"
#include "platform/RawHeap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

// Alignment and distance are worked out on integers, because a pointer offers no remainder.
uintptr_t Address(const void* p) {
    return reinterpret_cast<uintptr_t>(p);
}

// The header rule seen from outside: aligned, 1 to 16 bytes behind the raw
// block, and the byte in front giving the raw block's low four bits.
void ExpectAlignedBlock(void* p) {
    // A failed ASSERT leaves only this helper, not the test that called it. It keeps the read of
    // p[-1] below from touching a null pointer.
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Address(p) % 16, 0u);
    unsigned char offsetByte = static_cast<unsigned char*>(p)[-1];
    EXPECT_LT(offsetByte, 16);
    uintptr_t raw = Address(Memory::AlignedBlock::ToRaw(p));
    // An aligned p has zero low bits, and so has p - 16, so the OR simply puts the stored bits in.
    // For example, a raw block ending in 0x08 gives p ending in 0x10 and a stored 8, and (0x10 -
    // 16) | 8 is 0x08 again.
    EXPECT_EQ(raw, (Address(p) - 16) | offsetByte);
    EXPECT_GE(Address(p) - raw, 1u);
    EXPECT_LE(Address(p) - raw, 16u);
}

} // namespace

TEST(MemoryTest, HeapTypeNames) {
    const char* const expected[] = {
        "Default Heap", "Object Heap", "Object Array Heap", "Resource Heap",
        "Scratch Heap", "String Data Heap", "Stream Data Heap", "Physics Heap",
        "App Heap", "Network Heap", "Xbox360 Graphics Heap", "Xbox360 Audio Heap",
    };
    // The loop bound comes from the enum and not from the array, so the list above needs a name
    // for each heap type, in enum order.
    for (int i = 0; i < Memory::NumHeapTypes; i++) {
        EXPECT_STREQ(Memory::GetHeapTypeName(static_cast<Memory::HeapType>(i)), expected[i]);
    }
}

TEST(MemoryDeathTest, HeapTypeNameOutsideTableIsFatal) {
    // Twelve is the first value past the names listed in the test above. The pattern is a regular
    // expression, so the brackets that belong to the text are escaped.
    EXPECT_EXIT(Memory::GetHeapTypeName(static_cast<Memory::HeapType>(12)), ::testing::ExitedWithCode(3),
                "Invalid HeapType arg in Memory::GetHeapTypeName\\(\\)! \\(win360memoryconfig\\)");
}

TEST(MemoryTest, SetupLeavesConsoleHeapSlotsEmpty) {
    Memory::SetupHeaps();
    for (int i = 0; i < Memory::NumHeapTypes; i++) {
        SCOPED_TRACE(i);
        auto type = static_cast<Memory::HeapType>(i);
        if (type == Memory::Xbox360GraphicsHeap || type == Memory::Xbox360AudioHeap) {
            EXPECT_EQ(Memory::GetHeap(type), nullptr);
        } else {
            // An ASSERT, since the checks after the loop call methods on two of these heaps.
            ASSERT_NE(Memory::GetHeap(type), nullptr);
        }
    }
    EXPECT_EQ(Memory::GetHeap(Memory::StringDataHeap)->GetInitialSize(), 2u * 1048576u);
    EXPECT_TRUE(Memory::GetHeap(Memory::StringDataHeap)->IsLowFragmentation());
    EXPECT_EQ(Memory::GetHeap(Memory::StreamDataHeap)->GetInitialSize(), 16u * 1048576u);
    EXPECT_FALSE(Memory::GetHeap(Memory::StreamDataHeap)->IsLowFragmentation());
}

TEST(MemoryTest, BlocksAreAlignedWithTheOffsetByteInFront) {
    std::vector<void*> blocks;
    // The sizes lie around the 16-byte step, where rounding errors would show, and include zero.
    // The blocks are kept until the second loop, so all of them are live at the same time.
    for (size_t size : {0, 1, 15, 16, 17, 100, 4096}) {
        void* p = Memory::Alloc(Memory::DefaultHeap, size);
        ExpectAlignedBlock(p);
        std::memset(p, 0xAB, size);
        blocks.push_back(p);
    }
    for (void* p : blocks) {
        Memory::Free(Memory::DefaultHeap, p);
    }
}

TEST(MemoryTest, ZeroByteBlocksAreUnique) {
    // Both blocks must be live when they are compared. Had the first been freed before, the second
    // could rightly get the same address.
    void* a = Memory::Alloc(Memory::ObjectHeap, 0);
    void* b = Memory::Alloc(Memory::ObjectHeap, 0);
    EXPECT_NE(a, b);
    Memory::Free(Memory::ObjectHeap, a);
    Memory::Free(Memory::ObjectHeap, b);
}

TEST(MemoryTest, FreeOfNullDoesNothing) {
    Memory::Free(Memory::DefaultHeap, nullptr);
    Memory::Heap heap("Test.Heap", 0, 0);
    heap.Free(nullptr);
}

TEST(MemoryTest, HeaderRuleFindsRawBlockForEveryOffset) {
    // The C allocator always gives 16-byte aligned blocks; the rule must also
    // hold for the other fifteen offsets an OS heap may give.
    alignas(16) unsigned char buffer[64];
    for (int offset = 0; offset < 16; offset++) {
        void* raw = buffer + offset;
        void* aligned = Memory::AlignedBlock::FromRaw(raw);
        EXPECT_EQ(Address(aligned) % 16, 0u);
        EXPECT_EQ(Memory::AlignedBlock::ToRaw(aligned), raw);
        // The distance runs from 16 for an already aligned raw block down to 1 for offset 15. It
        // is never 0, so there is always a byte in front of the aligned address to hold the
        // offset.
        EXPECT_EQ(Address(aligned) - Address(raw), static_cast<uintptr_t>(16 - offset));
    }
}

TEST(MemoryTest, ReallocKeepsContent) {
    struct Case { size_t from; size_t to; };
    const Case cases[] = {
        {64, 16},        // shrink: the first new-size bytes stay
        {64, 64},
        {16, 100000},    // grow far: the block moves, all old bytes stay
        {0, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        auto* p = static_cast<unsigned char*>(Memory::Alloc(Memory::StreamDataHeap, c.from));
        for (size_t i = 0; i < c.from; i++) {
            // The pattern repeats only after 256 bytes, because 7 is odd. Content shifted by 16
            // bytes would differ by 112 in every byte, so a copy that starts at the wrong place is
            // noticed.
            p[i] = static_cast<unsigned char>(i * 7);
        }
        auto* q = static_cast<unsigned char*>(Memory::Realloc(Memory::StreamDataHeap, p, c.to));
        // The header is checked again, since the raw block may have moved and its offset byte must
        // fit the new address.
        ExpectAlignedBlock(q);
        size_t kept = c.from < c.to ? c.from : c.to;
        for (size_t i = 0; i < kept; i++) {
            ASSERT_EQ(q[i], static_cast<unsigned char>(i * 7)) << "byte " << i;
        }
        // Writing the whole new size shows that the grown part is usable too, and not only the
        // bytes that were kept.
        std::memset(q, 0, c.to);
        Memory::Free(Memory::StreamDataHeap, q);
    }
}

TEST(MemoryTest, ReallocOfNullAllocates) {
    void* p = Memory::Realloc(Memory::DefaultHeap, nullptr, 24);
    ExpectAlignedBlock(p);
    std::memset(p, 1, 24);
    Memory::Free(Memory::DefaultHeap, p);
}

// In the second case, SIZE_MAX - 8 plus a 16-byte header would wrap round to 7, a size any heap
// could serve. The byte counts in the expected messages are those of a 64-bit size_t and name the
// size the caller asked for, without the header.
TEST(MemoryDeathTest, OutOfMemoryIsFatal) {
    EXPECT_EXIT(Memory::Alloc(Memory::DefaultHeap, SIZE_MAX), ::testing::ExitedWithCode(3),
                "Alloc: Out of memory, allocating 'Default Heap' trying to allocate "
                "'18446744073709551615' bytes");
    // The header's 16 bytes must not wrap a huge request into a small block.
    EXPECT_EXIT(Memory::Alloc(Memory::ObjectHeap, SIZE_MAX - 8), ::testing::ExitedWithCode(3),
                "Alloc: Out of memory, allocating 'Object Heap'");
    // The first allocation is made inside the statement, so it exists only in the child process
    // and needs no free. SIZE_MAX / 2 is the 9223372036854775807 in the message.
    EXPECT_EXIT(
        {
            void* p = Memory::Alloc(Memory::ScratchHeap, 16);
            Memory::Realloc(Memory::ScratchHeap, p, SIZE_MAX / 2);
        },
        ::testing::ExitedWithCode(3),
        "Realloc: Out of memory, allocating 'Scratch Heap' trying to allocate '9223372036854775807' bytes");
    Memory::Heap heap("Test.Heap", 0, 0);
    EXPECT_EXIT(heap.Alloc(SIZE_MAX), ::testing::ExitedWithCode(3), "Out of memory, allocating 'Test.Heap'");
}

TEST(MemoryTest, NamedHeapGivesAlignedBlocks) {
    Memory::Heap heap("Test.Heap", 0, 0);
    EXPECT_STREQ(heap.GetName(), "Test.Heap");
    ASSERT_NE(heap.GetHandle(), nullptr);
    EXPECT_TRUE(heap.GetHandle()->IsLowFragmentation());
    void* p = heap.Alloc(40);
    ExpectAlignedBlock(p);
    std::memset(p, 0x5A, 40);
    heap.Free(p);
}

TEST(MemoryTest, GlobalAllocationGivesHeapBlocks) {
    auto* single = new int(5);
    auto* array = new char[3];
    // The byte in front can only fit the header rule if global new goes through the aligned block
    // code, for single objects and arrays alike.
    ExpectAlignedBlock(single);
    ExpectAlignedBlock(array);
    delete single;
    delete[] array;

    // An alignment of 64 is above what plain operator new promises, so C++17 picks the overloads
    // that take an alignment. The 16-byte rule could not ensure it, so only the alignment is
    // checked here.
    struct alignas(64) Wide {
        char bytes[64];
    };
    auto* wide = new Wide();
    EXPECT_EQ(Address(wide) % 64, 0u);
    delete wide;
    auto* wides = new Wide[3];
    EXPECT_EQ(Address(wides) % 64, 0u);
    delete[] wides;
}

TEST(MemoryTest, InterlockedCountsFromManyThreads) {
    std::atomic<int32_t> value{0};
    // Both functions return the value after the change, hence 1, 0 and then -1.
    EXPECT_EQ(Memory::Interlocked::Increment(value), 1);
    EXPECT_EQ(Memory::Interlocked::Decrement(value), 0);
    EXPECT_EQ(Memory::Interlocked::Decrement(value), -1);
    value = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; t++) {
        threads.emplace_back([&value] {
            for (int i = 0; i < 10000; i++) {
                Memory::Interlocked::Increment(value);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Four threads add 10000 each. A read and write that were not one atomic step would lose
    // updates and end below 40000. The joins above ensure that every thread is done before the
    // value is read.
    EXPECT_EQ(value.load(), 40000);
}
