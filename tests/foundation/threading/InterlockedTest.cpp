/*
 * Checks which value each atomic operation returns, then that increments from several threads all
 * count. Increment, Decrement and Add give the new value; the exchange operations give the
 * previous one. The compare forms take the new value before the value to compare with.
 */
#include "foundation/threading/Interlocked.h"

#include <gtest/gtest.h>

#include "platform/Thread.h"

namespace {

using Threading::Interlocked;

TEST(InterlockedTest, ResultsFollowTheWindowsConventions) {
    int32_t v = 5;
    EXPECT_EQ(Interlocked::Increment(v), 6);   // new value
    EXPECT_EQ(Interlocked::Decrement(v), 5);
    EXPECT_EQ(Interlocked::Add(v, 10), 15);
    EXPECT_EQ(Interlocked::Exchange(v, 1), 15);  // previous value
    EXPECT_EQ(Interlocked::CompareExchange(v, 7, 2), 1);  // no match: unchanged
    EXPECT_EQ(v, 1);
    EXPECT_EQ(Interlocked::CompareExchange(v, 7, 1), 1);
    EXPECT_EQ(v, 7);

    int a = 0;
    int b = 0;
    void* p = &a;
    EXPECT_EQ(Interlocked::ExchangePointer(p, &b), &a);
    // The pointer already holds the address of b, so comparing with a fails and leaves it alone.
    EXPECT_EQ(Interlocked::CompareExchangePointer(p, nullptr, &a), &b);
    EXPECT_EQ(p, &b);
    EXPECT_EQ(Interlocked::CompareExchangePointer(p, nullptr, &b), &b);
    EXPECT_EQ(p, nullptr);
}

int AddMany(void* p) {
    for (int i = 0; i < 100000; ++i) {
        Interlocked::Increment(*static_cast<int32_t*>(p));
    }
    return 0;
}

TEST(InterlockedTest, ConcurrentIncrementsAreNotLost) {
    int32_t counter = 0;
    Platform::Thread threads[4];
    for (Platform::Thread& t : threads) {
        ASSERT_TRUE(t.Start(&AddMany, &counter, 0));
    }
    for (Platform::Thread& t : threads) {
        t.Join();
    }
    // Four threads add 100000 each; a plain read and write could lose some.
    EXPECT_EQ(Interlocked::Load(counter), 400000);
}

} // namespace
