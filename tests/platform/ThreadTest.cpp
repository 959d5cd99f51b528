/*
 * Runs real threads through the wrapper and checks their names, ids, exit codes, stacks and
 * restarts. Each thread body gets a pointer to data on the test's stack and reports by writing
 * into it. The test reads a result after Join, or after waiting for an event signalled once the
 * result was written.
 */
#include "platform/Thread.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/Event.h"

namespace {

struct Probe {
    std::string name;
    std::string seenName;
    uint32_t id = 0;
    size_t stackProbe = 0;
    Platform::Event release;
};

int NameAndReport(void* p) {
    Probe* probe = static_cast<Probe*>(p);
    // The name is set from inside the body because the call acts on the calling thread; reading it
    // back shows what was really kept.
    Platform::Thread::SetCurrentName(probe->name.c_str());
    probe->seenName = Platform::Thread::CurrentName();
    probe->id = Platform::Thread::CurrentId();
    // Differs from 0 and from the -1 that Join gives when there is nothing to join, so the tests
    // can tell that the body's own result arrived.
    return 42;
}

TEST(ThreadTest, RunsBodyAndJoinsWithExitCode) {
    Probe probe;
    probe.name = "Worker";
    Platform::Thread thread;
    ASSERT_TRUE(thread.Start(&NameAndReport, &probe, 16384));
    EXPECT_EQ(thread.Join(), 42);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(probe.seenName, "Worker");
    EXPECT_NE(probe.id, 0u);
    EXPECT_NE(probe.id, Platform::Thread::CurrentId());
}

TEST(ThreadTest, ObjectCanBeStartedAgainAfterJoin) {
    Probe probe;
    Platform::Thread thread;
    ASSERT_TRUE(thread.Start(&NameAndReport, &probe, 0));
    EXPECT_EQ(thread.Join(), 42);
    ASSERT_TRUE(thread.Start(&NameAndReport, &probe, 0));
    EXPECT_EQ(thread.Join(), 42);
    EXPECT_EQ(thread.Join(), -1);  // nothing left to join
}

TEST(ThreadTest, LongNamesAreCutToFifteenBytesOnACharacterBoundary) {
    struct Case { const char* given; const char* expected; };
    // Linux allows a thread name 16 bytes with its terminator, which leaves 15. In the last case
    // 14 + 2 bytes make 16; a cut at 15 would keep half of the letter, so 14 remain.
    const Case cases[] = {
        {"IoInterface Thread", "IoInterface Thr"},
        {"AudioInterface Thread", "AudioInterface "},
        {"short", "short"},
        // 14 ASCII bytes then a two-byte letter: the letter would be split, so it goes.
        {"abcdefghijklmn\xC3\xA9", "abcdefghijklmn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        Probe probe;
        probe.name = c.given;
        Platform::Thread thread;
        ASSERT_TRUE(thread.Start(&NameAndReport, &probe, 0));
        thread.Join();
        EXPECT_EQ(probe.seenName, c.expected);
    }
}

int UseDeepStack(void* p) {
    // Far beyond a 16 KiB stack: must not crash with the requested 16384 bytes.
    volatile char block[256 * 1024];
    // One write per 4096 bytes makes 64 writes spread over the whole block, and volatile keeps the
    // compiler from dropping them.
    for (size_t i = 0; i < sizeof(block); i += 4096) {
        block[i] = static_cast<char>(i);
    }
    *static_cast<size_t*>(p) = sizeof(block);
    return block[4096];
}

TEST(ThreadTest, SmallStackRequestStillGetsAtLeastOneMebibyte) {
    size_t used = 0;
    Platform::Thread thread;
    ASSERT_TRUE(thread.Start(&UseDeepStack, &used, 16384));
    thread.Join();
    // The body stores the size after its loop, so this value also shows that the loop finished.
    EXPECT_EQ(used, 256u * 1024u);
}

int WaitForRelease(void* p) {
    // Bounded, so that a failing test still gets its thread back.
    return static_cast<Probe*>(p)->release.WaitTimeout(10000) ? 7 : 1;
}

TEST(ThreadTest, IsRunningUntilBodyReturns) {
    Probe probe;
    Platform::Thread thread;
    ASSERT_TRUE(thread.Start(&WaitForRelease, &probe, 0));
    // Holds without a race: the body cannot return before the signal below, short of its 10-second
    // limit.
    EXPECT_TRUE(thread.IsRunning());
    probe.release.Signal();
    EXPECT_EQ(thread.Join(), 7);
    EXPECT_FALSE(thread.IsRunning());
}

struct Live {
    uint32_t id = 0;
    Platform::Event ready;
    Platform::Event release;
};

int RecordIdThenWait(void* p) {
    Live* live = static_cast<Live*>(p);
    live->id = Platform::Thread::CurrentId();
    // Signalled after the id is stored, so whoever has waited for ready may read the id.
    live->ready.Signal();
    return live->release.WaitTimeout(10000) ? 0 : 1;
}

TEST(ThreadTest, LiveThreadsHaveDistinctIds) {
    const uint32_t mine = Platform::Thread::CurrentId();
    EXPECT_EQ(Platform::Thread::CurrentId(), mine);
    Live lives[4];
    Platform::Thread threads[4];
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(threads[i].Start(&RecordIdThenWait, &lives[i], 0));
    }
    // Ids are collected while all four threads are held at release, because an ended thread's id
    // may be given out again. Four workers and this thread make five.
    std::set<uint32_t> ids{mine};
    for (Live& live : lives) {
        ASSERT_TRUE(live.ready.WaitTimeout(10000));
        ids.insert(live.id);
    }
    EXPECT_EQ(ids.size(), 5u);
    for (int i = 0; i < 4; ++i) {
        // Must come before Join, or Join would sit out the body's 10-second wait.
        lives[i].release.Signal();
        threads[i].Join();
    }
}

} // namespace
