/*
 * Checks that a GameContentServer made by class name through the factory is reachable as both its
 * own and its base class's instance, and keeps its application version while open.
 */
#include "io/GameContentServer.h"

#include <gtest/gtest.h>

#include "foundation/core/Factory.h"
#include "foundation/core/Ptr.h"

namespace {

TEST(GameContentServerTest, CarriesTheApplicationTextsWhileOpen) {
    Ptr<IO::GameContentServer> server =
        static_cast<IO::GameContentServer*>(Core::Factory::Instance()->Create("IO::GameContentServer"));
    EXPECT_EQ(IO::GameContentServer::Instance(), server.Get());
    EXPECT_EQ(Base::GameContentServerBase::Instance(), server.Get());
    EXPECT_TRUE(server->IsA(Base::GameContentServerBase::RTTI));

    server->SetAppName("Corvane");
    server->SetAppTitle("Corvane");
    server->SetAppVersion("1.00");
    EXPECT_FALSE(server->IsOpen());
    server->Open();
    EXPECT_TRUE(server->IsOpen());
    EXPECT_EQ(server->GetAppVersion(), Util::String("1.00"));
    server->Close();
    EXPECT_FALSE(server->IsOpen());

    // Drops the test's reference; both instance pointers must be cleared with the object.
    server = nullptr;
    EXPECT_FALSE(IO::GameContentServer::HasInstance());
    EXPECT_FALSE(Base::GameContentServerBase::HasInstance());
}

} // namespace
