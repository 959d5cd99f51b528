/*
 * Checks the reference counting in RefCounted together with the Ptr that drives it: when an object
 * is counted, shared, moved and destroyed. Tracked counts its destructions in one static counter,
 * and the fixture sets that to zero before each test, so a test can state exactly how many objects
 * have gone at any step. The last test repeats the counting from several threads at once.
 */
#include "foundation/core/RefCounted.h"

#include "foundation/core/Ptr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace RefCountedTestClasses {

// Counts its own destructions, so a test sees exactly when an object goes.
class Tracked : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(RefCountedTestClasses::Tracked);

public:
    // Returns a reference so that the fixture can assign to it. The counter is shared by all
    // Tracked objects, BigTracked ones included.
    static int& Destroyed() {
        static int count = 0;
        return count;
    }
    // An owning link: when a node is destroyed, its reference to the child goes with it.
    Ptr<Tracked> child;

protected:
    // Protected, so test code can neither delete a Tracked directly nor put one on the stack;
    // objects end through their count.
    ~Tracked() override { ++Destroyed(); }
};

// Adds state behind the registered base without registering itself.
class BigTracked : public Tracked {
public:
    char payload[4096] = {};
};

CORVANE_IMPLEMENT_CLASS(RefCountedTestClasses::Tracked, "tTRK", Core::RefCounted);

} // namespace RefCountedTestClasses

namespace {

using RefCountedTestClasses::BigTracked;
using RefCountedTestClasses::Tracked;

class RefCountedTest : public ::testing::Test {
protected:
    void SetUp() override { Tracked::Destroyed() = 0; }
};

TEST_F(RefCountedTest, NewObjectIsUncountedUntilAPtrTakesIt) {
    Tracked* raw = Tracked::Create();
    EXPECT_EQ(raw->GetRefCount(), 0);
    {
        Ptr<Tracked> first = raw;
        EXPECT_EQ(raw->GetRefCount(), 1);
        Ptr<Tracked> second = first;
        EXPECT_EQ(raw->GetRefCount(), 2);
        second = nullptr;
        EXPECT_EQ(raw->GetRefCount(), 1);
        EXPECT_EQ(Tracked::Destroyed(), 0);
    }
    EXPECT_EQ(Tracked::Destroyed(), 1);
}

TEST_F(RefCountedTest, AssigningTheHeldPointerChangesNothing) {
    Ptr<Tracked> held = Tracked::Create();
    Tracked* raw = held.Get();
    // Assigns the object it already holds, whose count is 1. Releasing before taking the new
    // reference would drop the count to 0 and destroy the object in mid-assignment.
    held = raw;
    EXPECT_EQ(raw->GetRefCount(), 1);
    Ptr<Tracked>& alias = held;
    held = alias;
    EXPECT_EQ(raw->GetRefCount(), 1);
    EXPECT_EQ(Tracked::Destroyed(), 0);
}

TEST_F(RefCountedTest, PtrLifecycle) {
    Ptr<Tracked> a = Tracked::Create();
    Ptr<Tracked> b = Tracked::Create();
    Tracked* first = a.Get();
    a = b;  // the old object goes, the new one gains a reference
    EXPECT_EQ(Tracked::Destroyed(), 1);
    EXPECT_EQ(b->GetRefCount(), 2);
    // A move hands the reference over without counting: the two holders are now b and moved, so
    // the count stays 2 and a is empty.
    Ptr<Tracked> moved = std::move(a);
    EXPECT_FALSE(a.IsValid());
    EXPECT_EQ(moved->GetRefCount(), 2);
    EXPECT_NE(moved.Get(), first);
    moved.Reset();
    b.Reset();
    EXPECT_EQ(Tracked::Destroyed(), 2);
    EXPECT_FALSE(b);
    EXPECT_TRUE(b == nullptr);
}

TEST_F(RefCountedTest, PtrToBaseKeepsDerivedAlive) {
    Ptr<Core::RefCounted> base;
    {
        Ptr<Tracked> derived = Tracked::Create();
        // For the rest of this block the object has two holders. When derived goes out of scope,
        // base alone keeps it alive.
        base = derived;
        EXPECT_TRUE(base == derived);
        EXPECT_EQ(base.Cast<Tracked>().Get(), derived.Get());
    }
    EXPECT_EQ(Tracked::Destroyed(), 0);
    base = nullptr;
    EXPECT_EQ(Tracked::Destroyed(), 1);
}

// The old object may own the only reference to the new one: the new reference
// must be taken before the old one is let go.
TEST_F(RefCountedTest, AssigningAChildOfTheHeldObjectKeepsTheChild) {
    Ptr<Tracked> node = Tracked::Create();
    node->child = Tracked::Create();
    node->child->child = Tracked::Create();
    // The source Ptr lives inside the node that this assignment destroys. Of the chain of three
    // only the first goes, and the second ends with a count of 1, held by node.
    node = node->child;
    EXPECT_EQ(Tracked::Destroyed(), 1);
    ASSERT_TRUE(node->child.IsValid());
    EXPECT_EQ(node->GetRefCount(), 1);
    // The same step from a raw pointer, which holds no reference of its own to protect the child.
    node = node->child.Get();
    EXPECT_EQ(Tracked::Destroyed(), 2);
    node = nullptr;
    EXPECT_EQ(Tracked::Destroyed(), 3);
}

TEST_F(RefCountedTest, UnregisteredSubclassGetsItsWholeSize) {
    Ptr<BigTracked> big = new BigTracked();
    // Writes the very last byte, which would lie outside the block if the object had been given
    // only the size registered for Tracked.
    big->payload[sizeof(big->payload) - 1] = 'x';
    EXPECT_TRUE(big->IsInstanceOf(Tracked::RTTI));
    big = nullptr;
    EXPECT_EQ(Tracked::Destroyed(), 1);
}

TEST_F(RefCountedTest, CountsStayExactAcrossThreads) {
    Ptr<Tracked> shared = Tracked::Create();
    std::vector<std::thread> threads;
    // Four threads make 10000 copies each, so 40000 increments and as many decrements must cancel
    // out. A single lost update would leave a count other than 1 or destroy the object early.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&shared] {
            for (int i = 0; i < 10000; ++i) {
                Ptr<Tracked> copy = shared;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(shared->GetRefCount(), 1);
    EXPECT_EQ(Tracked::Destroyed(), 0);
}

} // namespace
