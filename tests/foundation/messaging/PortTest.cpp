/*
 * Tests a port's list of accepted ids and its handling of attached handlers. RecordingHandler
 * writes each Open, Close and HandleMessage call into a shared string, so one comparison checks
 * both which calls were made and their order. Tests clear the string between steps to look at one
 * step at a time.
 */
#include "MessagingTestClasses.h"

#include <gtest/gtest.h>

namespace MessagingTest {
namespace {

TEST(PortTest, RegistersEachIdOnce) {
    Ptr<Messaging::Port> port = Messaging::Port::Create();
    port->RegisterMessage(MessageA::MessageId);
    port->RegisterMessage(MessageB::MessageId);
    port->RegisterMessage(MessageA::MessageId);
    // MessageA was registered twice but takes one entry, and it keeps its first position ahead of
    // MessageB.
    ASSERT_EQ(port->GetAcceptedMessages().Size(), 2);
    EXPECT_EQ(port->GetAcceptedMessages()[0], &MessageA::MessageId);
    EXPECT_EQ(port->GetAcceptedMessages()[1], &MessageB::MessageId);
    EXPECT_TRUE(port->AcceptsMessage(MessageB::MessageId));
    // MessageA and MessageB derive from Message, yet accepting them does not accept the base id.
    EXPECT_FALSE(port->AcceptsMessage(Messaging::Message::MessageId));
}

TEST(PortTest, SendOffersTheMessageToEveryHandler) {
    // Handlers keep a raw pointer to the log, so it is declared before the port and outlives it.
    std::string log;
    Ptr<Messaging::Port> port = Messaging::Port::Create();
    port->AttachHandler(new RecordingHandler("1", &log, true));
    port->AttachHandler(new RecordingHandler("2", &log, false));
    EXPECT_EQ(log, "open1 open2 ");

    log.clear();
    Ptr<Messaging::Message> taken = new MessageA;
    port->Send(taken);
    EXPECT_EQ(log, "msg1 msg2 ");  // the first handler took it; the second still sees it
    EXPECT_TRUE(taken->Handled());

    Ptr<Messaging::Port> noTaker = Messaging::Port::Create();
    noTaker->AttachHandler(new RecordingHandler("3", &log, false));
    Ptr<Messaging::Message> untaken = new MessageA;
    noTaker->Send(untaken);
    EXPECT_FALSE(untaken->Handled());
    noTaker->RemoveAllHandlers();
}

TEST(PortTest, RemovingHandlersClosesThem) {
    std::string log;
    Ptr<Messaging::Port> port = Messaging::Port::Create();
    Ptr<Messaging::Handler> first = new RecordingHandler("1", &log, false);
    Ptr<Messaging::Handler> second = new RecordingHandler("2", &log, false);
    Ptr<Messaging::Handler> third = new RecordingHandler("3", &log, false);
    port->AttachHandler(first);
    port->AttachHandler(second);
    port->AttachHandler(third);
    log.clear();

    port->RemoveHandler(first);
    EXPECT_EQ(log, "close1 ");
    EXPECT_EQ(port->GetHandlers().Size(), 2);

    log.clear();
    second->Close();  // closed by hand: not closed again
    // The manual Close() wrote "close2 " itself; dropping it leaves only what the port causes.
    log.clear();
    port->RemoveAllHandlers();
    EXPECT_EQ(log, "close3 ");
    EXPECT_TRUE(port->GetHandlers().IsEmpty());
    // The remaining reference is the local Ptr. The first handler left through RemoveHandler, the
    // third through RemoveAllHandlers.
    EXPECT_EQ(first->GetRefCount(), 1);  // the port let go of every handler
    EXPECT_EQ(third->GetRefCount(), 1);
}

} // namespace
} // namespace MessagingTest
