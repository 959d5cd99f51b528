/*
 * Tests a message port whose handlers run on a thread of their own. A test attaches handlers,
 * opens the port, sends messages, waits for them with a time limit and closes the port. The
 * handlers write what they do into a shared Probe under its lock, and the test thread compares
 * that log with the expected order. Two handlers defined here hold the thread up or finish a
 * message late, which makes the queue and deferral states observable without relying on timing.
 */
#include "HandlerThreadTestClasses.h"
#include "MessagingTestClasses.h"

#include "foundation/messaging/BatchMessage.h"
#include "support/ClassRegistration.h"

#include <gtest/gtest.h>

#include <atomic>

namespace MessagingTest {
namespace {

// An upper limit for waits that should succeed. They return as soon as the message is handled, so
// a large value costs time only when a test fails.
constexpr int kWaitMs = 10000;

TEST(AsyncPortTest, ClassesAreRegisteredUnderTheirNamesAndCodes) {
    // Each entry gives the class name, its four-character code and the name of its parent class.
    const TestSupport::RegisteredClass cases[] = {
        {"Messaging::HandlerThreadBase", "HTBS", "Threading::Thread"},
        {"Messaging::BlockingHandlerThread", "BLHT", "Messaging::HandlerThreadBase"},
        {"Messaging::BatchMessage", "MSGB", "Messaging::Message"},
        {"Messaging::AsyncPort", "ASPT", "Core::RefCounted"},
    };
    for (const TestSupport::RegisteredClass& c : cases) {
        TestSupport::ExpectRegistered(c);
    }
}

TEST(AsyncPortTest, OpenReturnsOnceHandlersAreOpenAndCloseClosesThemOnTheirThread) {
    Probe probe;
    Ptr<Messaging::AsyncPort> port = MakePort();
    port->AttachHandler(new ThreadHandler("1", &probe, nullptr));
    port->AttachHandler(new ThreadHandler("2", &probe, nullptr));
    EXPECT_EQ(probe.Log(), "");  // attaching does not open

    port->Open();
    EXPECT_TRUE(port->IsOpen());
    // Comparing right after Open, without any wait, is the point: Open may return only when both
    // handlers have been opened on the other thread.
    EXPECT_EQ(probe.Log(), "1open 2open ");
    EXPECT_TRUE(probe.openedOnOtherThread);

    port->Close();
    EXPECT_FALSE(port->IsOpen());
    EXPECT_EQ(probe.Log(), "1open 2open 1close 2close ");
    EXPECT_TRUE(probe.closedOnOtherThread);
    // Closing also empties the handler list, so the thread holds no handlers once it has ended.
    EXPECT_EQ(port->GetHandlerThread()->GetNumHandlers(), 0);
    port->Close();  // the thread has ended: returns at once
}

TEST(AsyncPortTest, FirstHandlerThatTakesAMessageIsTheOnlyOneToSeeIt) {
    Probe probe;
    Ptr<Messaging::AsyncPort> port = MakePort();
    port->AttachHandler(new ThreadHandler("1", &probe, &MessageA::MessageId));
    port->AttachHandler(new ThreadHandler("2", &probe, &MessageA::MessageId));
    port->AttachHandler(new ThreadHandler("3", &probe, &MessageB::MessageId));
    port->Open();

    Ptr<Messaging::Message> a = new MessageA;
    Ptr<Messaging::Message> b = new MessageB;
    // Handlers 1 and 2 both take MessageA, but 1 was attached first. The log must therefore show
    // "1took" and no "2took", while MessageB passes both and reaches 3.
    port->Send(a);
    port->Send(b);
    EXPECT_TRUE(port->WaitTimeout(a, kWaitMs));
    EXPECT_TRUE(port->WaitTimeout(b, kWaitMs));
    EXPECT_TRUE(port->Peek(a));
    port->Close();
    EXPECT_EQ(probe.Log(), "1open 2open 3open 1took 3took 1close 2close 3close ");
}

TEST(AsyncPortTest, MessageNoHandlerTakesStaysUnhandled) {
    Probe probe;
    Ptr<Messaging::AsyncPort> port = MakePort();
    port->AttachHandler(new ThreadHandler("1", &probe, &MessageA::MessageId));
    port->Open();
    Ptr<Messaging::Message> untaken = new MessageB;
    Ptr<Messaging::Message> taken = new MessageA;
    // The message nobody takes is sent first. Once the later one is handled, the earlier one has
    // surely been offered, so the checks below do not run too soon.
    port->Send(untaken);
    port->Send(taken);
    EXPECT_TRUE(port->WaitTimeout(taken, kWaitMs));  // the same pass offered both
    EXPECT_FALSE(port->Peek(untaken));
    // This wait is meant to run out, so its limit is short.
    EXPECT_FALSE(port->WaitTimeout(untaken, 20));
    port->Close();
}

TEST(AsyncPortTest, BatchIsHandledWhateverBecameOfItsMessages) {
    Probe probe;
    Ptr<Messaging::AsyncPort> port = MakePort();
    port->AttachHandler(new ThreadHandler("1", &probe, &MessageA::MessageId));
    port->AttachHandler(new ThreadHandler("2", &probe, &MessageB::MessageId));
    port->Open();

    Ptr<Messaging::BatchMessage> batch = Messaging::BatchMessage::Create();
    Ptr<Messaging::Message> a = new MessageA;
    // A plain Message has neither of the two ids, so it travels in the middle of the batch and no
    // handler takes it. It must not stop the batch, or the message after it, from being handled.
    Ptr<Messaging::Message> untaken = Messaging::Message::Create();
    Ptr<Messaging::Message> b = new MessageB;
    batch->AddMessage(a);
    batch->AddMessage(untaken);
    batch->AddMessage(b);
    EXPECT_EQ(batch->GetMessages().Capacity(), 256);

    port->Send(batch);
    // The wait returns through the handled-event that the pass signalled.
    EXPECT_TRUE(port->WaitTimeout(batch, kWaitMs));
    EXPECT_TRUE(a->Handled());
    EXPECT_TRUE(b->Handled());
    EXPECT_FALSE(untaken->Handled());
    port->Close();
    // The order of the two "took" entries follows the order in which the messages were added to
    // the batch.
    EXPECT_EQ(probe.Log(), "1open 2open 1took 2took 1close 2close ");
}

// Blocks the handler thread inside HandleMessage until the test lets it go.
class GateHandler : public ThreadHandler {
public:
    GateHandler(Probe* probe, std::atomic<bool>* open)
        : ThreadHandler("gate", probe, &MessageA::MessageId), _open(open) {}
    bool HandleMessage(const Ptr<Messaging::Message>& message) override {
        if (message->CheckId(MessageA::MessageId)) {
            // Append locks the probe's mutex itself, so it has to come before the lock below. A
            // std::mutex cannot be locked twice by the same thread.
            _probe->Append("blocked ");
            std::unique_lock<std::mutex> lock(_probe->mutex);
            // The wait releases the mutex, so the test thread can still read the log and open the
            // gate. The ten-second limit lets the handler thread go on even if the gate never
            // opens.
            _probe->changed.wait_for(lock, std::chrono::seconds(10), [&] { return _open->load(); });
            return true;
        }
        if (message->CheckId(MessageB::MessageId)) {
            _probe->Append("B ");
            return true;
        }
        return false;
    }

private:
    std::atomic<bool>* _open;
};

TEST(AsyncPortTest, CancelWithdrawsEveryQueuedReference) {
    Probe probe;
    // Declared before the port, as is the probe, because locals are destroyed in reverse order.
    // The handler keeps plain pointers to both and must not outlive them.
    std::atomic<bool> gateOpen{false};
    Ptr<Messaging::AsyncPort> port = MakePort();
    port->AttachHandler(new GateHandler(&probe, &gateOpen));
    port->Open();

    Ptr<Messaging::Message> blocker = new MessageA;
    port->Send(blocker);
    // Only when "blocked" is logged is the thread known to be inside the handler. Messages sent
    // earlier could be handled before Cancel is reached. The condition reads the log directly,
    // because WaitFor already holds the mutex that Log would lock.
    ASSERT_TRUE(probe.WaitFor([&] { return probe.log.find("blocked") != std::string::npos; }));

    // The thread is busy: these stay queued.
    Ptr<Messaging::Message> cancelled = new MessageB;
    Ptr<Messaging::Message> kept = new MessageB;
    port->Send(cancelled);
    // Sent twice on purpose: the queue then holds two references to one message, and a single
    // Cancel has to remove both.
    port->Send(cancelled);
    port->Send(kept);
    port->Cancel(cancelled);
    EXPECT_EQ(cancelled->GetRefCount(), 1);  // the queue let go of both references

    {
        // The flag changes under the mutex the handler waits with. Otherwise the change and the
        // notify could fall between its check and its sleep, and it would sleep until its time
        // limit.
        std::lock_guard<std::mutex> lock(probe.mutex);
        gateOpen = true;
        probe.changed.notify_all();
    }
    EXPECT_TRUE(port->WaitTimeout(kept, kWaitMs));
    EXPECT_TRUE(blocker->Handled());
    EXPECT_FALSE(cancelled->Handled());
    port->Close();
    // A single "B" stands for the kept message. Either of the cancelled entries would have added
    // another.
    EXPECT_EQ(probe.Log(), "gateopen blocked B gateclose ");
}

// Takes MessageA deferred; finishes it in DoWork once told to.
class DeferringHandler : public ThreadHandler {
public:
    DeferringHandler(Probe* probe, std::atomic<bool>* finish)
        : ThreadHandler("defer", probe, &MessageA::MessageId), _finish(finish) {}
    bool HandleMessage(const Ptr<Messaging::Message>& message) override {
        if (!message->CheckId(MessageA::MessageId)) {
            return false;
        }
        // Returning true normally counts as handled. The deferred mark set before that keeps the
        // message unhandled until SetDeferredHandled is called.
        message->SetDeferred(true);
        // There is room for one pending message. A second MessageA would replace the first, which
        // would then never be finished.
        _pending = message;
        _probe->Append("deferred ");
        return true;
    }
    void DoWork() override {
        // Runs on each pass of the handler thread, so the message is finished on the first pass
        // after the flag is set. The reference is dropped at once, so the message is finished only
        // once.
        if (_pending.IsValid() && _finish->load()) {
            _pending->SetDeferredHandled(true);
            _pending = nullptr;
        }
    }
    void Close() override {
        // Lets go of an unfinished message, without marking it handled, so that the handler does
        // not keep it alive after the port has closed.
        _pending = nullptr;
        ThreadHandler::Close();
    }

private:
    std::atomic<bool>* _finish;
    Ptr<Messaging::Message> _pending;
};

TEST(AsyncPortTest, DeferredMessageIsHandledOnceItsHandlerFinishesIt) {
    Probe probe;
    std::atomic<bool> finish{false};
    // A short wake-up, so that the loop passes again without another message.
    Ptr<Messaging::AsyncPort> port = MakePort(5);
    port->AttachHandler(new DeferringHandler(&probe, &finish));
    port->Open();

    Ptr<Messaging::Message> message = new MessageA;
    port->Send(message);
    ASSERT_TRUE(probe.WaitFor([&] { return probe.log.find("deferred") != std::string::npos; }));
    // The handler has already accepted the message, yet it must still read as unhandled while it
    // is deferred.
    EXPECT_FALSE(port->Peek(message));
    finish = true;
    EXPECT_TRUE(port->WaitTimeout(message, kWaitMs));
    port->Close();
}

TEST(AsyncPortTest, CloseDropsDeferredMessagesUnhandled) {
    Probe probe;
    std::atomic<bool> finish{false};
    Ptr<Messaging::AsyncPort> port = MakePort();
    port->AttachHandler(new DeferringHandler(&probe, &finish));
    port->Open();
    Ptr<Messaging::Message> message = new MessageA;
    port->Send(message);
    ASSERT_TRUE(probe.WaitFor([&] { return probe.log.find("deferred") != std::string::npos; }));
    port->Close();  // never finished: dropped
    EXPECT_FALSE(message->Handled());
    // Only the test's own reference is left, so both the queue and the handler have released the
    // message.
    EXPECT_EQ(message->GetRefCount(), 1);
    EXPECT_EQ(probe.Log(), "deferopen deferred deferclose ");
}

TEST(AsyncPortTest, WithATimeOutHandlersWorkWithoutMessages) {
    Probe probe;
    Ptr<Messaging::AsyncPort> port = MakePort(100);
    port->AttachHandler(new ThreadHandler("1", &probe, nullptr));
    port->Open();
    // No message is ever sent, so the passes counted here can only come from the 100 ms time-out.
    // Asking for three shows that the wake-up repeats.
    EXPECT_TRUE(probe.WaitFor([&] { return probe.doWorkCount >= 3; }));
    port->Close();
}

TEST(AsyncPortTest, WithoutATimeOutHandlersWorkOnlyAfterAMessage) {
    Probe probe;
    // A wait time-out of 0 means no time-out: the thread sleeps until a message arrives.
    Ptr<Messaging::AsyncPort> port = MakePort(0);
    port->AttachHandler(new ThreadHandler("1", &probe, &MessageA::MessageId));
    port->Open();
    // The thread sleeps on the empty queue before its first DoWork.
    EXPECT_EQ(probe.DoWorkCount(), 0);

    Ptr<Messaging::Message> message = new MessageA;
    port->Send(message);
    EXPECT_TRUE(probe.WaitFor([&] { return probe.doWorkCount >= 1; }));
    port->Close();
}

TEST(AsyncPortTest, HandlerAttachedWhileRunningIsOpenedBeforeItsFirstMessage) {
    Probe probe;
    Ptr<Messaging::AsyncPort> port = MakePort();
    port->Open();
    port->AttachHandler(new ThreadHandler("late", &probe, &MessageA::MessageId));
    Ptr<Messaging::Message> message = new MessageA;
    // Taken by the handler, so the blocking wait ends.
    EXPECT_TRUE(SendWaitWithin(port, message, new MessageA, kWaitMs));
    EXPECT_TRUE(message->Handled());
    port->Close();
    EXPECT_EQ(probe.Log(), "lateopen latetook lateclose ");
}

TEST(AsyncPortTest, DestroyingAnOpenPortClosesIt) {
    Probe probe;
    Ptr<Messaging::AsyncPort> port = MakePort();
    // A reference of its own keeps the thread object alive after the port is gone, so that its
    // state can still be asked for.
    Ptr<Messaging::HandlerThreadBase> thread = port->GetHandlerThread();
    port->AttachHandler(new ThreadHandler("1", &probe, nullptr));
    port->Open();
    // Drops the test's reference to the port. The destructor has to close the handlers and end the
    // thread before this line is done, since the checks follow directly.
    port = nullptr;
    EXPECT_FALSE(thread->IsRunning());
    EXPECT_EQ(probe.Log(), "1open 1close ");
}

} // namespace
} // namespace MessagingTest
