#include "db/DbServer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "attr/Attribute.h"
#include "db/BusyWhile.h"
#include "db/Column.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Db2Attributes.h"
#include "db/Db2Support.h"
#include "db/DbFactory.h"
#include "db/FilterSet.h"
#include "db/OtherProgramHolds.h"
#include "db/Sqlite3Os.h"
#include "db/Table.h"
#include "db/ValueTable.h"
#include "db/Writer.h"
#include "io/IoSandbox.h"
#include "io/IoServer.h"
#include "platform/CrashReport.h"
#include "platform/FileSystem.h"
#include "support/FailingDisks.h"
#include "support/FileContents.h"

namespace {

using Db::DbServer;
using DbTest::HeldBy;
using DbTest::HoldWhenTold;
using DbTest::RawDb;
using DbTest::kHolds;

constexpr const char* kFolder = "user:Quellant/Corvane/Bob";
constexpr const char* kCopy = "user:Quellant/Corvane/Bob/world.db4";

// Opens files as another user from now on, while access() still answers for
// the real user, root, and its capabilities: what a file system does whose
// access() answers from local bits. Root only.
void DbServerTestOpenAsAnotherUser() {
    if (setresuid(0, 65534, 0) != 0) {
        _exit(91);
    }
}

// The exit code of a child to which the file is out of sight.
constexpr int kDbServerTestOutOfSight = 92;

// A data root with a shipped "export:db/game.db4" and the thread's IO and
// database servers.
class DbServerTest : public ::testing::Test {
protected:
    DbServerTest() {
        Platform::FileSystem::CreateDirectories(Path("export/db").c_str());
        RawDb shipped(Path("export/db/game.db4"));
        shipped.Exec("CREATE TABLE Stuff (DxId INTEGER PRIMARY KEY, DxName TEXT)");
        shipped.Exec("INSERT INTO Stuff VALUES (1, 'shipped')");
        // Pages enough that a cut or a scribble lands inside the tables.
        shipped.Exec("CREATE TABLE Filler (DxId INTEGER PRIMARY KEY, DxName TEXT)");
        shipped.Exec("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 400)"
                     " INSERT INTO Filler SELECT x, printf('%0200d', x) FROM c");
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
    // The game holds its world while it is open, against this process too.
    _server->CloseGameDatabase();
    {
        RawDb copy(CopyPath());
        EXPECT_EQ(copy.Rows("SELECT * FROM _Version_"),
                  std::vector<std::string>({_server->GetWorldStamp().AsCharPtr()}));
        copy.Exec("UPDATE Stuff SET DxName='played'");
    }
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
        {"an earlier build of the same stamp", "CREATE TABLE _Version_ (Version TEXT); INSERT INTO _Version_ VALUES "
                                               "('Mon Jan 30 10:51:33 2012')",
         false},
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

TEST_F(DbServerTest, WorldStampCarriesTheShippedSchema) {
    const std::string stamp = _server->GetWorldStamp().AsCharPtr();
    EXPECT_EQ(stamp.rfind("Mon Jan 30 10:51:33 2012 schema ", 0), 0u) << stamp;
    // Another layout of the shipped tables is another schema; new rows are not.
    auto restarted = [this] {
        _server = nullptr;
        _server = DbServer::Create();
        return std::string(_server->GetWorldStamp().AsCharPtr());
    };
    RawDb(Path("export/db/game.db4")).Exec("INSERT INTO Stuff VALUES (2, 'more')");
    EXPECT_EQ(restarted(), stamp);
    RawDb(Path("export/db/game.db4")).Exec("ALTER TABLE Stuff ADD COLUMN DxOther TEXT");
    EXPECT_NE(restarted(), stamp);
}

// A world that cannot be read, or that another build laid out, is told apart
// from a missing one and from one this build can use; the file is left as it
// is, but what a save killed mid-commit left is rolled back.
TEST_F(DbServerTest, InspectWorldTellsWhatTheFileIs) {
    using State = DbServer::WorldState;
    struct Case {
        const char* name;
        std::function<void(const std::string& world)> damage;  // null: no file
        State expected;
        const char* reason;
    };
    auto stamp = [](const char* value) {
        return [value](const std::string& world) {
            RawDb(world).Exec(std::string("UPDATE _Version_ SET Version = '") + value + "'");
        };
    };
    const Case cases[] = {
        {"missing", nullptr, State::Missing, ""},
        {"made by this build", [](const std::string&) {}, State::Whole, ""},
        {"a save killed mid-commit",
         [](const std::string& world) {
             ASSERT_TRUE(TestSupport::LeaveHotJournal(world, "UPDATE Filler SET DxName = 'torn'"));
         },
         State::Whole, ""},
        {"an earlier build", stamp("Mon Jan 30 10:51:33 2012"), State::Old, "another build"},
        {"another schema", stamp("Mon Jan 30 10:51:33 2012 schema 00000000"), State::Old, "another build"},
        {"empty", [](const std::string& world) { TestSupport::WriteFile(world, ""); }, State::Damaged, "empty"},
        {"cut to a third",
         [](const std::string& world) { truncate(world.c_str(), std::filesystem::file_size(world) / 3); },
         State::Damaged, ""},
        {"scribbled inside",
         [](const std::string& world) {
             std::string bytes = TestSupport::ReadFile(world);
             for (size_t i = bytes.size() / 3; i < bytes.size() / 3 + 4096; i++) {
                 bytes[i] = static_cast<char>(i * 131 + 7);
             }
             TestSupport::WriteFile(world, bytes);
         },
         State::Damaged, ""},
        {"no database", [](const std::string& world) { TestSupport::WriteFile(world, "<Profile/>"); },
         State::Damaged, "not a database"},
        {"unstamped", [](const std::string& world) { RawDb(world).Exec("DROP TABLE _Version_"); }, State::Damaged,
         "no stamp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::FileSystem::DeleteFile(CopyPath().c_str());
        if (c.damage) {
            ASSERT_TRUE(_server->StartGame(kFolder, kCopy));
            _server->CloseGameDatabase();
            c.damage(CopyPath());
        }
        const std::string before = TestSupport::ReadFile(CopyPath());
        Util::String reason;
        EXPECT_EQ(_server->InspectWorld(kCopy, reason), c.expected);
        EXPECT_NE(std::string(reason.AsCharPtr()).find(c.reason), std::string::npos) << reason.AsCharPtr();
        EXPECT_FALSE(_server->GetGameDatabase().IsValid());
        if (c.expected != State::Whole) {
            EXPECT_EQ(TestSupport::ReadFile(CopyPath()), before);
        }
    }
    // The killed save's journal was rolled back, not thrown away.
    ASSERT_TRUE(_server->StartGame(kFolder, kCopy));
    _server->CloseGameDatabase();
    ASSERT_TRUE(TestSupport::LeaveHotJournal(CopyPath(), "UPDATE Filler SET DxName = 'torn'"));
    Util::String reason;
    EXPECT_EQ(_server->InspectWorld(kCopy, reason), State::Whole);
    EXPECT_FALSE(Exists(CopyPath() + "-journal"));
    EXPECT_EQ(RawDb(CopyPath()).Text("SELECT count(*) FROM Filler WHERE DxName = 'torn'"), "0");
}

// A world that another program holds at the start, whatever its lock, is
// waited for one while: let go within it (half a second), the world is
// played; still held, it is busy. A reader's or a writer's lock let the look
// pass, and the game then met the world at its first save.
TEST_F(DbServerTest, InspectWorldWaitsOneWhileForAWorldAnotherProgramHolds) {
    using State = DbServer::WorldState;
    ASSERT_TRUE(_server->StartGame(kFolder, kCopy));
    _server->CloseGameDatabase();
    const std::string before = TestSupport::ReadFile(CopyPath());
    for (const HeldBy& held : kHolds) {
        for (const int holdMs : {500, 0}) {
            SCOPED_TRACE(std::string(held.name) + (holdMs > 0 ? ", for half a second" : ", throughout"));
            std::unique_ptr<DbTest::OtherProcess> other = HoldWhenTold(CopyPath(), held.sql, holdMs);
            other->Go();
            other->AwaitChild();
            Util::String reason;
            const auto start = std::chrono::steady_clock::now();
            const State state = _server->InspectWorld(kCopy, reason);
            const double waitedSec = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (holdMs == 0) {
                other->Go();
            }
            EXPECT_EQ(other->Wait(), 0);
            if (holdMs > 0) {
                EXPECT_EQ(state, State::Whole) << reason.AsCharPtr();
            } else {
                EXPECT_EQ(state, State::Busy);
                EXPECT_EQ(std::string(reason.AsCharPtr()), "database is locked");
                EXPECT_GE(waitedSec, Db::BusyWhile::kWhileSec);
                // One while, stretched on a loaded machine, stays far below;
                // a while at each step of the look does not.
                EXPECT_LT(waitedSec, 5 * Db::BusyWhile::kWhileSec);
            }
            EXPECT_EQ(TestSupport::ReadFile(CopyPath()), before);
        }
    }
}

// A world that another program holds, whatever its lock and wherever the
// game meets it (its open, the save's first write, the save's commit), ends
// the game in the same plain words naming the world, after one while: it is
// someone's world in use, not damaged and no crash. Nothing is set aside, the
// earlier save stays as it was, and no crash report is written. The open met
// an exclusive lock as damage ("can't read the tables"), the first write a
// writer's as a failed row and the commit a reader's as a failed commit, each
// with a crash report. A lock taken once the world is open can only be a
// reader's or a writer's: the open reads the world and keeps its read lock.
TEST_F(DbServerTest, AWorldAnotherProgramHoldsIsBusyInTheSameWordsWhereverItIsMet) {
    struct Case {
        const char* name;
        const HeldBy& held;
        bool onceOpen;  // the hold is taken once the world is open, before the save
    };
    const Case cases[] = {
        {"met at the open", kHolds[0], false},
        {"met at the open", kHolds[1], false},
        {"met at the open", kHolds[2], false},
        {"met at the save's first write", kHolds[1], true},
        {"met at the save's commit", kHolds[2], true},
    };
    auto save = [this](int id, const char* name) {
        Ptr<Db::Writer> writer = Db::Writer::Create();
        writer->SetDatabase(_server->GetGameDatabase());
        writer->SetTableName("Stuff");
        writer->AddColumn(Db::Column(Db2Test::DxId, Db::Column::Primary));
        writer->AddColumn(Db::Column(Db2Test::DxName, Db::Column::Default));
        writer->Open();
        writer->BeginRow();
        writer->SetInt(Db2Test::DxId, id);
        writer->SetString(Db2Test::DxName, name);
        writer->EndRow();
        writer->Close();
    };
    ASSERT_TRUE(_server->StartGame(kFolder, kCopy));
    save(2, "saved before");
    _server->CloseGameDatabase();
    const std::string before = TestSupport::ReadFile(CopyPath());
    const std::string reports = Path("reports");
    ASSERT_TRUE(Platform::FileSystem::CreateDirectories(reports.c_str()));
    chmod(reports.c_str(), 0777);
    const std::string said = Path("said.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.held.name) + ", " + c.name);
        std::unique_ptr<DbTest::OtherProcess> other = HoldWhenTold(CopyPath(), c.held.sql);
        if (!c.onceOpen) {
            other->Go();
            other->AwaitChild();
        }
        const int exitCode = DbTest::RunWithin(60.0, [&] {
            const int file = open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(file, 2);
            unsetenv("CORVANE_NO_CRASH_REPORT");
            Platform::CrashReport::Install((reports + "/Corvane").c_str());
            _server->ReopenGameDatabase(kCopy);
            if (c.onceOpen) {
                other->Go();
                other->AwaitChild();
            }
            save(3, "held up");
            return 0;
        });
        other->Go();
        EXPECT_EQ(other->Wait(), 0);
        EXPECT_EQ(exitCode, 3);
        const std::string text = TestSupport::ReadFile(said);
        EXPECT_NE(text.find("The saved world '" + CopyPath() +
                            "' is in use by another program (database is locked). It is left as it is: end that "
                            "program, then start the game again."),
                  std::string::npos)
            << text;
        EXPECT_EQ(Platform::FileSystem::ListFiles(reports.c_str(), "*"), std::vector<std::string>()) << text;
        EXPECT_EQ(Platform::FileSystem::ListFiles(Path("appdata/Quellant/Corvane/Bob").c_str(), "world.db4.*"),
                  std::vector<std::string>());
        EXPECT_EQ(TestSupport::ReadFile(CopyPath()), before);
    }
    RawDb world(CopyPath());
    EXPECT_EQ(world.Text("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(world.Rows("SELECT DxName FROM Stuff ORDER BY DxId"),
              std::vector<std::string>({"shipped", "saved before"}));
}

TEST_F(DbServerTest, DamagedShippedDatabasesAreFatalNamingTheFile) {
    std::string bytes = TestSupport::ReadFile(Path("export/db/game.db4"));
    for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 4096; i++) {
        bytes[i] = static_cast<char>(i * 131 + 7);
    }
    ASSERT_TRUE(TestSupport::WriteFile(Path("export/db/game.db4"), bytes));
    EXPECT_EXIT(_server->OpenGameDatabase("export:db/game.db4"), ::testing::ExitedWithCode(3),
                "Failed to open game database 'export:db/game.db4'!\n'.*/export/db/game.db4' is damaged: ");
    EXPECT_EXIT(_server->OpenStaticDatabase("export:db/game.db4"), ::testing::ExitedWithCode(3),
                "Failed to open static database 'export:db/game.db4'!\n'.*/export/db/game.db4' is damaged: ");
}

// A maker who edits the data with SQLite's shell may leave a database in
// write-ahead-log mode, its last commits still only in the log beside it.
TEST_F(DbServerTest, ShippedDatabasesInWriteAheadLogModeAreReadWithTheirLog) {
    struct Case {
        const char* name;
        bool rowsInLog;
    };
    const Case cases[] = {{"checkpointed", false}, {"rows only in the log", true}};
    const std::string file = Path("export/db/game.db4");
    const std::string bytes = TestSupport::ReadFile(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TestSupport::WriteFile(file, bytes));
        {
            RawDb shipped(file, RawDb::kWithLocks);
            EXPECT_EQ(shipped.Text("PRAGMA journal_mode=WAL"), "wal");
            if (c.rowsInLog) {
                shipped.Exec("PRAGMA wal_autocheckpoint=0");
                sqlite3_db_config(shipped.Handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            }
            shipped.Exec("INSERT INTO Stuff VALUES (2, 'edited')");
        }
        ASSERT_EQ(Exists(file + "-wal"), c.rowsInLog);
        using Open = std::function<bool()>;
        const Open opens[] = {[&] { return _server->OpenStaticDatabase("export:db/game.db4"); },
                              [&] { return _server->OpenGameDatabase("export:db/game.db4"); }};
        for (const Open& open : opens) {
            ASSERT_TRUE(open());
            const Ptr<Db::Database> database =
                _server->GetStaticDatabase().IsValid() ? _server->GetStaticDatabase() : _server->GetGameDatabase();
            Ptr<Db::Dataset> rows = database->GetTableByName("Stuff")->CreateDataset();
            rows->AddAllTableColumns();
            rows->PerformQuery(false);
            ASSERT_EQ(rows->GetValueTable()->GetNumRows(), 2);
            EXPECT_EQ(rows->GetValueTable()->GetString(Db2Test::DxName, 1), Util::String("edited"));
            rows = nullptr;
            _server->CloseAll();
        }
    }
}

// What this engine cannot read is said as such, not as damage: a file of a
// newer format, and a log that cannot be opened for writing.
TEST_F(DbServerTest, ShippedDatabasesInAFormThisEngineCannotReadAreNamedWithTheReason) {
    TestSupport::ForkingDeathTests forking;
    const std::string file = Path("export/db/game.db4");
    const std::string bytes = TestSupport::ReadFile(file);
    std::string newer = bytes;
    newer[18] = 3;
    newer[19] = 3;
    ASSERT_TRUE(TestSupport::WriteFile(file, newer));
    EXPECT_EXIT(_server->OpenStaticDatabase("export:db/game.db4"), ::testing::ExitedWithCode(3),
                "Failed to open static database 'export:db/game.db4'!\n'.*/export/db/game.db4' cannot be read: it "
                "is kept in a file format newer than this engine reads \\(read version 3, write version 3\\)");

    // A log that cannot be made (the folder refuses it), and one that holds a
    // committed row and cannot be written: SQLite answers the second with
    // "database is locked", and it was called damaged.
    for (const bool rowInLog : {false, true}) {
        SCOPED_TRACE(rowInLog ? "a row only in the read-only log" : "no log, a folder that refuses one");
        for (const char* extra : {"-wal", "-shm"}) {
            Platform::FileSystem::DeleteFile((file + extra).c_str());
        }
        ASSERT_TRUE(TestSupport::WriteFile(file, bytes));
        {
            RawDb shipped(file, RawDb::kWithLocks);
            EXPECT_EQ(shipped.Text("PRAGMA journal_mode=WAL"), "wal");
            if (rowInLog) {
                shipped.Exec("PRAGMA wal_autocheckpoint=0");
                sqlite3_db_config(shipped.Handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
                shipped.Exec("INSERT INTO Stuff VALUES (2, 'edited')");
            }
        }
        ASSERT_EQ(Exists(file + "-wal"), rowInLog);
        for (const char* extra : {"", "-wal", "-shm"}) {
            chmod((file + extra).c_str(), 0444);
        }
        chmod(Path("export/db").c_str(), 0555);
        EXPECT_EXIT(
            {
                TestSupport::BecomeUnprivileged();
                _server->OpenStaticDatabase("export:db/game.db4");
            },
            ::testing::ExitedWithCode(3),
            "'.*/export/db/game.db4' cannot be read: it is in write-ahead-log mode, and this engine reads that only "
            "with its log '.*/export/db/game.db4-wal' open for writing: Permission denied");
        chmod(Path("export/db").c_str(), 0755);
        for (const char* extra : {"", "-wal", "-shm"}) {
            chmod((file + extra).c_str(), 0644);
        }
    }
}

// A shipped database another program holds is sound: it is named as in use,
// after one while, and never as damaged ("is damaged: database is locked").
TEST_F(DbServerTest, AShippedDatabaseAnotherProgramHoldsIsInUseNotDamaged) {
    TestSupport::ForkingDeathTests forking;
    std::unique_ptr<DbTest::OtherProcess> other = HoldWhenTold(Path("export/db/game.db4"), kHolds[0].sql);
    other->Go();
    other->AwaitChild();
    EXPECT_EXIT(_server->OpenStaticDatabase("export:db/game.db4"), ::testing::ExitedWithCode(3),
                "The database '.*/export/db/game.db4' is in use by another program \\(database is locked\\)");
    other->Go();
    EXPECT_EQ(other->Wait(), 0);
}

// Damage inside one record passes the quick check when the file opens; the
// statement that meets it later names the file, not only the table.
TEST_F(DbServerTest, RecordDamagedInsideIsFatalNamingTheFileAtItsStatement) {
    const std::string name = "damaged_inside";
    const char kRowId = 77;
    {
        RawDb shipped(Path("export/db/game.db4"));
        shipped.Exec("CREATE TABLE Named (DxId INTEGER PRIMARY KEY, DxName TEXT UNIQUE, DxCount INTEGER)");
        shipped.Exec("INSERT INTO Named VALUES (77, '" + name + "', 5)");
    }
    // The index entry (header ending in a one-byte integer, the text, the row
    // id) is made to point at a row that is not there; the query by name
    // reads the count from the row it points at.
    std::string bytes = TestSupport::ReadFile(Path("export/db/game.db4"));
    size_t at = 0;
    int entries = 0;
    for (size_t k = bytes.find(name); k != std::string::npos; k = bytes.find(name, k + 1)) {
        if (k > 0 && bytes[k - 1] == 1 && k + name.size() < bytes.size() && bytes[k + name.size()] == kRowId) {
            at = k + name.size();
            entries++;
        }
    }
    ASSERT_EQ(entries, 1);
    bytes[at] = kRowId + 1;
    ASSERT_TRUE(TestSupport::WriteFile(Path("export/db/game.db4"), bytes));

    const char* const kFile = "Database file: '.*/export/db/game.db4'";
    ASSERT_TRUE(_server->OpenStaticDatabase("export:db/game.db4"));
    Ptr<Db::Dataset> query = _server->GetStaticDatabase()->GetTableByName("Named")->CreateDataset();
    query->AddAllTableColumns();
    query->GetFilterSet()->AddEqualCheck(Attr::Attribute(Db2Test::DxName, name.c_str()));
    EXPECT_EXIT(query->PerformQuery(false), ::testing::ExitedWithCode(3),
                std::string("Sqlite3Dataset::PerformQuery: error executing SQL statement:\n.*\"Named\".*\n"
                            "With error:\ndatabase disk image is malformed\n") + kFile);

    query = nullptr;
    _server->CloseStaticDatabase();
    ASSERT_TRUE(_server->OpenGameDatabase("export:db/game.db4"));
    Ptr<Db::Dataset> rows = _server->GetGameDatabase()->GetTableByName("Named")->CreateDataset();
    rows->AddAllTableColumns();
    rows->PerformQuery(false);
    ASSERT_EQ(rows->GetValueTable()->GetNumRows(), 1);
    rows->GetValueTable()->SetString(Db2Test::DxName, 0, "renamed");
    EXPECT_EXIT(rows->CommitChanges(true), ::testing::ExitedWithCode(3),
                std::string("error in row '0' for command 'UPDATE \"Named\".*' with 'database disk image is "
                            "malformed'\n") + kFile);
}

// A player's folder that refuses writes fails at the first save otherwise;
// it is named, with the reason, before anything is written, in the plain
// words of a world the game cannot open: a new game's folder, a saved
// world's, and the world itself. A new game's folder ended in a fatal error.
TEST_F(DbServerTest, PlayerFolderThatRefusesWritesIsFatalNamingIt) {
    TestSupport::ForkingDeathTests forking;
    ASSERT_TRUE(_server->StartGame(kFolder, kCopy));
    _server->CloseGameDatabase();
    const std::string world = TestSupport::ReadFile(CopyPath());
    chmod(Path("appdata/Quellant/Corvane/Bob").c_str(), 0555);
    EXPECT_EXIT(
        {
            TestSupport::BecomeUnprivileged();
            _server->ReopenGameDatabase(kCopy);
        },
        ::testing::ExitedWithCode(3),
        "The saved world '.*/Bob/world.db4' cannot be opened: its folder cannot be written \\(Permission denied\\)");
    EXPECT_EXIT(
        {
            TestSupport::BecomeUnprivileged();
            _server->StartGame(kFolder, kCopy);
        },
        ::testing::ExitedWithCode(3),
        "The player's folder '.*/Bob' cannot be opened: it cannot be written \\(Permission denied\\). It is left as "
        "it is: let the game read and write it, then start the game again.");
    chmod(Path("appdata/Quellant/Corvane/Bob").c_str(), 0755);
    chmod(CopyPath().c_str(), 0444);
    EXPECT_EXIT(
        {
            TestSupport::BecomeUnprivileged();
            _server->ReopenGameDatabase(kCopy);
        },
        ::testing::ExitedWithCode(3),
        "The saved world '.*/Bob/world.db4' cannot be opened: it cannot be written \\(Permission denied\\)");
    EXPECT_EQ(TestSupport::ReadFile(CopyPath()), world);
    EXPECT_FALSE(Exists(CopyPath() + ".tmp"));
}

// A player folder that cannot be made names the folder that refuses it and
// the system's reason, not the missing folder below it. A folder that refuses
// writes (the players' folder with no player's folder in it yet, or one above
// it: a first start on a user data folder the player may not write) is the
// player's to mend: plain words, no crash report, nothing made. The players'
// folder ended in a fatal error with a crash report.
TEST_F(DbServerTest, APlayerFolderThatCannotBeMadeIsNamedByTheFolderThatRefuses) {
    struct Case {
        const char* name;
        const char* readOnly;  // below the sandbox; made and then refusing writes
        const char* file;      // below the sandbox; a file where a folder should be
        std::string expected;
        bool plain;  // no crash report
    };
    const std::string refused = "' cannot be opened: it cannot be written (Permission denied). It is left as it is: "
                                "let the game read and write it, then start the game again.";
    const Case cases[] = {
        {"the players' folder", "appdata/Quellant/Corvane", nullptr,
         "The players' folder '" + Path("appdata/Quellant/Corvane") + refused, true},
        {"the user data folder", "appdata", nullptr, "The folder '" + Path("appdata") + refused, true},
        {"a level between", "appdata/Quellant", nullptr, "The folder '" + Path("appdata/Quellant") + refused, true},
        {"a file in the way", nullptr, "appdata/Quellant/Corvane",
         "StartGame(): can't make the folder '" + Path("appdata/Quellant/Corvane/Bob") + "': '" +
             Path("appdata/Quellant/Corvane") + "' is a file",
         false},
    };
    const std::string reports = Path("reports");
    const std::string said = Path("said.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Platform::FileSystem::CreateDirectories(reports.c_str()));
        chmod(reports.c_str(), 0777);
        if (c.readOnly != nullptr) {
            Platform::FileSystem::CreateDirectories(Path(c.readOnly).c_str());
            chmod(Path(c.readOnly).c_str(), 0555);
        }
        if (c.file != nullptr) {
            Platform::FileSystem::CreateDirectories(Path("appdata/Quellant").c_str());
            ASSERT_TRUE(TestSupport::WriteFile(Path(c.file), "not a folder"));
        }
        const int exitCode = DbTest::RunWithin(60.0, [&] {
            const int file = open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(file, 2);
            unsetenv("CORVANE_NO_CRASH_REPORT");
            Platform::CrashReport::Install((reports + "/Corvane").c_str());
            TestSupport::BecomeUnprivileged();
            _server->StartGame(kFolder, kCopy);
            return 0;
        });
        EXPECT_EQ(exitCode, 3);
        const std::string text = TestSupport::ReadFile(said);
        EXPECT_NE(text.find(c.expected), std::string::npos) << text;
        if (c.plain) {
            EXPECT_EQ(Platform::FileSystem::ListFiles(reports.c_str(), "*"), std::vector<std::string>()) << text;
            EXPECT_TRUE(std::filesystem::is_empty(Path(c.readOnly))) << "a folder was made";
        }
        chmod(Path("appdata").c_str(), 0755);
        chmod(Path("appdata/Quellant").c_str(), 0755);
        chmod(Path("appdata/Quellant/Corvane").c_str(), 0755);
        PlatformTest::TempFolder::RemoveTree(Path("appdata"));
        PlatformTest::TempFolder::RemoveTree(reports);
    }
}

// SQLite opens no database whose journal's name passes its path limit and
// says only "unable to open database file"; the save names the reason before
// anything is made, so no temporary copy is left behind.
TEST_F(DbServerTest, AWorldPathTooLongForTheDatabaseIsFatalBeforeAnythingIsMade) {
    TestSupport::ForkingDeathTests forking;
    const int limit = Db::Sqlite3Os::kMaxPathBytes - static_cast<int>(std::strlen("-journal"));
    // A folder below "user:Quellant/Corvane/" whose world's temporary copy
    // has a path of the given length, in levels a file system takes.
    const std::string base = Path("appdata/Quellant/Corvane/");
    const auto folderFor = [&](int tmpPathBytes, char letter) {
        std::string name;
        const int bytes = tmpPathBytes - static_cast<int>(base.size() + std::strlen("/world.db4.tmp"));
        while (static_cast<int>(name.size()) < bytes) {
            name += name.empty() || name.size() % 200 != 0 ? letter : '/';
        }
        return name;
    };
    const std::string fits = folderFor(limit, 'a');
    ASSERT_TRUE(_server->StartGame(("user:Quellant/Corvane/" + fits).c_str(),
                                   ("user:Quellant/Corvane/" + fits + "/world.db4").c_str()));
    EXPECT_EQ(Path("appdata/Quellant/Corvane/" + fits + "/world.db4.tmp").size(), static_cast<size_t>(limit));
    _server->CloseGameDatabase();
    // A saved world whose own path is just as long plays on.
    {
        const std::string folder = folderFor(limit + 4, 'e');
        const std::string world = "user:Quellant/Corvane/" + folder + "/world.db4";
        ASSERT_TRUE(Platform::FileSystem::CreateDirectories((base + folder).c_str()));
        ASSERT_TRUE(TestSupport::WriteFile(base + folder + "/world.db4",
                                           TestSupport::ReadFile(base + fits + "/world.db4")));
        EXPECT_EQ((base + folder + "/world.db4").size(), static_cast<size_t>(limit));
        Util::String reason;
        EXPECT_EQ(_server->InspectWorld(world.c_str(), reason), DbServer::WorldState::Whole) << reason.AsCharPtr();
        EXPECT_TRUE(_server->ReopenGameDatabase(world.c_str()));
        EXPECT_TRUE(_server->GetGameDatabase()->HasTable("Stuff"));
        _server->CloseGameDatabase();
    }

    // Near the system's limit the path is named by its ends: the report,
    // cut at 4095 characters, keeps its reason and its end.
    for (const int bytes : {limit + 1, 4100}) {
        SCOPED_TRACE(bytes);
        const std::string name = folderFor(bytes, 'b');
        const std::string folder = "user:Quellant/Corvane/" + name;
        EXPECT_EXIT(_server->StartGame(folder.c_str(), (folder + "/world.db4").c_str()), ::testing::ExitedWithCode(3),
                    "StartGame\\(\\): can't save the player's world: the path is too long \\(" +
                        std::to_string(bytes) + " bytes, at most " + std::to_string(limit) +
                        " fit\\): '/.*/world.db4.tmp'");
        EXPECT_FALSE(Platform::FileSystem::DirectoryExists((base + name.substr(0, 200)).c_str()));
        // A world whose path grew too long (a moved user folder) is named too.
        const std::string world = "user:Quellant/Corvane/" + folderFor(bytes + 4, 'c') + "/world.db4";
        EXPECT_EXIT(_server->ReopenGameDatabase(world.c_str()), ::testing::ExitedWithCode(3),
                    "ReopenGameDatabase\\(\\): can't open the player's world: the path is too long \\(" +
                        std::to_string(bytes) + " bytes, at most " + std::to_string(limit) + " fit\\): '/.*/world.db4'");
    }
    EXPECT_EXIT(
        _server->OpenStaticDatabase(("user:Quellant/Corvane/" + folderFor(4100, 'd') + "/static.db4").c_str()),
        ::testing::ExitedWithCode(3),
        "Failed to open static database 'user:Quellant/Corvane/[d/]+\\[\\.\\.\\. [0-9]+ bytes \\.\\.\\.\\][d/]+/"
        "static.db4'!\nthe path is too long \\([0-9]+ bytes, at most [0-9]+ fit\\): '/.*/static.db4'");
}

// A world this process cannot open at all (no read permission; read only; a
// path too long for the database layer, after a move of the user folder) may
// be whole: it is told apart from a damaged one without a look inside, and
// the game's open of it ends in plain words naming the world and the reason,
// with no crash report, the world left as it is. SQLite says only "unable to
// open database file" of such a file, and the world was called damaged; a
// read-only one was called whole, and its open ended in a crash report. So
// does SQLite's own answer when the look before it said yes (here access()
// asks for another user than the one opening the file, as on a file system
// whose access() answers from local bits): a world it could open only for
// reading was called whole, and opened to end at the first save in a crash
// report; with a save's journal beside it, it was called damaged. SQLite's
// refusal to open a journal it is to play back is one too.
TEST_F(DbServerTest, AWorldItCannotOpenIsNotDamagedAndIsNamedWithTheReason) {
    using State = DbServer::WorldState;
    const int limit = Db::Sqlite3Os::kMaxPathBytes - static_cast<int>(std::strlen("-journal"));
    // A world below "user:" whose path has the given length, in levels a
    // file system takes.
    const std::string userFolder = Path("appdata/");
    const auto worldOf = [&](int pathBytes) {
        std::string name;
        const int bytes = pathBytes - static_cast<int>(userFolder.size() + std::strlen("/world.db4"));
        while (static_cast<int>(name.size()) < bytes) {
            name += name.empty() || name.size() % 200 != 0 ? 'w' : '/';
        }
        return name + "/world.db4";
    };
    struct Case {
        const char* name;
        std::string world;  // below "user:"
        mode_t mode;
        std::string reason;
        std::string advice;
        // The files are opened by another user than the one access() asks for.
        bool openedByAnother = false;
        bool hotJournal = false;
        std::string reopenReason = {};  // the open's, when it differs from the look's
    };
    const std::string unreadable = "it cannot be read (Permission denied)";
    const std::string unwritable = "it cannot be written (Permission denied)";
    const std::string readable = "let the game read and write it";
    const std::string shorter = "move the user data folder to a shorter path";
    const Case cases[] = {
        {"no read permission", "Quellant/Corvane/Bob/world.db4", 0000, unreadable, readable},
        {"write only", "Quellant/Corvane/Bob/world.db4", 0200, unreadable, readable},
        {"read only", "Quellant/Corvane/Bob/world.db4", 0444, unwritable, readable},
        // SQLite cannot open the journal to play it back: the open's own
        // answer, where the look before had none.
        {"writable, with a save's journal only the look's answer may play back", "Quellant/Corvane/Bob/world.db4",
         0666, "it cannot be written (attempt to write a readonly database)", readable, true, true,
         "SQLite cannot open it (unable to open database file)"},
        {"writable only by the look's answer", "Quellant/Corvane/Bob/world.db4", 0644, unwritable, readable, true},
        {"writable only by the look's answer, with a save's journal", "Quellant/Corvane/Bob/world.db4", 0644,
         unwritable, readable, true, true},
        {"a path just too long", worldOf(limit + 1), 0644,
         "its path is too long (" + std::to_string(limit + 1) + " bytes, at most " + std::to_string(limit) + " fit)",
         shorter},
        // Named whole, the path would push the reason out of the report.
        {"a path near the system's limit", worldOf(4080), 0644,
         "its path is too long (4080 bytes, at most " + std::to_string(limit) + " fit)", shorter},
    };
    ASSERT_TRUE(_server->StartGame(kFolder, kCopy));
    _server->CloseGameDatabase();
    const std::string bytes = TestSupport::ReadFile(CopyPath());
    const std::string reports = Path("reports");
    ASSERT_TRUE(Platform::FileSystem::CreateDirectories(reports.c_str()));
    chmod(reports.c_str(), 0777);
    const std::string said = Path("said.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.openedByAnother && geteuid() != 0) {
            continue;  // only root opens files as another user
        }
        chmod(_sandbox.Path().c_str(), 0755);
        const std::string locator = "user:" + c.world;
        const std::string world = userFolder + c.world;
        ASSERT_TRUE(Platform::FileSystem::CreateDirectories(std::filesystem::path(world).parent_path().c_str()));
        ASSERT_TRUE(TestSupport::WriteFile(world, bytes));
        std::remove((world + "-journal").c_str());
        if (c.hotJournal) {
            ASSERT_TRUE(TestSupport::LeaveHotJournal(world, "UPDATE Filler SET DxName = DxName || '.'"));
        }
        const std::string prepared = TestSupport::ReadFile(world);
        const std::string preparedJournal = TestSupport::ReadFile(world + "-journal");
        chmod(world.c_str(), c.mode);
        // As a player: the permission bits hold.
        const auto becomePlayer = [&c] {
            if (c.openedByAnother) {
                DbServerTestOpenAsAnotherUser();
            } else {
                TestSupport::BecomeUnprivileged();
            }
        };
        const int state = DbTest::RunWithin(60.0, [&] {
            const int file = open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            becomePlayer();
            if (!Platform::FileSystem::FileExists(world.c_str())) {
                return kDbServerTestOutOfSight;
            }
            Util::String reason;
            const State found = _server->InspectWorld(locator.c_str(), reason);
            return write(file, reason.AsCharPtr(), static_cast<size_t>(reason.Length())) == reason.Length()
                       ? static_cast<int>(found)
                       : 90;
        });
        if (state == kDbServerTestOutOfSight) {
            std::printf("skipped: a folder above '%s' is closed to another user\n", world.c_str());
            continue;
        }
        EXPECT_EQ(state, static_cast<int>(State::CannotOpen));
        EXPECT_EQ(TestSupport::ReadFile(said), c.reason);
        const int exitCode = DbTest::RunWithin(60.0, [&] {
            const int file = open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(file, 2);
            unsetenv("CORVANE_NO_CRASH_REPORT");
            Platform::CrashReport::Install((reports + "/Corvane").c_str());
            becomePlayer();
            _server->ReopenGameDatabase(locator.c_str());
            return 0;
        });
        EXPECT_EQ(exitCode, 3);
        const std::string text = TestSupport::ReadFile(said);
        // Named by its beginning and, right before the reason, its end.
        const size_t ends = std::min<size_t>(world.size(), 200);
        EXPECT_NE(text.find("The saved world '" + world.substr(0, ends)), std::string::npos) << text;
        const std::string& reopenReason = c.reopenReason.empty() ? c.reason : c.reopenReason;
        EXPECT_NE(text.find(world.substr(world.size() - ends) + "' cannot be opened: " + reopenReason +
                            ". It is left as it is: " + c.advice + ", then start the game again."),
                  std::string::npos)
            << text;
        EXPECT_EQ(Platform::FileSystem::ListFiles(reports.c_str(), "*"), std::vector<std::string>()) << text;
        chmod(world.c_str(), 0644);
        EXPECT_EQ(Platform::FileSystem::ListFiles(std::filesystem::path(world).parent_path().c_str(), "world.db4.*"),
                  std::vector<std::string>());
        EXPECT_TRUE(TestSupport::ReadFile(world) == prepared) << "the world was written";
        EXPECT_TRUE(TestSupport::ReadFile(world + "-journal") == preparedJournal) << "the journal was played";
    }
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
