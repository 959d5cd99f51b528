/*
 * Checks how an interface takes the company name, application name and root directory from the
 * core server, and how it passes the names on to its handlers. The values are copied when the
 * interface opens, so the core server must exist and be filled before that. What a handler sees
 * depends on whether it is attached before or after Open.
 */
#include "foundation/interface/InterfaceBase.h"

#include "foundation/core/CoreServer.h"
#include "foundation/interface/InterfaceHandlerBase.h"
#include "foundation/messaging/BlockingHandlerThread.h"
#include "support/ClassRegistration.h"

#include <gtest/gtest.h>

namespace {

// Gives back an interface that has its handler thread but is not open yet, so a test can look at
// the state before Open.
Ptr<Interface::InterfaceBase> MakeInterface() {
    Ptr<Messaging::BlockingHandlerThread> thread = Messaging::BlockingHandlerThread::Create();
    thread->SetName("Test InterfaceThread");
    Ptr<Interface::InterfaceBase> interface = Interface::InterfaceBase::Create();
    interface->SetHandlerThread(thread.Cast<Messaging::HandlerThreadBase>());
    return interface;
}

TEST(InterfaceBaseTest, ClassesAreRegisteredUnderTheirNamesAndCodes) {
    const TestSupport::RegisteredClass cases[] = {
        {"Interface::InterfaceBase", "INBS", "Messaging::AsyncPort"},
        {"Interface::InterfaceHandlerBase", "IFHB", "Messaging::Handler"},
    };
    for (const TestSupport::RegisteredClass& c : cases) {
        TestSupport::ExpectRegistered(c);
    }
}

TEST(InterfaceBaseTest, OpenCopiesTheCoreServerValuesAndHandlersGetTheNames) {
    // Held for the whole test because Open looks for a living core server; it is let go when the
    // test ends.
    Ptr<Core::CoreServer> coreServer = Core::CoreServer::Create();
    coreServer->SetCompanyName("Quellant");
    coreServer->SetAppName("Corvane");
    coreServer->SetRootDirectory("bin:");

    Ptr<Interface::InterfaceBase> interface = MakeInterface();
    // Before Open the interface shows its own defaults and nothing of the core server, although
    // that is already filled.
    EXPECT_EQ(interface->GetRootDirectory(), Util::String("home:"));
    EXPECT_TRUE(interface->GetCompanyName().IsEmpty());

    // Attached before Open, a handler gets the names the interface has then: none.
    Ptr<Interface::InterfaceHandlerBase> early = Interface::InterfaceHandlerBase::Create();
    interface->AttachHandler(early);
    EXPECT_TRUE(early->GetAppName().IsEmpty());

    // Besides copying the three values, this opens the handler attached earlier.
    interface->Open();
    EXPECT_EQ(interface->GetCompanyName(), Util::String("Quellant"));
    EXPECT_EQ(interface->GetAppName(), Util::String("Corvane"));
    EXPECT_EQ(interface->GetRootDirectory(), Util::String("bin:"));
    EXPECT_TRUE(early->IsOpen());

    Ptr<Interface::InterfaceHandlerBase> late = Interface::InterfaceHandlerBase::Create();
    // The interface has its names by now, so this handler receives them on being attached.
    interface->AttachHandler(late);
    EXPECT_EQ(late->GetCompanyName(), Util::String("Quellant"));
    EXPECT_EQ(late->GetAppName(), Util::String("Corvane"));

    interface->Close();
    EXPECT_FALSE(early->IsOpen());
}

// GoogleTest runs suites whose names end in DeathTest before the others. The assertion still
// guards the precondition, since a core server left alive would let Open succeed.
TEST(InterfaceBaseDeathTest, OpenWithoutCoreServerIsFatal) {
    ASSERT_FALSE(Core::CoreServer::HasInstance());
    EXPECT_EXIT(MakeInterface()->Open(), ::testing::ExitedWithCode(3), "no core server");
}

} // namespace
