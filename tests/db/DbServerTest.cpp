#include "db/DbServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/Database.h"
#include "db/Db2Support.h"
#include "db/DbFactory.h"
#include "io/IoSandbox.h"
#include "io/IoServer.h"
#include "platform/FileSystem.h"
#include "support/FileContents.h"

namespace {

using Db::DbServer;
using DbTest::RawDb;

constexpr const char* kFolder = "user:Quellant/Corvane/Bob";
constexpr const char* kCopy = "user:Quellant/Corvane/Bob/world.db4";

// A data root with a shipped "export:db/game.db4" and the thread's IO and
// database servers.
class DbServerTest : public ::testing::Test {
protected:
    DbServerTest() {
        Platform::FileSystem::CreateDirectories(Path("export/db").c_str());
        RawDb shipped(Path("export/db/game.db4"));
        shipped.Exec("CREATE TABLE Stuff (DxId INTEGER PRIMARY KEY, DxName TEXT)");
        shipped.Exec("INSERT INTO Stuff VALUES (1, 'shipped')");
    }
    ~DbServerTest() override {
        _server->CloseAll();
        Attr::AttributeDefinition::DestroyDynamicAttributes();
    }

    std::string Path(const std::string& name) const { return _sandbox / name; }
    std::string CopyPath() const { return Path("appdata/Quellant/Corvane/Bob/world.db4"); }
    bool Exists(const std::string& path) const { return Platform::FileSystem::FileExists(path.c_str()); }

    IoTest::Sandbox _sandbox;
    Ptr<IO::IoServer> _ioServer = IO::IoServer::Create();
    Ptr<DbServer> _server = DbServer::Create();
};

TEST_F(DbServerTest, IsTheThreadsServerWithItsFactory) {
    EXPECT_EQ(DbServer::Instance(), _server.Get());
    EXPECT_NE(Db::DbFactory::Instance(), nullptr);
    EXPECT_FALSE(_server->GetStatisticDatabase().IsValid());
    EXPECT_EQ(std::string(_server->GetBuildStamp().AsCharPtr()), "Mon Jan 30 10:51:33 2012");
}

TEST_F(DbServerTest, StartGameMakesAFreshStampedCopy) {
    ASSERT_TRUE(_server->StartGame(kFolder, kCopy));
    ASSERT_TRUE(_server->GetGameDatabase().IsValid());
    EXPECT_TRUE(_server->GetGameDatabase()->HasTable("Stuff"));
    {
        RawDb copy(CopyPath());
        EXPECT_EQ(copy.Rows("SELECT * FROM _Version_"), std::vector<std::string>({"Mon Jan 30 10:51:33 2012"}));
        copy.Exec("UPDATE Stuff SET DxName='played'");
    }
    _server->CloseGameDatabase();
    // A stale journal beside the copy would be rolled into the fresh one.
    ASSERT_TRUE(TestSupport::WriteFile(CopyPath() + "-journal", "stale"));

    ASSERT_TRUE(_server->StartGame(kFolder, kCopy));
    // In exclusive mode SQLite may keep a journal of its own; the stale one is gone.
    EXPECT_NE(TestSupport::ReadFile(CopyPath() + "-journal"), "stale");
    RawDb copy(CopyPath());
    EXPECT_EQ(copy.Rows("SELECT DxName FROM Stuff"), std::vector<std::string>({"shipped"}));
    EXPECT_EQ(copy.Rows("SELECT count(*) FROM _Version_"), std::vector<std::string>({"1"}));
}

TEST_F(DbServerTest, StartGameCopiesUnderATemporaryNameAndRenames) {
    const std::string shippedBefore = TestSupport::ReadFile(Path("export/db/game.db4"));
    // What a kill during an earlier copy leaves: a torn partial copy beside an
    // intact world.
    ASSERT_TRUE(_server->StartGame(kFolder, kCopy));
    _server->CloseGameDatabase();
    ASSERT_TRUE(TestSupport::WriteFile(CopyPath() + ".tmp", "torn"));

    ASSERT_TRUE(_server->StartGame(kFolder, kCopy));
    EXPECT_FALSE(Exists(CopyPath() + ".tmp"));
    EXPECT_TRUE(_server->GetGameDatabase()->HasTable("Stuff"));
    _server->CloseGameDatabase();
    EXPECT_EQ(TestSupport::ReadFile(Path("export/db/game.db4")), shippedBefore);
}

TEST_F(DbServerTest, StartGameRefusesTargetsOutsideTheUserFolder) {
    const std::string outside = Path("outside");
    struct Case {
        std::string folder;
        std::string database;
    };
    const Case cases[] = {
        {"user:../escape", "user:../escape/world.db4"},
        {"user:Quellant/../../escape", "user:Quellant/../../escape/world.db4"},
        {"user:Bob", "user:Bob/..\\..\\escape.db4"},
        {"temp:Bob", "temp:Bob/world.db4"},
        {"home:escape", "home:escape/world.db4"},
        {outside, outside + "/world.db4"},
        {"user:", "user:world.db4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.database);
        EXPECT_FALSE(_server->StartGame(c.folder.c_str(), c.database.c_str()));
        EXPECT_FALSE(_server->GetGameDatabase().IsValid());
    }
    EXPECT_FALSE(Platform::FileSystem::DirectoryExists(Path("escape").c_str()));
    EXPECT_FALSE(Platform::FileSystem::DirectoryExists(outside.c_str()));
    EXPECT_FALSE(Exists(Path("escape.db4")));
    EXPECT_FALSE(Exists(Path("appdata/world.db4")));
}

TEST_F(DbServerTest, CheckVersion) {
    struct Case {
        const char* name;
        const char* setup;  // run on the copy; null: no copy
        bool expected;
    };
    const Case cases[] = {
        {"missing file", nullptr, false},
        {"this build", "CREATE TABLE _Version_ (Version TEXT); INSERT INTO _Version_ VALUES "
                       "('Mon Jan 30 10:51:33 2012')",
         true},
        {"another build", "CREATE TABLE _Version_ (Version TEXT); INSERT INTO _Version_ VALUES ('Tue Jan 31')", false},
        {"no version table", "CREATE TABLE Stuff (DxId INTEGER)", false},
        {"empty version table", "CREATE TABLE _Version_ (Version TEXT)", false},
    };
    Platform::FileSystem::CreateDirectories(Path("appdata/Quellant/Corvane/Bob").c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::FileSystem::DeleteFile(CopyPath().c_str());
        if (c.setup != nullptr) {
            RawDb copy(CopyPath());
            copy.Exec(c.setup);
        }
        EXPECT_EQ(_server->CheckVersion(kCopy), c.expected);
        EXPECT_FALSE(_server->GetGameDatabase().IsValid());
    }
    // A copy made by StartGame passes.
    ASSERT_TRUE(_server->StartGame(kFolder, kCopy));
    EXPECT_TRUE(_server->CheckVersion(kCopy));
    EXPECT_FALSE(_server->GetGameDatabase().IsValid());
}

TEST_F(DbServerTest, OpensAndClosesTheStaticAndGameDatabases) {
    EXPECT_TRUE(_server->OpenStaticDatabase("export:db/game.db4"));
    ASSERT_TRUE(_server->GetStaticDatabase().IsValid());
    EXPECT_EQ(_server->GetStaticDatabase()->GetAccessMode(), Db::Database::ReadOnly);
    EXPECT_TRUE(_server->GetStaticDatabase()->GetIgnoreUnknownColumns());
    EXPECT_TRUE(_server->ReopenGameDatabase("export:db/game.db4"));
    EXPECT_EQ(_server->GetGameDatabase()->GetAccessMode(), Db::Database::ReadWriteExisting);
    _server->CloseAll();
    EXPECT_FALSE(_server->GetStaticDatabase().IsValid());
    EXPECT_FALSE(_server->GetGameDatabase().IsValid());
}

TEST_F(DbServerTest, MissingDatabasesAreFatal) {
    EXPECT_EXIT(_server->OpenGameDatabase("user:none.db4"), ::testing::ExitedWithCode(3),
                "Failed to open game database 'user:none.db4'!");
    EXPECT_EXIT(_server->OpenStaticDatabase("export:db/none.db4"), ::testing::ExitedWithCode(3),
                "Failed to open static database 'export:db/none.db4'!");
}

} // namespace
