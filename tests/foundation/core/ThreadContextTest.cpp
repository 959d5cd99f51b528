/*
 * Checks that a singleton belongs to the thread that built it. Constructing a server fills its
 * class's slot for the current thread and destroying it empties that slot, so Instance gives null
 * on other threads and after destruction.
 */
#include "foundation/core/Singleton.h"
#include "foundation/core/ThreadContext.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class TestServer {
    CORVANE_DECLARE_SINGLETON(TestServer)

public:
    TestServer() { CORVANE_CONSTRUCT_SINGLETON; }
    ~TestServer() { CORVANE_DESTRUCT_SINGLETON; }
};

// A second class, never built here, to show that filling TestServer's slot leaves the others
// empty.
class OtherServer {
    CORVANE_DECLARE_SINGLETON(OtherServer)

public:
    OtherServer() { CORVANE_CONSTRUCT_SINGLETON; }
    ~OtherServer() { CORVANE_DESTRUCT_SINGLETON; }
};

TEST(ThreadContextTest, SingletonIsVisibleOnlyOnItsOwnThread) {
    EXPECT_FALSE(TestServer::HasInstance());
    {
        TestServer mine;
        EXPECT_EQ(TestServer::Instance(), &mine);
        EXPECT_FALSE(OtherServer::HasInstance());  // one slot per class

        // The three variables start with the opposite of what is expected, so the test fails if
        // the thread does not write them.
        TestServer* seenOnNewThread = &mine;
        TestServer* builtOnNewThread = nullptr;
        TestServer* afterDestruction = &mine;
        std::thread other([&] {
            seenOnNewThread = TestServer::Instance();
            {
                TestServer theirs;
                builtOnNewThread = TestServer::Instance();
            }
            afterDestruction = TestServer::Instance();
        });
        // The results may be read only after the join; until then the other thread may still be
        // writing them.
        other.join();
        EXPECT_EQ(seenOnNewThread, nullptr);
        EXPECT_NE(builtOnNewThread, nullptr);
        EXPECT_NE(builtOnNewThread, &mine);
        EXPECT_EQ(afterDestruction, nullptr);
        EXPECT_EQ(TestServer::Instance(), &mine);
    }
    EXPECT_EQ(TestServer::Instance(), nullptr);
}

TEST(ThreadContextTest, EveryThreadStartsWithNullSlots) {
    // Starts false and becomes true only inside the thread, so a body that never ran cannot pass.
    bool allNull = false;
    std::thread fresh([&] {
        allNull = true;
        for (int i = 0; i < Core::ThreadContext::kNumSlots; i++) {
            allNull = allNull && Core::ThreadContext::Get(i) == nullptr;
        }
    });
    fresh.join();
    EXPECT_TRUE(allNull);
}

} // namespace
