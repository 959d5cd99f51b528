/*
 * Tests messages without sending them through a port: how the classes are registered, how ids are
 * compared and how the handled and deferred marks behave. An id is the address of a static object,
 * so the macros below supply the objects that MessagingTestClasses.h declares. PortTest.cpp uses
 * the same ids without defining them and relies on these definitions.
 */
#include "MessagingTestClasses.h"

#include "foundation/core/Factory.h"
#include "support/ClassRegistration.h"

#include <gtest/gtest.h>

#include <thread>

namespace MessagingTest {

CORVANE_IMPLEMENT_MSGID(MessagingTest::MessageA)
CORVANE_IMPLEMENT_MSGID(MessagingTest::MessageB)

namespace {

TEST(MessageTest, ClassesAreRegisteredUnderTheirNamesAndCodes) {
    const TestSupport::RegisteredClass cases[] = {
        {"Messaging::Message", "MSG_", "Core::RefCounted"},
        {"Messaging::Port", "PORT", "Core::RefCounted"},
        {"Messaging::Dispatcher", "MDIS", "Messaging::Port"},
        {"Messaging::Handler", "MHDL", "Core::RefCounted"},
    };
    for (const TestSupport::RegisteredClass& c : cases) {
        TestSupport::ExpectRegistered(c);
    }
}

TEST(MessageTest, IdIsTheAddressOfTheClassIdObject) {
    Ptr<Messaging::Message> base = static_cast<Messaging::Message*>(
        Core::Factory::Instance()->Create(Util::String("Messaging::Message")));
    Ptr<Messaging::Message> a = new MessageA;
    Ptr<Messaging::Message> child = new MessageAChild;
    EXPECT_EQ(base->GetId(), &Messaging::Message::MessageId);
    EXPECT_EQ(a->GetId(), &MessageA::MessageId);
    // MessageAChild inherits GetId() from MessageA, so both classes yield one address.
    EXPECT_EQ(child->GetId(), &MessageA::MessageId);
    EXPECT_TRUE(child->CheckId(MessageA::MessageId));
    EXPECT_FALSE(a->CheckId(MessageB::MessageId));
}

TEST(MessageTest, HandledMarkCanBeSetAndTakenBack) {
    Ptr<Messaging::Message> message = new MessageA;
    EXPECT_FALSE(message->Handled());
    EXPECT_FALSE(message->IsDeferred());
    EXPECT_FALSE(message->DeferredHandled());

    std::thread other([&] { message->SetHandled(); });
    // Joining first makes the other thread's write visible here, so the check does not depend on
    // timing.
    other.join();
    EXPECT_TRUE(message->Handled());
    message->SetHandled(false);
    EXPECT_FALSE(message->Handled());

    // Handled() is false by now, so a true DeferredHandled() cannot come from the plain mark.
    message->SetDeferred(true);
    message->SetDeferredHandled(true);
    EXPECT_TRUE(message->IsDeferred());
    EXPECT_TRUE(message->DeferredHandled());
}

} // namespace
} // namespace MessagingTest
