#include "foundation/threading/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "foundation/core/Factory.h"
#include "foundation/core/Ptr.h"
#include "platform/Event.h"

namespace {

// Records what its body saw, then either returns at once or loops until asked
// to stop, sleeping on an event that EmitWakeupSignal sets.
class ProbeThread : public Threading::Thread {
public:
    bool loopUntilStopped = false;
    int passes = 0;
    int wakeups = 0;
    std::string seenName;
    uint32_t seenId = 0;
    Platform::Event running;

protected:
    void EmitWakeupSignal() override {
        ++wakeups;
        _wake.Signal();
    }
    void DoWork() override {
        const char* name = GetMyThreadName();
        seenName = name != nullptr ? name : "<null>";
        seenId = GetMyThreadId();
        if (!loopUntilStopped) {
            running.Signal();
            return;
        }
        // "running" is signalled only once a stop check has come back false.
        while (!ThreadStopRequested()) {
            ++passes;
            running.Signal();
            _wake.Wait();
        }
    }

private:
    Platform::Event _wake;
};

TEST(Win360ThreadTest, StartReturnsOnceTheThreadHasNamedItself) {
    Ptr<ProbeThread> thread = new ProbeThread();
    thread->SetName("IoInterface Thread");
    thread->Start();
    EXPECT_TRUE(thread->running.WaitTimeout(10000));
    thread->Stop();
    EXPECT_EQ(thread->seenName, "IoInterface Thread");  // the full name, not the 15-byte system one
    EXPECT_NE(thread->seenId, 0u);
    EXPECT_NE(thread->seenId, Threading::Thread::GetMyThreadId());
    EXPECT_FALSE(thread->IsRunning());
}

TEST(Win360ThreadTest, StopWakesALoopingBodyAndEndsIt) {
    Ptr<ProbeThread> thread = new ProbeThread();
    thread->loopUntilStopped = true;
    thread->Start();
    ASSERT_TRUE(thread->running.WaitTimeout(10000));
    EXPECT_TRUE(thread->IsRunning());
    thread->Stop();
    EXPECT_FALSE(thread->IsRunning());
    EXPECT_EQ(thread->wakeups, 1);
    EXPECT_GE(thread->passes, 1);
}

TEST(Win360ThreadTest, StopAfterTheBodyReturnedCompletesAndTheThreadCanRunAgain) {
    Ptr<ProbeThread> thread = new ProbeThread();
    thread->Start();
    ASSERT_TRUE(thread->running.WaitTimeout(10000));
    thread->Stop();  // the body may be over already: still completes
    thread->Stop();  // and again, with nothing left to stop

    // The stop requests above must not end the next run at once.
    thread->loopUntilStopped = true;
    thread->passes = 0;
    thread->Start();
    ASSERT_TRUE(thread->running.WaitTimeout(10000));
    EXPECT_TRUE(thread->IsRunning());
    thread->Stop();
    EXPECT_GE(thread->passes, 1);
}

TEST(Win360ThreadTest, SettingsAreKeptAndAnUnknownPriorityStillStarts) {
    Ptr<ProbeThread> thread = new ProbeThread();
    EXPECT_EQ(thread->GetPriority(), Win360::Win360Thread::Normal);
    EXPECT_EQ(thread->GetStackSize(), 16384u);
    EXPECT_EQ(thread->GetCoreId(), -1);
    thread->SetPriority(5);
    thread->SetCoreId(2);
    thread->SetStackSize(65536);
    thread->SetName("Worker");
    thread->Start();
    ASSERT_TRUE(thread->running.WaitTimeout(10000));
    thread->Stop();
    EXPECT_EQ(thread->GetPriority(), 5);
    EXPECT_EQ(thread->GetCoreId(), 2);
    EXPECT_EQ(thread->seenName, "Worker");
}

TEST(Win360ThreadTest, RenamingARunningThreadLeavesItsOwnNameIntact) {
    Ptr<ProbeThread> thread = new ProbeThread();
    thread->loopUntilStopped = true;
    thread->SetName("A name long enough to live on the heap");
    thread->Start();
    ASSERT_TRUE(thread->running.WaitTimeout(10000));
    thread->SetName("B");  // frees the old characters
    thread->Stop();
    EXPECT_EQ(thread->seenName, "A name long enough to live on the heap");
}

// A body that polls for the stop request and keeps what it reports outside the
// object: by the time the base destructor stops it, this class's part is gone.
class PollingThread : public Threading::Thread {
public:
    PollingThread(Platform::Event* started, std::atomic<bool>* ended) : _started(started), _ended(ended) {}

protected:
    void DoWork() override {
        Platform::Event* started = _started;
        std::atomic<bool>* ended = _ended;
        started->Signal();
        while (!ThreadStopRequested()) {
            Platform::Thread::YieldNow();
        }
        ended->store(true);
    }

private:
    Platform::Event* _started;
    std::atomic<bool>* _ended;
};

TEST(Win360ThreadTest, ReleasingARunningThreadStopsIt) {
    Platform::Event started;
    std::atomic<bool> ended{false};
    {
        Ptr<PollingThread> thread = new PollingThread(&started, &ended);
        thread->Start();
        ASSERT_TRUE(started.WaitTimeout(10000));
        EXPECT_TRUE(thread->IsRunning());
        EXPECT_FALSE(ended.load());
    }
    EXPECT_TRUE(ended.load());  // the release waited for the body to end
}

TEST(Win360ThreadTest, MainThreadIsNamedAndClassesAreRegistered) {
    ASSERT_NE(Threading::Thread::GetMyThreadName(), nullptr);
    EXPECT_STREQ(Threading::Thread::GetMyThreadName(), "MainThread");

    EXPECT_EQ(Threading::Thread::RTTI.GetName(), "Threading::Thread");
    EXPECT_EQ(Threading::Thread::RTTI.GetFourCC(), Util::FourCC("TRED"));
    EXPECT_EQ(Threading::Thread::RTTI.GetParent(), &Win360::Win360Thread::RTTI);
    EXPECT_EQ(Win360::Win360Thread::RTTI.GetFourCC(), Util::FourCC("THRD"));
    EXPECT_EQ(Win360::Win360Thread::RTTI.GetInstanceSize(), Threading::Thread::RTTI.GetInstanceSize());

    Ptr<Core::RefCounted> object = Core::Factory::Instance()->Create("Threading::Thread");
    ASSERT_TRUE(object.IsValid());
    Ptr<Threading::Thread> thread = object.Cast<Threading::Thread>();
    thread->Start();  // an empty body
    thread->Stop();
    EXPECT_FALSE(thread->IsRunning());
}

} // namespace
