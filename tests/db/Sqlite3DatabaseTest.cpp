/*
 * Exercises the SQLite connection class on real files: opening in each access mode, recovery after
 * a broken commit, connection settings, table discovery, transactions, attached files and
 * in-memory copies. A typical test prepares a file through RawDb inside an inner scope, so that
 * the helper is destroyed before the database under test opens the same file, and then checks the
 * result through the open handle or a new RawDb. RecordingTable notes the order in which tables
 * connect and disconnect. Errors that end the process are provoked inside EXPECT_EXIT, whose child
 * process dies while the parent's objects stay as they were.
 */
#include "db/Sqlite3Database.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Db1Attributes.h"
#include "DbTestSupport.h"
#include "attr/AttributeDefinition.h"
#include "db/Command.h"
#include "db/ValueTable.h"
#include "platform/FileSystem.h"
#include "support/FailingDisks.h"
#include "support/FileContents.h"

namespace {

using Db::Database;
using DbTest::ConnectRecord;
using DbTest::RawDb;
using DbTest::RecordingTable;
using Util::String;

// Tests take an unopened database from MakeDatabase when the result of Open() matters or a setting
// must come before it, and an already open one from OpenDatabase.
class Sqlite3DatabaseTest : public DbTest::DbFixture {
protected:
    // Keeps the order of the connects, so a comparison checks the sequence as well as the names.
    std::vector<std::string> ConnectedNames() const {
        std::vector<std::string> names;
        for (const ConnectRecord& record : RecordingTable::Connects()) {
            names.push_back(record.name);
        }
        return names;
    }
    // Asks through the handle of the connection under test, because settings such as synchronous
    // and cache_size belong to one connection and a second one would report its own values.
    std::string Pragma(const Ptr<Db::Sqlite3Database>& db, const char* name) {
        return RawDb::Text(db->GetHandle(), std::string("PRAGMA ") + name);
    }
    // A failure is reported with the statement and its error but doesn't stop the test, so callers
    // that depend on the statement wrap the call in ASSERT_TRUE. No statement may stay prepared
    // afterwards, since a later Close() would then end the process.
    bool Run(const Ptr<Db::Sqlite3Database>& db, const char* sql) {
        Ptr<Db::Command> command = _factory->CreateCommand();
        const bool ok = command->CompileAndExecute(db, sql, nullptr);
        EXPECT_TRUE(ok) << sql << ": " << command->GetError().AsCharPtr();
        return ok;
    }
};

// A missing file is an ordinary failure in the two modes that may not create one: Open() returns
// false, the handle stays null and the error names the path.
TEST_F(Sqlite3DatabaseTest, MissingFileFailsUnlessCreated) {
    for (Database::AccessMode mode : {Database::ReadOnly, Database::ReadWriteExisting}) {
        SCOPED_TRACE(mode);
        Ptr<Db::Sqlite3Database> db = MakeDatabase(Path("none.db4"), mode);
        EXPECT_FALSE(db->Open());
        EXPECT_FALSE(db->IsOpen());
        EXPECT_EQ(db->GetHandle(), nullptr);
        const std::string error = db->GetError().AsCharPtr();
        EXPECT_NE(error.find("Sqlite3Database::Open(): DB file '"), std::string::npos) << error;
        EXPECT_NE(error.find("none.db4' doesn't exist!"), std::string::npos) << error;
    }
    // A failed open must not leave an empty file behind, because SQLite would accept that as a
    // database without tables the next time.
    EXPECT_FALSE(Platform::FileSystem::FileExists(Path("none.db4").c_str()));

    // Neither folder exists yet. SQLite creates files but no directories, so Open() has to make
    // both folders first.
    Ptr<Db::Sqlite3Database> db = MakeDatabase(Path("new/folders/made.db4"), Database::ReadWriteCreate);
    ASSERT_TRUE(db->Open());
    EXPECT_TRUE(db->IsOpen());
    EXPECT_EQ(db->GetNumTables(), 0);
    EXPECT_TRUE(Platform::FileSystem::DirectoryExists(Path("new/folders").c_str()));
    db->Close();
    EXPECT_FALSE(db->IsOpen());
    EXPECT_EQ(db->GetHandle(), nullptr);
    db->Close();
}

TEST_F(Sqlite3DatabaseTest, ReadOnlyOpenCannotWrite) {
    {
        RawDb raw(Path("ro.db4"));
        raw.Exec("CREATE TABLE T (DxId INTEGER)");
    }
    Ptr<Db::Sqlite3Database> db = MakeDatabase(Path("ro.db4"), Database::ReadOnly);
    ASSERT_TRUE(db->Open());
    // Gives 1 for read-only, 0 for writable and -1 for an unknown schema name, so this checks the
    // real state of the connection and not just the requested mode.
    EXPECT_EQ(sqlite3_db_readonly(db->GetHandle(), "main"), 1);
    Ptr<Db::Command> command = _factory->CreateCommand();
    EXPECT_FALSE(command->CompileAndExecute(db, "INSERT INTO T VALUES (1)", nullptr));
    EXPECT_NE(std::string(command->GetError().AsCharPtr()).find("readonly"), std::string::npos)
        << command->GetError().AsCharPtr();
    // The refused INSERT was compiled before it failed, so its statement is released here, ahead
    // of Close().
    command->Clear();
    db->Close();
    EXPECT_EQ(RawDb(Path("ro.db4")).Text("SELECT count(*) FROM T"), "0");
}

// What a writer killed mid-commit leaves: the file holds pages of a change
// that never committed, and its hot journal the pages as they were.
class Sqlite3HotJournalTest : public Sqlite3DatabaseTest {
protected:
    // Both tests start from the same state: a table of 300 rows and an unfinished update that
    // would turn each name into 'torn'. A row that reads 'torn' later is proof that the rollback
    // didn't happen.
    void SetUp() override {
        RawDb raw(Path("static.db4"));
        raw.Exec("CREATE TABLE T (DxId INTEGER PRIMARY KEY, DxName TEXT)");
        // The format pads each number with zeros to 200 characters, so the names alone take 300 *
        // 200 = 60,000 bytes. That spreads the table over many pages, and the interrupted update
        // touches more than one of them.
        raw.Exec("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 300)"
                 " INSERT INTO T SELECT x, printf('%0200d', x) FROM c");
        ASSERT_TRUE(TestSupport::LeaveHotJournal(Path("static.db4"), "UPDATE T SET DxName = 'torn'"));
        // Both tests rest on this journal, so a setup that fails to leave one stops here instead
        // of letting them run against an ordinary file.
        ASSERT_TRUE(Platform::FileSystem::FileExists(Path("static.db4-journal").c_str()));
    }
};

// Rolling back writes to the file, which SQLite refuses on a read-only connection. Open()
// therefore has to get the recovery done with write access before it serves the first read.
TEST_F(Sqlite3HotJournalTest, ReadOnlyOpenRollsItBackFirst) {
    Ptr<Db::Sqlite3Database> db = MakeDatabase(Path("static.db4"), Database::ReadOnly);
    ASSERT_TRUE(db->Open()) << db->GetError().AsCharPtr();
    EXPECT_EQ(RawDb::Text(db->GetHandle(), "SELECT count(*) FROM T WHERE DxName = 'torn'"), "0");
    EXPECT_EQ(RawDb::Text(db->GetHandle(), "PRAGMA integrity_check"), "ok");
    db->Close();
    // In this journal mode a completed rollback ends with the journal's removal, so its absence
    // shows that the old pages really went back to disk.
    EXPECT_FALSE(Platform::FileSystem::FileExists(Path("static.db4-journal").c_str()));
}

TEST_F(Sqlite3HotJournalTest, FileThatCannotBeWrittenIsRefusedNamingFileAndJournal) {
    TestSupport::ForkingDeathTests forking;
    // Read permission stays, so the refusal can only come from the missing write permission. Mode
    // bits don't hold back root, which is why the child gives up its privileges as well.
    chmod(Path("static.db4").c_str(), 0444);
    EXPECT_EXIT(
        {
            TestSupport::BecomeUnprivileged();
            Ptr<Db::Sqlite3Database> db = MakeDatabase(Path("static.db4"), Database::ReadOnly);
            if (db->Open()) {
                // The exit codes tell the outcomes apart: 1 if the open succeeded, 2 if it was
                // refused but left a handle or an open state, and 0 for the expected refusal,
                // whose message goes to stderr for the pattern to match.
                _exit(1);
            }
            std::fprintf(stderr, "%s", db->GetError().AsCharPtr());
            _exit(db->IsOpen() || db->GetHandle() != nullptr ? 2 : 0);
        },
        ::testing::ExitedWithCode(0), "'.*static.db4' has a hot journal '.*static.db4-journal'.*cannot be written");
    // Nothing was lost: the journal waits for a reader that may write.
    EXPECT_TRUE(Platform::FileSystem::FileExists(Path("static.db4-journal").c_str()));
    // With write permission back, an ordinary connection finds the journal at its first read and
    // rolls it back, so no name reads 'torn'.
    chmod(Path("static.db4").c_str(), 0644);
    EXPECT_EQ(RawDb(Path("static.db4")).Text("SELECT count(*) FROM T WHERE DxName = 'torn'"), "0");
}

// A commit the disk refuses (full, or the file-size limit) ends the process
// naming the file and the reason; the journal keeps the last commit, which
// the next open gets back.
TEST_F(Sqlite3DatabaseTest, CommitTheDiskRefusesKeepsTheLastCommit) {
    TestSupport::ForkingDeathTests forking;
    {
        RawDb raw(Path("world.db4"));
        raw.Exec("CREATE TABLE T (DxId INTEGER PRIMARY KEY, DxName TEXT)");
        // About 60,000 bytes of names make the file far larger than the 16384-byte limit set in
        // the child. Row 300 is inserted last and lies beyond that limit, so rewriting its page
        // must fail, while the journal of a one-row update stays small enough to be written.
        raw.Exec("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 300)"
                 " INSERT INTO T SELECT x, printf('%0200d', x) FROM c");
    }
    // Exit code 3 comes from the engine ending the process inside the UPDATE. Code 1 would mean
    // that the open failed, and code 2 that the statement returned to its caller despite the
    // refused write.
    EXPECT_EXIT(
        {
            TestSupport::LimitFileSize(16384);
            Ptr<Db::Sqlite3Database> db = MakeDatabase(Path("world.db4"), Database::ReadWriteExisting);
            if (!db->Open()) {
                _exit(1);
            }
            Ptr<Db::Command> command = _factory->CreateCommand();
            command->CompileAndExecute(db, "UPDATE T SET DxName = 'lost' WHERE DxId = 300", nullptr);
            _exit(2);
        },
        ::testing::ExitedWithCode(3), "WriteFile\\(\\) failed on '.*/world.db4': File too large");
    // The limit applied to the child alone. This open finds the journal it left and rolls it back,
    // so row 300 has its old name again.
    Ptr<Db::Sqlite3Database> db = MakeDatabase(Path("world.db4"), Database::ReadWriteExisting);
    ASSERT_TRUE(db->Open());
    EXPECT_EQ(RawDb::Text(db->GetHandle(), "SELECT count(*) FROM T WHERE DxName = 'lost'"), "0");
    EXPECT_EQ(RawDb::Text(db->GetHandle(), "PRAGMA integrity_check"), "ok");
    db->Close();
}

TEST_F(Sqlite3DatabaseTest, AppliesTheConnectionSettings) {
    Ptr<Db::Sqlite3Database> db = OpenDatabase(Path("settings.db4"));
    // A positive value counts pages; a negative one would count kibibytes.
    EXPECT_EQ(Pragma(db, "cache_size"), "2000");
    // A rollback journal and a full sync at every commit: a committed save
    // survives a power loss.
    EXPECT_EQ(Pragma(db, "journal_mode"), "delete");
    // SQLite reports this setting as a number, where 1 is NORMAL and 2 is FULL.
    EXPECT_EQ(Pragma(db, "synchronous"), "2");
    EXPECT_EQ(Pragma(db, "temp_store"), "2");  // memory
    EXPECT_EQ(Pragma(db, "locking_mode"), "normal");
    db->Close();

    db = MakeDatabase(Path("settings.db4"));
    // Has to be set before Open(), which applies it. An exclusive connection keeps its file locks
    // between transactions, so other connections may stay shut out until it closes.
    db->SetExclusiveMode(true);
    ASSERT_TRUE(db->Open());
    EXPECT_EQ(Pragma(db, "locking_mode"), "exclusive");
    db->Close();
}

// "_Attributes" is connected first and its attributes are registered before
// any other table looks up its columns.
TEST_F(Sqlite3DatabaseTest, RegistersDeclaredAttributesBeforeOtherTables) {
    {
        RawDb raw(Path("game.db4"));
        // "_Attributes" is created between A and B, so the expected order can't simply come from
        // the file. The last inserted row declares Db1String as an int, although a string
        // attribute of that name is already registered.
        raw.Exec("CREATE TABLE A (x); CREATE TABLE _Attributes (AttrName TEXT, AttrType TEXT, AttrReadWrite INTEGER,"
                 " AttrDynamic INTEGER); CREATE TABLE B (y);"
                 "INSERT INTO _Attributes VALUES ('Db1DeclaredColor', 'vector3', 1, 1), ('Db1DeclaredCount', 'int',"
                 " 0, 1), ('Db1String', 'int', 1, 1)");
    }
    std::vector<std::string> seenBy;
    // Runs at each table's connect and notes the tables that can already find the declared color
    // at that moment.
    RecordingTable::OnConnect() = [&](const std::string& name) {
        if (Attr::AttributeDefinition::FindByName("Db1DeclaredColor") != nullptr) {
            seenBy.push_back(name);
        }
    };
    Ptr<Db::Sqlite3Database> db = MakeDatabase(Path("game.db4"), Database::ReadWriteExisting);
    // Must precede Open(), because the tables connect during that call and receive the flag there,
    // as the records below show.
    db->SetIgnoreUnknownColumns(true);
    ASSERT_TRUE(db->Open());

    EXPECT_EQ(ConnectedNames(), (std::vector<std::string>{"_Attributes", "A", "B"}));
    for (const ConnectRecord& record : RecordingTable::Connects()) {
        EXPECT_EQ(record.mode, Db::Table::ReadLayoutMode);
        EXPECT_TRUE(record.ignoreUnknownColumns);
    }
    // "_Attributes" itself is absent: its rows can be read only once it is connected, so the color
    // isn't registered yet at its own connect.
    EXPECT_EQ(seenBy, (std::vector<std::string>{"A", "B"}));
    ASSERT_EQ(db->GetNumTables(), 3);
    EXPECT_EQ(db->GetTableByIndex(0)->GetName(), String("_Attributes"));

    // The stored type 'vector3' becomes Float4. The third column decides the access: 1 in the
    // color's row gives ReadWrite, 0 in the count's row gives ReadOnly.
    const Attr::AttributeDefinition* color = Attr::AttributeDefinition::FindByName("Db1DeclaredColor");
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->GetValueType(), Util::Variant::Type::Float4);
    EXPECT_EQ(color->GetAccessMode(), Attr::AccessMode::ReadWrite);
    const Attr::AttributeDefinition* count = Attr::AttributeDefinition::FindByName("Db1DeclaredCount");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetValueType(), Util::Variant::Type::Int);
    EXPECT_EQ(count->GetAccessMode(), Attr::AccessMode::ReadOnly);
    // A registered attribute is never replaced.
    EXPECT_EQ(Attr::AttributeDefinition::FindByName("Db1String"), &Db1Test::Db1String);
    EXPECT_EQ(Db1Test::Db1String.GetValueType(), Util::Variant::Type::String);

    db->Close();
    // Tables are disconnected in the order they were connected, and the list is empty afterwards.
    EXPECT_EQ(RecordingTable::Disconnects(), (std::vector<std::string>{"_Attributes keep", "A keep", "B keep"}));
    EXPECT_EQ(db->GetNumTables(), 0);
}

TEST_F(Sqlite3DatabaseTest, FileWithoutAttributesConnectsEveryTable) {
    {
        RawDb raw(Path("plain.db4"));
        raw.Exec("CREATE TABLE Items (x); CREATE TABLE Levels (y)");
    }
    Ptr<Db::Sqlite3Database> db = OpenDatabase(Path("plain.db4"));
    EXPECT_EQ(ConnectedNames(), (std::vector<std::string>{"Items", "Levels"}));
    EXPECT_TRUE(db->HasTable("Items"));
    // The lookup is case-sensitive, although SQLite itself would treat both spellings as the same
    // table.
    EXPECT_FALSE(db->HasTable("items"));
    db->Close();
}

// Names from a file end up in SQL text: anything but a plain identifier is
// refused before it is used.
TEST_F(Sqlite3DatabaseTest, RefusesNamesThatAreNotPlainIdentifiers) {
    struct Case {
        const char* file;
        const char* sql;
        const char* message;
    };
    // In the first case the doubled quote is one quote in the stored table name, which would end a
    // quoted identifier early in a statement built from it. The second case puts such a name into
    // a row of "_Attributes", where it is plain data until it is used as a column name.
    const Case cases[] = {
        {"table.db4", "CREATE TABLE \"x\"\"; DROP TABLE y; --\" (a)", "is not a plain identifier"},
        {"attr.db4",
         "CREATE TABLE _Attributes (AttrName, AttrType, AttrReadWrite);"
         "INSERT INTO _Attributes VALUES ('a\" TEXT); DROP TABLE y; --', 'string', 1)",
         "attribute name 'a\" TEXT); DROP TABLE y; --' in '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        {
            RawDb raw(Path(c.file));
            raw.Exec(c.sql);
        }
        Ptr<Db::Sqlite3Database> db = MakeDatabase(Path(c.file));
        // Open() runs only in the child, so db stays closed in the parent and needs no Close()
        // before the next case.
        EXPECT_EXIT(db->Open(), ::testing::ExitedWithCode(3), c.message);
    }
}

TEST_F(Sqlite3DatabaseTest, BadFilesEndWithAMessageNamingFileAndStatement) {
    std::string valid;
    {
        RawDb raw(Path("valid.db4"));
        // The 5000-byte blob makes the file longer than 4096 bytes. The substr(4096) below needs
        // that, as it throws when the start lies past the end of the string.
        raw.Exec("CREATE TABLE T (a); INSERT INTO T VALUES (randomblob(5000))");
    }
    valid = TestSupport::ReadFile(Path("valid.db4"));
    struct Case {
        const char* file;
        std::string bytes;
    };
    // The files fail in different ways: the first has no SQLite header, the second keeps the
    // 100-byte header but loses most of the schema page, and the third has its header overwritten
    // with zeros.
    const Case cases[] = {
        {"text.db4", "this is a text file, not a database, and long enough to hold a header......"},
        {"truncated.db4", valid.substr(0, 150)},
        {"zeroed.db4", std::string(4096, '\0') + valid.substr(4096)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(TestSupport::WriteFile(Path(c.file), c.bytes));
        Ptr<Db::Sqlite3Database> db = MakeDatabase(Path(c.file), Database::ReadWriteExisting);
        // SQLite reads a file only when a statement needs it, so the damage shows up at the
        // listing of the tables and not when the handle is created. That is why the message can
        // quote a statement.
        EXPECT_EXIT(db->Open(), ::testing::ExitedWithCode(3),
                    std::string("can't read the tables of '.*") + c.file +
                        "'\nStatement: SELECT name FROM sqlite_master WHERE type='table'\nSQLite error: ");
    }
}

TEST_F(Sqlite3DatabaseTest, RunsTransactions) {
    Ptr<Db::Sqlite3Database> db = OpenDatabase(Path("tx.db4"));
    ASSERT_TRUE(Run(db, "CREATE TABLE T (a)"));
    // The prepared BEGIN predates the new table and still runs.
    ASSERT_TRUE(db->BeginTransaction());
    // A table's commit inside a save joins the save's transaction.
    ASSERT_TRUE(db->BeginTransaction());
    ASSERT_TRUE(Run(db, "INSERT INTO T VALUES (1)"));
    // Two begins need two ends. This one closes only the inner level, so the row is still
    // uncommitted and the reader below counts 0.
    ASSERT_TRUE(db->EndTransaction());
    // Another connection of the engine reads what was there before.
    Ptr<Db::Sqlite3Database> reader = OpenDatabase(Path("tx.db4"));
    // With a rollback journal, others can read while a writer hasn't started its commit. The read
    // has to be finished before the outer end, since a shared lock still held would block that
    // commit.
    EXPECT_EQ(RawDb::Text(reader->GetHandle(), "SELECT count(*) FROM T"), "0");
    ASSERT_TRUE(db->EndTransaction());
    EXPECT_EQ(RawDb::Text(reader->GetHandle(), "SELECT count(*) FROM T"), "1");
    reader->Close();
    // With no transaction left, one more end returns false and doesn't end the process.
    EXPECT_FALSE(db->EndTransaction());
    db->Close();
    RawDb raw(Path("tx.db4"));
    EXPECT_EQ(raw.Text("SELECT count(*) FROM T"), "1");
}

// SQLite keeps a transaction open when its COMMIT fails; left so, the next
// commit would carry its rows and closing would drop them unreported.
TEST_F(Sqlite3DatabaseTest, FailedCommitIsRolledBack) {
    Ptr<Db::Sqlite3Database> db = OpenDatabase(Path("fk.db4"));
    // The deferred foreign key is checked at COMMIT and not at the INSERT, so a child row with the
    // missing parent 5 goes in and only the commit fails. SQLite ignores foreign_keys inside a
    // transaction, so it is switched on before the first begin.
    ASSERT_EQ(sqlite3_exec(db->GetHandle(),
                           "PRAGMA foreign_keys=ON; CREATE TABLE P (id INTEGER PRIMARY KEY);"
                           "CREATE TABLE C (p INTEGER REFERENCES P (id) DEFERRABLE INITIALLY DEFERRED)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_TRUE(db->BeginTransaction());
    ASSERT_TRUE(Run(db, "INSERT INTO C VALUES (5)"));
    EXPECT_FALSE(db->EndTransaction());
    // The error has to be the one from the COMMIT; the rollback that follows must not replace it.
    EXPECT_NE(std::string(db->GetError().AsCharPtr()).find("FOREIGN KEY"), std::string::npos)
        << db->GetError().AsCharPtr();
    // Non-zero means that no transaction is open, so EndTransaction() did the rollback itself
    // before it returned false.
    EXPECT_NE(sqlite3_get_autocommit(db->GetHandle()), 0);
    EXPECT_EQ(RawDb::Text(db->GetHandle(), "SELECT count(*) FROM C"), "0");
    // The next transaction starts clean.
    ASSERT_TRUE(db->BeginTransaction());
    EXPECT_TRUE(db->EndTransaction());
    db->Close();
}

// The attached file's path travels as a bound value, so a quote in it is
// only a character.
TEST_F(Sqlite3DatabaseTest, AttachesAndDetachesByAlias) {
    // The path combines a quote, spaces and a UTF-8 letter. The space after \xa4 also ends the
    // escape, which would otherwise take in the f of "file" as a hex digit.
    const std::string otherPath = Path("it's \xc3\xa4 file.db4");
    {
        RawDb raw(otherPath);
        raw.Exec("CREATE TABLE Other (Db1Int); INSERT INTO Other VALUES (42)");
    }
    Ptr<Db::Sqlite3Database> db = OpenDatabase(Path("main.db4"));
    // The alias becomes the schema name in SQL, so the attached table is reached as side.Other.
    EXPECT_TRUE(db->AttachDatabase(IO::URI(otherPath.c_str()), "side"));
    EXPECT_EQ(RawDb::Text(db->GetHandle(), "SELECT Db1Int FROM side.Other"), "42");
    db->DetachDatabase("side");
    // The first detach ran in this process, so the child starts with a connection that no longer
    // knows the alias.
    EXPECT_EXIT(db->DetachDatabase("side"), ::testing::ExitedWithCode(3),
                "Sqlite3Database::DetachDatabase\\(.*main.db4, side\\) failed with sqlite error: no such database");
    // SQLite's own ATTACH can create a missing file, so the engine checks that the file exists
    // before it attaches.
    EXPECT_EXIT(db->AttachDatabase(IO::URI(Path("missing.db4").c_str()), "side"), ::testing::ExitedWithCode(3),
                "Sqlite3Database::AttachDatabase: file '.*missing.db4' doesn't exist!");
    db->Close();
}

TEST_F(Sqlite3DatabaseTest, InMemoryCopyLeavesTheFileAlone) {
    const std::string path = Path("w\xc3\xb6rld.db4");
    {
        RawDb raw(path);
        // Covers a table with rows, one without, and one with AUTOINCREMENT. For the last, SQLite
        // keeps its own sqlite_sequence table, which must not show up among the connected names.
        raw.Exec("CREATE TABLE Items (Db1Int INTEGER PRIMARY KEY, Db1String TEXT);"
                 "CREATE TABLE Empty (Db1Int); CREATE TABLE Seq (Db1Int INTEGER PRIMARY KEY AUTOINCREMENT);"
                 "INSERT INTO Items VALUES (1, 'a'), (2, 'b'); INSERT INTO Seq VALUES (NULL)");
    }
    Ptr<Db::Sqlite3Database> db = MakeDatabase(path, Database::ReadWriteExisting);
    db->SetInMemoryDatabase(true);
    ASSERT_TRUE(db->Open());
    EXPECT_EQ(ConnectedNames(), (std::vector<std::string>{"Items", "Empty", "Seq"}));
    EXPECT_EQ(RawDb::Text(db->GetHandle(), "SELECT group_concat(Db1String) FROM Items"), "a,b");
    // Number 0 is main, here the in-memory database. Open() attaches the file only to copy its
    // content.
    EXPECT_EQ(RawDb::Text(db->GetHandle(), "PRAGMA database_list"), "0");
    ASSERT_TRUE(Run(db, "INSERT INTO Items VALUES (3, 'c')"));

    // Written back into an existing file; tables it holds keep their content.
    const std::string copyPath = Path("copy.db4");
    {
        RawDb raw(copyPath);
        // Empty has no rows in memory but holds a 9 here, so the 9 read back at the end shows that
        // the existing table was neither replaced nor cleared. Items doesn't exist here and has to
        // be created with its three rows.
        raw.Exec("CREATE TABLE Empty (Db1Int); INSERT INTO Empty VALUES (9)");
    }
    // Must come before Close(), because an in-memory database is gone once its connection closes.
    db->CopyInMemoryDatabaseToFile(IO::URI(copyPath.c_str()));
    db->Close();

    RawDb original(path);
    EXPECT_EQ(original.Text("SELECT count(*) FROM Items"), "2");
    RawDb copy(copyPath);
    EXPECT_EQ(copy.Text("SELECT group_concat(Db1String) FROM Items"), "a,b,c");
    EXPECT_EQ(copy.Text("SELECT group_concat(Db1Int) FROM Empty"), "9");
}

// ReadWriteCreate doesn't help in this mode: the content is read through an attach, which requires
// the file to exist and ends the process where a normal open would return false or create it.
TEST_F(Sqlite3DatabaseTest, InMemoryOpenOfAMissingFileIsFatalAtTheAttach) {
    Ptr<Db::Sqlite3Database> db = MakeDatabase(Path("later/none.db4"), Database::ReadWriteCreate);
    db->SetInMemoryDatabase(true);
    EXPECT_EXIT(db->Open(), ::testing::ExitedWithCode(3), "AttachDatabase: file '.*none.db4' doesn't exist!");
}

TEST_F(Sqlite3DatabaseTest, ClosingANeverOpenedDatabaseIsHarmless) {
    Ptr<Db::Sqlite3Database> db = MakeDatabase(Path("never.db4"));
    db->Close();
    EXPECT_FALSE(db->IsOpen());
}

TEST_F(Sqlite3DatabaseTest, ClosingWithAStatementStillPreparedIsFatal) {
    Ptr<Db::Sqlite3Database> db = OpenDatabase(Path("held.db4"));
    Ptr<Db::Command> command = _factory->CreateCommand();
    // Compiled but not run, so the statement stays prepared, and SQLite refuses to close a
    // connection that still has one.
    ASSERT_TRUE(command->Compile(db, "SELECT 1", nullptr));
    EXPECT_EXIT(db->Close(), ::testing::ExitedWithCode(3), "Sqlite3Database::Close\\(\\): Failed to close db '.*held.db4' with error");
    // The failed close happened in the child. In this process the connection is still open, and
    // releasing the statement lets it close normally.
    command->Clear();
    db->Close();
}

} // namespace
