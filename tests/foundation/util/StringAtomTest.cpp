/*
 * Checks that equal texts become one shared pointer, so that atoms can be compared by address,
 * within a thread and between threads. The fixture makes sure that a global table and a table for
 * the main thread exist before a test makes an atom. Worker threads either put a local table on
 * their own stack or run without one, and must still arrive at the main thread's pointer. The last
 * test holds the global table's lock to show that a repeated text is found without it.
 */
#include "foundation/util/StringAtom.h"

#include "foundation/util/GlobalStringAtomTable.h"
#include "foundation/util/LocalStringAtomTable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace {

using Util::StringAtom;

class StringAtomTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process setup creates both tables; these stand in wherever it has not.
        if (!Util::GlobalStringAtomTable::HasInstance()) {
            // Static, so the table is built at most once and outlives the test that first needed
            // it.
            static Util::GlobalStringAtomTable global;
        }
        if (!Util::LocalStringAtomTable::HasInstance()) {
            static Util::LocalStringAtomTable mainThreadTable;
        }
    }
};

TEST_F(StringAtomTest, EqualTextsShareOnePointer) {
    std::string text = "textures:wood.dds";
    StringAtom a(text.c_str());
    text[0] = 'T';  // the atom holds its own copy
    StringAtom b("textures:wood.dds");
    StringAtom c("Textures:wood.dds");
    EXPECT_EQ(a.Value(), b.Value());
    EXPECT_STREQ(a.Value(), "textures:wood.dds");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_TRUE(a == "textures:wood.dds");
    EXPECT_EQ(StringAtom(Util::String("textures:wood.dds")), a);
    EXPECT_EQ(a.AsString(), Util::String("textures:wood.dds"));
    EXPECT_TRUE(StringAtom().AsString().IsEmpty());
    EXPECT_FALSE(a == "textures:wood");
    // Ordered by address, and consistently so.
    EXPECT_NE(a < c, a > c);
    // Both atoms hold the same address, so neither comes before the other.
    EXPECT_FALSE(a < b);
}

TEST_F(StringAtomTest, EmptyAtomEqualsNoText) {
    StringAtom empty;
    StringAtom fromNull(static_cast<const char*>(nullptr));
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty, fromNull);
    EXPECT_FALSE(empty == "");
    EXPECT_FALSE(empty == "x");
    StringAtom blank("");
    EXPECT_TRUE(blank.IsValid());
    EXPECT_TRUE(blank == "");
}

TEST_F(StringAtomTest, TextsOrderByUnsignedBytesAndPrefixFirst) {
    // Every text must come back as the same pointer however the table was filled.
    const char* texts[] = {"b", "ab", "a", "\xe9t\xe9", "z", "abc", "A", "\x01"};
    StringAtom first[8];
    for (int i = 0; i < 8; i++) {
        first[i] = texts[i];
    }
    // Runs backwards over a table that already holds all eight texts. A comparison that disagreed
    // with the order used for inserting would miss an entry and give a second pointer.
    for (int i = 7; i >= 0; i--) {
        SCOPED_TRACE(i);
        EXPECT_EQ(StringAtom(texts[i]), first[i]);
        EXPECT_STREQ(first[i].Value(), texts[i]);
    }
}

TEST_F(StringAtomTest, TextLongerThanAChunkIsInterned) {
    const std::string longText(40000, 'q');
    const std::string exactText(32767, 'r');  // with its zero, exactly one chunk
    // Short texts go in before and after the long ones, so damage to the neighbouring storage
    // would show up in them.
    StringAtom before("before-long");
    StringAtom longAtom(longText.c_str());
    StringAtom exact(exactText.c_str());
    StringAtom after("after-long");
    EXPECT_EQ(std::string(longAtom.Value()), longText);
    EXPECT_EQ(std::string(exact.Value()), exactText);
    EXPECT_EQ(StringAtom(longText.c_str()), longAtom);
    EXPECT_STREQ(before.Value(), "before-long");
    EXPECT_STREQ(after.Value(), "after-long");
}

TEST_F(StringAtomTest, ThreadsShareOnePointerPerText) {
    StringAtom onMain("shared-across-threads");
    const char* withTable = nullptr;
    const char* withoutTable = nullptr;
    std::thread engineThread([&] {
        Util::LocalStringAtomTable table;
        withTable = StringAtom("shared-across-threads").Value();
    });
    std::thread foreignThread([&] {
        // A thread started outside the engine has no local table.
        withoutTable = StringAtom("shared-across-threads").Value();
    });
    // After both joins the captured pointers can be read without a lock.
    engineThread.join();
    foreignThread.join();
    EXPECT_EQ(withTable, onMain.Value());
    EXPECT_EQ(withoutTable, onMain.Value());
}

// The steps are 1 when the worker has interned the text once, 2 when the main thread holds the
// global lock, and 3 when the worker has interned it again.
TEST_F(StringAtomTest, RepeatedInterningTakesNoGlobalLock) {
    std::mutex mutex;
    std::condition_variable changed;
    int step = 0;
    const char* second = nullptr;
    std::thread worker([&] {
        Util::LocalStringAtomTable table;
        StringAtom first("seen-before");
        std::unique_lock<std::mutex> lock(mutex);
        step = 1;
        changed.notify_all();
        changed.wait(lock, [&] { return step == 2; });
        // Must be released before interning. If the worker blocked on the global lock while
        // holding this mutex, the main thread's timed wait could not return and the test would
        // hang instead of failing.
        lock.unlock();
        // The main thread holds the global lock now.
        second = StringAtom("seen-before").Value();
        lock.lock();
        step = 3;
        changed.notify_all();
    });
    Util::GlobalStringAtomTable* global = Util::GlobalStringAtomTable::Instance();
    bool workerFinished = false;
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return step == 1; });
        // Taken before step becomes 2, so the worker cannot start its second lookup while the lock
        // is still free.
        global->Lock();
        step = 2;
        changed.notify_all();
        // The time limit turns a blocked worker into a failed expectation.
        workerFinished = changed.wait_for(lock, std::chrono::seconds(10), [&] { return step == 3; });
    }
    // Comes before the join, because a worker stuck on this lock could not end otherwise.
    global->Unlock();
    worker.join();
    EXPECT_TRUE(workerFinished);
    EXPECT_STREQ(second, "seen-before");
}

} // namespace
