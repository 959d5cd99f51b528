/*
 * Checks how a dispatcher passes messages on to its ports by message id. Each port writes its name
 * into one shared string when it gets a message, so the string shows both who was called and in
 * what order. Everything runs on the test's own thread, so the result can be compared as soon as
 * HandleMessage returns. The tests also pin down the references the dispatcher holds, and what
 * happens when ports are removed, even during a call.
 */
#include "MessagingTestClasses.h"

#include <gtest/gtest.h>

namespace MessagingTest {
namespace {

class DispatcherTest : public ::testing::Test {
protected:
    // The id is registered before the port is handed out, because the dispatcher takes over a
    // port's ids at the moment it is attached.
    Ptr<RecordingPort> MakePort(const char* name, const Messaging::Id& id) {
        Ptr<RecordingPort> port = new RecordingPort(name, &log);
        port->RegisterMessage(id);
        return port;
    }
    // Clears the log first, so each delivery is judged alone. The temporary Ptr takes the new
    // message over and releases it after the call, so callers can pass a bare new.
    void Deliver(Messaging::Message* message) {
        log.clear();
        dispatcher->HandleMessage(Ptr<Messaging::Message>(message));
    }

    // Declared before the dispatcher and so destroyed after it, since ports held by the dispatcher
    // point to this string.
    std::string log;
    Ptr<Messaging::Dispatcher> dispatcher = Messaging::Dispatcher::Create();
};

TEST_F(DispatcherTest, WithoutPortsEveryMessageIsDropped) {
    Ptr<Messaging::Message> message = new MessageA;
    dispatcher->HandleMessage(message);
    EXPECT_FALSE(message->Handled());
    EXPECT_TRUE(dispatcher->GetAcceptedMessages().IsEmpty());
}

TEST_F(DispatcherTest, PortsAttachedFirstSeeTheMessageBeforeTheOthers) {
    dispatcher->AttachPort(MakePort("1", MessageA::MessageId));
    dispatcher->AttachPort(MakePort("2", MessageA::MessageId));
    dispatcher->AttachPortFirst(MakePort("3", MessageA::MessageId));
    dispatcher->AttachPortFirst(MakePort("4", MessageA::MessageId));
    dispatcher->AttachPort(MakePort("5", MessageB::MessageId));

    Deliver(new MessageA);
    // AttachPortFirst puts a port in front of all the others, so 4, added last, comes before 3.
    // Ports 1 and 2 keep the order in which they were attached.
    EXPECT_EQ(log, "4312");
    Deliver(new MessageB);
    EXPECT_EQ(log, "5");
    Deliver(new MessageAChild);  // no id of its own: routed as its parent
    EXPECT_EQ(log, "4312");
    Deliver(new Messaging::Message);  // accepted by nobody
    EXPECT_EQ(log, "");
    EXPECT_EQ(dispatcher->GetPorts().Size(), 5);
}

TEST_F(DispatcherTest, RoutingDoesNotMarkTheMessageHandled) {
    dispatcher->AttachPort(MakePort("1", MessageA::MessageId));
    Ptr<Messaging::Message> message = new MessageA;
    dispatcher->HandleMessage(message);
    EXPECT_EQ(log, "1");
    // The dispatcher only passes the message on. Marking it handled is left to whoever called
    // HandleMessage.
    EXPECT_FALSE(message->Handled());
}

TEST_F(DispatcherTest, IdsRegisteredAfterAttachingAreNotRouted) {
    Ptr<RecordingPort> port = MakePort("1", MessageA::MessageId);
    dispatcher->AttachPort(port);
    dispatcher->AttachPort(MakePort("2", MessageB::MessageId));
    port->RegisterMessage(MessageB::MessageId);
    Deliver(new MessageB);
    EXPECT_EQ(log, "2");

    // Removing is safe although the port is missing from the list of its late id.
    dispatcher->RemovePort(port);
    // Attaching again reads the ids afresh, now with MessageB among them. The port joins behind
    // port 2, hence "21".
    dispatcher->AttachPort(port);
    Deliver(new MessageB);
    EXPECT_EQ(log, "21");
}

TEST_F(DispatcherTest, RemovedPortLeavesItsIdsAccepted) {
    Ptr<RecordingPort> port = MakePort("1", MessageA::MessageId);
    dispatcher->AttachPort(port);
    EXPECT_TRUE(dispatcher->HasPort(port));
    dispatcher->RemovePort(port);
    EXPECT_FALSE(dispatcher->HasPort(port));
    EXPECT_EQ(port->GetRefCount(), 1);  // every reference the dispatcher held is gone
    // The id stays accepted with no port left behind it, so a delivery reaches nobody, and a port
    // attached later is served as usual.
    EXPECT_TRUE(dispatcher->AcceptsMessage(MessageA::MessageId));
    Deliver(new MessageA);
    EXPECT_EQ(log, "");

    dispatcher->AttachPort(MakePort("2", MessageA::MessageId));
    Deliver(new MessageA);
    EXPECT_EQ(log, "2");
}

TEST_F(DispatcherTest, PortAttachedTwiceReceivesTwice) {
    Ptr<RecordingPort> port = MakePort("1", MessageA::MessageId);
    dispatcher->AttachPort(port);
    dispatcher->AttachPort(port);
    Deliver(new MessageA);
    // Attaching does not look for duplicates: the port is listed twice and called once for each
    // entry.
    EXPECT_EQ(log, "11");
}

// A port that detaches itself from the dispatcher while it handles a message.
class SelfRemovingPort : public Messaging::Port {
public:
    SelfRemovingPort(Messaging::Dispatcher* dispatcher, std::string* log) : _dispatcher(dispatcher), _log(log) {
        RegisterMessage(MessageA::MessageId);
    }
    void HandleMessage(const Ptr<Messaging::Message>&) override {
        // This may drop the last references to the port while its own method is still running. The
        // write to the log after it reads a member, so it works only if the dispatcher holds a
        // reference for the length of the call.
        _dispatcher->RemovePort(this);
        *_log += "gone";
    }

private:
    // A plain pointer, because the dispatcher already holds references to its ports. A counted one
    // here would form a cycle that keeps both alive.
    Messaging::Dispatcher* _dispatcher;
    std::string* _log;
};

TEST_F(DispatcherTest, PortRemovingItselfWhileHandlingSurvivesTheCall) {
    // The dispatcher holds the only references.
    dispatcher->AttachPort(new SelfRemovingPort(dispatcher.Get(), &log));
    Deliver(new MessageA);
    EXPECT_EQ(log, "gone");
    EXPECT_TRUE(dispatcher->GetPorts().IsEmpty());
}

TEST_F(DispatcherTest, NestedDispatcherReceivesTheIdsOfItsPorts) {
    Ptr<Messaging::Dispatcher> inner = Messaging::Dispatcher::Create();
    // The inner dispatcher gets its port before it is attached itself, so that it already accepts
    // MessageB when the outer one takes over its ids.
    inner->AttachPort(MakePort("inner", MessageB::MessageId));
    dispatcher->AttachPort(inner);
    dispatcher->AttachPort(MakePort("outer", MessageB::MessageId));
    Deliver(new MessageB);
    EXPECT_EQ(log, "innerouter");
}

} // namespace
} // namespace MessagingTest
