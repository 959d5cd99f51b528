/*
 * Follows a CoreServer from creation through Open, Trigger and Close to its release, and shows
 * that Instance belongs to the calling thread. Open creates the console, Trigger passes an update
 * on to the console's handlers, and Close lets the console go. Each test releases its server by
 * the end, so the next one on the same thread starts without an instance.
 */
#include "foundation/core/CoreServer.h"

#include "foundation/console/Console.h"
#include "foundation/console/ConsoleHandler.h"
#include "foundation/core/Factory.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(CoreServerTest, RegisteredAndCreatedByName) {
    const Core::Rtti* rtti = Core::Factory::Instance()->GetClassRtti(Util::String("Core::CoreServer"));
    ASSERT_NE(rtti, nullptr);
    EXPECT_EQ(rtti->GetFourCC(), Util::FourCC("CORS"));
    EXPECT_EQ(rtti->GetParent(), &Core::RefCounted::RTTI);

    Ptr<Core::RefCounted> server = Core::Factory::Instance()->Create(Util::String("Core::CoreServer"));
    EXPECT_EQ(Core::CoreServer::Instance(), server.Get());
    // This was the only reference, so the server is destroyed here and must take its instance
    // entry with it.
    server = nullptr;
    EXPECT_FALSE(Core::CoreServer::HasInstance());
}

TEST(CoreServerTest, NamesHaveDefaultsAndAreSetBeforeOpen) {
    Ptr<Core::CoreServer> server = Core::CoreServer::Create();
    EXPECT_EQ(server->GetAppName(), Util::String("Tirrel3"));
    EXPECT_EQ(server->GetRootDirectory(), Util::String("home:"));
    EXPECT_FALSE(server->GetCompanyName().IsEmpty());
    EXPECT_FALSE(server->IsOpen());

    server->SetCompanyName("Quellant");
    server->SetAppName("Corvane");
    server->SetRootDirectory("bin:");
    EXPECT_EQ(server->GetCompanyName(), Util::String("Quellant"));
    EXPECT_EQ(server->GetAppName(), Util::String("Corvane"));
    EXPECT_EQ(server->GetRootDirectory(), Util::String("bin:"));
}

// Counts the calls that reach a handler through the console. Close still calls the base class,
// which does the actual closing.
class CountingConsoleHandler : public IO::ConsoleHandler {
public:
    void Update() override { updates++; }
    void Close() override {
        closes++;
        IO::ConsoleHandler::Close();
    }
    int updates = 0;
    int closes = 0;
};

TEST(CoreServerTest, OpenCreatesTheConsoleAndTriggerUpdatesIt) {
    Ptr<Core::CoreServer> server = Core::CoreServer::Create();
    EXPECT_FALSE(server->GetConsole().IsValid());
    // Trigger has to cope with a missing console, since there is none before Open.
    server->Trigger();  // nothing to update yet

    server->Open();
    EXPECT_TRUE(server->IsOpen());
    ASSERT_TRUE(server->GetConsole().IsValid());
    EXPECT_EQ(IO::Console::Instance(), server->GetConsole().Get());
    EXPECT_TRUE(server->GetConsole()->IsOpen());

    Ptr<CountingConsoleHandler> handler = new CountingConsoleHandler;
    server->GetConsole()->AttachHandler(handler);
    server->Trigger();
    server->Trigger();
    EXPECT_EQ(handler->updates, 2);

    server->Close();
    EXPECT_FALSE(server->IsOpen());
    EXPECT_FALSE(IO::Console::HasInstance());  // the last reference went
    // The test holds its own reference to the handler, so the counter can still be read after the
    // console is gone.
    EXPECT_EQ(handler->closes, 1);
}

TEST(CoreServerTest, DestroyingAnOpenServerClosesTheConsole) {
    Ptr<Core::CoreServer> server = Core::CoreServer::Create();
    server->Open();
    Ptr<CountingConsoleHandler> handler = new CountingConsoleHandler;
    server->GetConsole()->AttachHandler(handler);
    // There is no Close before the release, so the server has to close its console while it is
    // being destroyed.
    server = nullptr;
    EXPECT_EQ(handler->closes, 1);
    EXPECT_FALSE(IO::Console::HasInstance());
    EXPECT_EQ(Core::CoreServer::Instance(), nullptr);
}

TEST(CoreServerTest, EachThreadHasItsOwnServer) {
    Ptr<Core::CoreServer> mine = Core::CoreServer::Create();
    // Starts as a non-null pointer, so the null found later must have been written by the other
    // thread.
    Core::CoreServer* seenThere = mine.Get();
    Core::CoreServer* builtThere = nullptr;
    std::thread other([&] {
        seenThere = Core::CoreServer::Instance();
        Ptr<Core::CoreServer> theirs = Core::CoreServer::Create();
        // The other server dies with the lambda, so this pointer may be compared later but not
        // followed.
        builtThere = Core::CoreServer::Instance();
    });
    // The captured variables may be read only after the join.
    other.join();
    EXPECT_EQ(seenThere, nullptr);
    EXPECT_NE(builtThere, nullptr);
    EXPECT_NE(builtThere, mine.Get());
    EXPECT_EQ(Core::CoreServer::Instance(), mine.Get());
}

} // namespace
