/*
 * Checks that the mutex counts its owner's locks and keeps other threads out until the last hold
 * is given back. Both tests pass a Shared on their own stack to thread bodies as a void pointer,
 * and read its fields after Join, so those reads need no lock.
 */
#include "platform/RecursiveMutex.h"

#include <gtest/gtest.h>

#include "platform/Thread.h"

namespace {

struct Shared {
    Platform::RecursiveMutex mutex;
    long counter = 0;
    // Starts as true so that the first check fails unless the other thread really ran and stored a
    // refusal.
    bool otherGotIn = true;
};

int TryFromOtherThread(void* p) {
    Shared* s = static_cast<Shared*>(p);
    s->otherGotIn = s->mutex.TryLock();
    if (s->otherGotIn) {
        s->mutex.Unlock();
    }
    return 0;
}

TEST(RecursiveMutexTest, OwnerReentersAndOthersWaitUntilLastUnlock) {
    Shared s;
    s.mutex.Lock();
    s.mutex.Lock();
    // Third hold after the two locks above; the two unlocks that follow leave exactly one.
    EXPECT_TRUE(s.mutex.TryLock());
    s.mutex.Unlock();
    s.mutex.Unlock();

    Platform::Thread thread;
    ASSERT_TRUE(thread.Start(&TryFromOtherThread, &s, 0));
    thread.Join();
    EXPECT_FALSE(s.otherGotIn);  // still held once

    s.mutex.Unlock();
    ASSERT_TRUE(thread.Start(&TryFromOtherThread, &s, 0));
    thread.Join();
    EXPECT_TRUE(s.otherGotIn);
}

int Increment(void* p) {
    Shared* s = static_cast<Shared*>(p);
    for (int i = 0; i < 20000; ++i) {
        s->mutex.Lock();
        s->mutex.Lock();
        // Still guarded by two holds; four threads adding 20000 each give 80000 only if no
        // increment is lost.
        ++s->counter;
        s->mutex.Unlock();
        s->mutex.Unlock();
    }
    return 0;
}

TEST(RecursiveMutexTest, ExcludesConcurrentWriters) {
    Shared s;
    Platform::Thread threads[4];
    for (Platform::Thread& t : threads) {
        ASSERT_TRUE(t.Start(&Increment, &s, 0));
    }
    for (Platform::Thread& t : threads) {
        t.Join();
    }
    EXPECT_EQ(s.counter, 80000);
}

} // namespace
