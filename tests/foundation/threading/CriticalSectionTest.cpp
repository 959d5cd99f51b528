/*
 * Tests the recursive lock from one thread, between two threads and under load from six. Thread
 * bodies get a Shared through their void pointer, and each test joins its threads before that
 * object goes out of scope. HasSemaphore() serves as the sign of contention, because the lock has
 * its semaphore only after a thread had to wait.
 */
#include "foundation/threading/CriticalSection.h"

#include <gtest/gtest.h>

#include "platform/Event.h"
#include "platform/SystemInfo.h"
#include "platform/Thread.h"
#include "support/WaitFor.h"

namespace {

struct Shared {
    Core::CriticalSection lock;
    Platform::Event entered;
    long counter = 0;
};

// Signals while still holding the lock, so a set event proves that Enter() succeeded.
int EnterOnceAndSignal(void* p) {
    Shared* s = static_cast<Shared*>(p);
    s->lock.Enter();
    s->entered.Signal();
    s->lock.Leave();
    return 0;
}

TEST(CriticalSectionTest, RecursiveEntriesNeedAsManyLeaves) {
    Shared s;
    s.lock.Enter();
    s.lock.Enter();
    s.lock.Enter();
    s.lock.Leave();
    s.lock.Leave();
    EXPECT_TRUE(s.lock.IsOwnedByCaller());  // still held after two of three leaves
    s.lock.Leave();
    EXPECT_FALSE(s.lock.IsOwnedByCaller());

    Platform::Thread other;
    ASSERT_TRUE(other.Start(&EnterOnceAndSignal, &s, 0));
    EXPECT_TRUE(s.entered.WaitTimeout(10000));  // free for another thread now
    other.Join();
    EXPECT_FALSE(s.lock.HasSemaphore());  // never contended: no kernel object
}

TEST(CriticalSectionTest, WithoutSpinningAContendedEnterSleepsOnTheSemaphore) {
    Shared s;
    // With no spinning, the second thread goes straight to the semaphore, which the test can
    // observe.
    s.lock.SetSpinCount(0);
    s.lock.Enter();
    Platform::Thread other;
    ASSERT_TRUE(other.Start(&EnterOnceAndSignal, &s, 0));
    // Waiting for the semaphore shows that the other thread has reached Enter(). Without this, the
    // event could be unset merely because that thread had not started yet.
    ASSERT_TRUE(TestSupport::WaitFor([&] { return s.lock.HasSemaphore(); }));
    EXPECT_FALSE(s.entered.Peek());  // the owner still holds it
    s.lock.Leave();
    EXPECT_TRUE(s.entered.WaitTimeout(10000));
    other.Join();
}

int CountUnderLock(void* p) {
    Shared* s = static_cast<Shared*>(p);
    for (int i = 0; i < 20000; ++i) {
        s->lock.Enter();
        // The nested entry also tests recursion under contention: the first Leave() must not let
        // another thread in.
        s->lock.Enter();
        const long seen = s->counter;
        s->counter = seen + 1;  // not atomic: only exclusion keeps the count right
        s->lock.Leave();
        s->lock.Leave();
    }
    return 0;
}

TEST(CriticalSectionTest, ExcludesOtherThreadsWithAndWithoutSpinning) {
    // Zero sends each contended Enter() to the semaphore, while kSpinCount tries spinning first.
    for (uint32_t spin : {Core::CriticalSection::kSpinCount, 0u}) {
        SCOPED_TRACE(spin);
        Shared s;
        s.lock.SetSpinCount(spin);
        Platform::Thread threads[6];
        for (Platform::Thread& t : threads) {
            ASSERT_TRUE(t.Start(&CountUnderLock, &s, 0));
        }
        for (Platform::Thread& t : threads) {
            t.Join();
        }
        // Two threads inside at once could read the same value and lose an increment, leaving less
        // than 120000.
        EXPECT_EQ(s.counter, 6 * 20000);
        EXPECT_FALSE(s.lock.IsOwnedByCaller());
    }
}

TEST(CriticalSectionTest, SpinsOnlyWithMoreThanOneProcessor) {
    Core::CriticalSection lock;
    const uint32_t expected = Platform::SystemInfo::GetProcessorCount() == 1 ? 0u : Core::CriticalSection::kSpinCount;
    EXPECT_EQ(lock.GetSpinCount(), expected);
}

int LeaveWithoutOwning(void* p) {
    static_cast<Core::CriticalSection*>(p)->Leave();
    return 0;
}

TEST(CriticalSectionDeathTest, LeavingALockHeldByAnotherThreadIsFatal) {
    // The block runs in a child process. If Leave() returned normally, the child would reach the
    // end of the block without exiting and the test would fail.
    EXPECT_EXIT(
        {
            Core::CriticalSection lock;
            lock.Enter();
            Platform::Thread other;
            other.Start(&LeaveWithoutOwning, &lock, 0);
            other.Join();
        },
        testing::ExitedWithCode(3), "does not own it");
}

} // namespace
