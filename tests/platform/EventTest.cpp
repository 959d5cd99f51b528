/*
 * Checks the signalling rules of Platform::Event and the counting rules of Platform::Semaphore,
 * first on one thread and then with a second thread waiting. Waits between threads have a
 * 10-second limit, so a lost wake-up fails the test instead of hanging it.
 */
#include "platform/Event.h"

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Semaphore.h"
#include "platform/Thread.h"

namespace {

TEST(EventTest, AutoResetReleasesOneWaitThenClears) {
    Platform::Event event;
    EXPECT_FALSE(event.Peek());
    event.Signal();
    event.Signal();  // signals do not add up
    EXPECT_TRUE(event.Peek());
    EXPECT_FALSE(event.Peek());
}

TEST(EventTest, ManualResetStaysSignalledUntilReset) {
    Platform::Event event(true, true);
    EXPECT_TRUE(event.Peek());
    // Neither Peek nor a successful wait consumes the signal in manual mode.
    EXPECT_TRUE(event.WaitTimeout(0));
    event.Reset();
    EXPECT_FALSE(event.Peek());
}

TEST(EventTest, TimedWaitTimesOutAfterAboutTheTimeout) {
    Platform::Event event;
    const int64_t start = Platform::Clock::PerformanceCounter();
    EXPECT_FALSE(event.WaitTimeout(30));
    const double elapsedMs =
        static_cast<double>(Platform::Clock::PerformanceCounter() - start) * 1000.0 /
        static_cast<double>(Platform::Clock::PerformanceFrequency());
    // 1 ms below the timeout, to tolerate clock rounding.
    EXPECT_GE(elapsedMs, 29.0);
}

struct Pair {
    Platform::Event request;
    Platform::Event reply;
};

int Echo(void* p) {
    Pair* pair = static_cast<Pair*>(p);
    if (!pair->request.WaitTimeout(10000)) {
        return 1;
    }
    pair->reply.Signal();
    return 0;
}

TEST(EventTest, SignalWakesWaiterOnAnotherThread) {
    Pair pair;
    Platform::Thread thread;
    ASSERT_TRUE(thread.Start(&Echo, &pair, 0));
    // May come before Echo starts to wait; the event stays signalled, so nothing is lost.
    pair.request.Signal();
    EXPECT_TRUE(pair.reply.WaitTimeout(10000));
    EXPECT_EQ(thread.Join(), 0);
}

TEST(SemaphoreTest, CountsUpToItsMaximum) {
    Platform::Semaphore sem(0, 2);
    EXPECT_FALSE(sem.WaitTimeout(0));
    EXPECT_TRUE(sem.Release());
    EXPECT_TRUE(sem.Release());
    EXPECT_FALSE(sem.Release());  // beyond the maximum: refused, count unchanged
    EXPECT_FALSE(sem.Release(0));
    EXPECT_EQ(sem.Count(), 2);
    EXPECT_TRUE(sem.WaitTimeout(0));
    EXPECT_TRUE(sem.WaitTimeout(0));
    EXPECT_FALSE(sem.WaitTimeout(10));
}

struct Taker {
    Platform::Semaphore* sem;
    int taken = 0;
};

int TakeThree(void* p) {
    Taker* t = static_cast<Taker*>(p);
    for (int i = 0; i < 3; ++i) {
        if (t->sem->WaitTimeout(10000)) {
            ++t->taken;
        }
    }
    return 0;
}

TEST(SemaphoreTest, ReleaseOfSeveralUnitsWakesWaiters) {
    // Starts empty, so each unit taken must come from the Release below.
    Platform::Semaphore sem(0, 0x7FFFFFFF);
    Taker taker{&sem};
    Platform::Thread thread;
    ASSERT_TRUE(thread.Start(&TakeThree, &taker, 0));
    EXPECT_TRUE(sem.Release(3));
    // taken is a plain int, so it may be read only after the thread has ended.
    thread.Join();
    EXPECT_EQ(taker.taken, 3);
    EXPECT_EQ(sem.Count(), 0);
}

} // namespace
