#include "MessagingTestClasses.h"

#include "foundation/core/Factory.h"

#include <gtest/gtest.h>

#include <thread>

namespace MessagingTest {

CORVANE_IMPLEMENT_MSGID(MessagingTest::MessageA)
CORVANE_IMPLEMENT_MSGID(MessagingTest::MessageB)

namespace {

TEST(MessageTest, ClassesAreRegisteredUnderTheirNamesAndCodes) {
    struct Case { const char* name; const char* fourCC; const char* parent; };
    const Case cases[] = {
        {"Messaging::Message", "MSG_", "Core::RefCounted"},
        {"Messaging::Port", "PORT", "Core::RefCounted"},
        {"Messaging::Dispatcher", "MDIS", "Messaging::Port"},
        {"Messaging::Handler", "MHDL", "Core::RefCounted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Core::Rtti* rtti = Core::Factory::Instance()->GetClassRtti(Util::String(c.name));
        ASSERT_NE(rtti, nullptr);
        EXPECT_EQ(rtti->GetFourCC(), Util::FourCC::FromString(c.fourCC));
        EXPECT_EQ(rtti->GetParent()->GetName(), Util::String(c.parent));
    }
}

TEST(MessageTest, IdIsTheAddressOfTheClassIdObject) {
    Ptr<Messaging::Message> base = static_cast<Messaging::Message*>(
        Core::Factory::Instance()->Create(Util::String("Messaging::Message")));
    Ptr<Messaging::Message> a = new MessageA;
    Ptr<Messaging::Message> child = new MessageAChild;
    EXPECT_EQ(base->GetId(), &Messaging::Message::MessageId);
    EXPECT_EQ(a->GetId(), &MessageA::MessageId);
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
    other.join();
    EXPECT_TRUE(message->Handled());
    message->SetHandled(false);
    EXPECT_FALSE(message->Handled());

    message->SetDeferred(true);
    message->SetDeferredHandled(true);
    EXPECT_TRUE(message->IsDeferred());
    EXPECT_TRUE(message->DeferredHandled());
}

} // namespace
} // namespace MessagingTest
