/*
 * Puts the engine's connection and a second process on one SQLite file and checks who may read,
 * write and commit while the other holds it. Forked children use plain SQLite connections, are
 * stepped through pipes, and report by exit code which step went wrong. Where the child is the
 * holder, the parent waits for its signal before opening the database, so the hold is in place by
 * then. The last test turns this round: the engine holds a write transaction and the child tries
 * to get in. Afterwards a raw connection checks the file's integrity and contents.
 */
#include "db/Sqlite3FileLocks.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "db/Command.h"
#include "db/Db2Attributes.h"
#include "db/Db2Support.h"
#include "db/DbFactory.h"
#include "db/OtherProcess.h"
#include "db/ValueTable.h"
#include "io/IoServer.h"
#include "io/Stream.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/RecordLock.h"

namespace {

using namespace Db2Test;
using DbTest::OtherProcess;

// Gives each test a world.db4 with a table T of 200 rows, a way to run SQL through the engine, and
// two looks at the file from outside it.
class OtherProcessLockTest : public Db2Fixture {
protected:
    void SetUp() override {
        RawDb raw(Path("world.db4"));
        raw.Exec("CREATE TABLE T (DxId INTEGER PRIMARY KEY, DxName TEXT)");
        // Counts x from 1 to 200 and pads each name to 200 digits, so the names alone take 40,000
        // bytes and the table spreads over several pages.
        raw.Exec("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 200)"
                 " INSERT INTO T SELECT x, printf('%0200d', x) FROM c");
    }
    // A false result is an expected outcome in several tests, so it is returned rather than
    // checked here. The error text is fetched before the command goes out of scope.
    bool Run(const Ptr<Db::Database>& db, const char* sql, Util::String* error = nullptr) {
        Ptr<Db::Command> command = _factory->CreateCommand();
        const bool ok = command->CompileAndExecute(db, sql, nullptr);
        if (error != nullptr) {
            *error = command->GetError();
        }
        return ok;
    }
    // Both looks use RawDb's default of taking no locks. Call them once the writers are done: a
    // file caught in the middle of a commit could look damaged.
    std::string Integrity() { return RawDb(Path("world.db4")).Text("PRAGMA integrity_check"); }
    std::string Count() { return RawDb(Path("world.db4")).Text("SELECT count(*) FROM T"); }
};

TEST_F(OtherProcessLockTest, AnotherProcessWriteTransactionIsNeitherRolledBackNorOverrun) {
    OtherProcess other(Path("world.db4"), [](OtherProcess& self, sqlite3* db) {
        // Lets the child's statements wait up to ten seconds for a lock instead of failing at
        // once.
        sqlite3_busy_timeout(db, 10000);
        // BEGIN IMMEDIATE takes the write lock before any row changes. The insert then copies the
        // 200 rows to the ids 1001 to 1200, which makes the 400 counted at the end.
        if (!OtherProcess::Exec(db, "BEGIN IMMEDIATE") ||
            !OtherProcess::Exec(db, "INSERT INTO T SELECT DxId + 1000, DxName FROM T")) {
            return 1;
        }
        self.Tell();
        self.Await();
        return OtherProcess::Exec(db, "COMMIT") ? 0 : 2;
    });
    other.AwaitChild();
    // A precondition: without a journal on disk the test would say nothing about how the engine
    // treats a live one.
    ASSERT_TRUE(std::filesystem::exists(Path("world.db4-journal")));

    // The live journal is no crashed one: it stays, and the engine reads the
    // committed state and may not write.
    Ptr<Db::Database> db = Open("world.db4");
    Ptr<Db::Command> count = _factory->CreateCommand();
    Ptr<Db::ValueTable> rows = Db::DbFactory::Instance()->CreateValueTable();
    // The count is named DxName so that it can be fetched from the value table by that attribute,
    // here as the text "200".
    ASSERT_TRUE(count->CompileAndExecute(db, "SELECT count(*) AS DxName FROM T", rows.Get()));
    EXPECT_EQ(std::string(rows->GetString(DxName, 0).AsCharPtr()), "200");
    count->Clear();
    EXPECT_TRUE(std::filesystem::exists(Path("world.db4-journal")));
    Util::String error;
    EXPECT_FALSE(Run(db, "INSERT INTO T VALUES (5000, 'engine')", &error));
    EXPECT_NE(std::string(error.AsCharPtr()).find("locked"), std::string::npos) << error.AsCharPtr();
    // Closed before the child is told to commit, so no lock of the engine can stand in the way of
    // that COMMIT.
    db->Close();

    other.Go();
    EXPECT_EQ(other.Wait(), 0);
    EXPECT_EQ(Integrity(), "ok");
    EXPECT_EQ(Count(), "400");
}

// A transaction that another process holds up waits one while in all, on the
// system's clock (a play-through's stands still while a frame saves), then
// fails whole: no later statement waits again and nothing of it is
// committed. Two games saving into one world waited on each other forever.
TEST_F(OtherProcessLockTest, ATransactionHeldUpByAnotherProcessGivesUpWholeInOneWhile) {
    // One way for the child to hold the file. A null firstName means that row 1 must read as it
    // did before the case.
    struct Case {
        const char* name;
        const char* hold;
        const char* firstName;  // of row 1 once the other process has committed
    };
    // The first hold owns the write lock, so an insert of ours cannot start. The second has only a
    // read lock: our inserts can run, but the commit needs the file to itself and cannot get it
    // while the reader stays.
    const Case cases[] = {
        {"writing: no write of ours can begin", "BEGIN IMMEDIATE; UPDATE T SET DxName = 'other' WHERE DxId = 1",
         "other"},
        {"reading: our commit cannot end", "BEGIN; SELECT count(*) FROM T", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew for each case, since the first one commits 'other' into row 1 and the second
        // must then find 'other' unchanged.
        const std::string firstName = RawDb(Path("world.db4")).Text("SELECT DxName FROM T WHERE DxId = 1");
        OtherProcess other(Path("world.db4"), [&c](OtherProcess& self, sqlite3* db) {
            if (!OtherProcess::Exec(db, c.hold)) {
                return 1;
            }
            self.Tell();
            self.Await();
            return OtherProcess::Exec(db, "COMMIT") ? 0 : 2;
        });
        other.AwaitChild();
        // Started after the child has its hold, so the time covers the engine's attempt and not
        // the child's start.
        const auto start = std::chrono::steady_clock::now();
        // The engine's side runs in a second child, so that an endless wait can be killed after 60
        // seconds and shows as -1.
        const int result = DbTest::RunWithin(60.0, [this] {
            // The engine's counter stands at zero in this child. A wait limit measured on it would
            // not run out.
            Platform::Clock::SetCounter([] { return static_cast<int64_t>(0); });
            Ptr<Db::Database> db = Open("world.db4");
            if (!db->BeginTransaction()) {
                return 1;
            }
            // The results are dropped on purpose: once the wait is used up, the rest of the thirty
            // inserts must fail without waiting again.
            for (int i = 0; i < 30; i++) {
                Run(db, ("INSERT INTO T VALUES (" + std::to_string(1000 + i) + ", 'engine')").c_str());
            }
            const bool committed = db->EndTransaction();
            const std::string error = db->GetError().AsCharPtr();
            db->Close();
            // 0 is the wanted end, a refusal that names the lock. 2 means that the transaction was
            // committed, 3 that it failed with some other text; 1 above means it could not begin.
            return committed ? 2 : error.find("locked") == std::string::npos ? 3 : 0;
        });
        const double tookSec = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(result, 0) << "-1: still waiting after a minute";
        // One while for the transaction, not one for each of its thirty
        // statements; a loaded machine stretches the one while, not to five.
        EXPECT_LT(tookSec, 5 * Db::Sqlite3Database::kBusyWaitSec);
        // The holder lets go only now, so it was in place for the whole of the engine's attempt.
        other.Go();
        EXPECT_EQ(other.Wait(), 0);
        EXPECT_EQ(Integrity(), "ok");
        // The holder adds no rows, so a count above 200 would mean that some of the engine's
        // inserts got through.
        EXPECT_EQ(Count(), "200");
        EXPECT_EQ(RawDb(Path("world.db4")).Text("SELECT DxName FROM T WHERE DxId = 1"),
                  c.firstName != nullptr ? c.firstName : firstName);
    }
}

TEST_F(OtherProcessLockTest, AnotherProcessReadingDuringALargeCommitSeesWholeStates) {
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        // Round 0 goes from 200 to 20,200 rows, round 1 from 20,200 to 40,200.
        const int before = 200 + round * 20000;
        const int after = before + 20000;
        OtherProcess reader(Path("world.db4"), [before, after](OtherProcess& self, sqlite3* db) {
            bool told = false;
            // Counts until the parent writes its byte, which WasTold polls for without blocking;
            // the limit ends the loop if that byte does not come.
            for (int i = 0; i < 100000 && !self.WasTold(); i++) {
                sqlite3_stmt* statement = nullptr;
                // No busy timeout is set yet, so a count that meets the engine's lock fails at
                // once and is tried again in the next pass.
                if (sqlite3_prepare_v2(db, "SELECT count(*) FROM T", -1, &statement, nullptr) == SQLITE_OK &&
                    sqlite3_step(statement) == SQLITE_ROW) {
                    const int n = sqlite3_column_int(statement, 0);
                    // A number in between would mean that part of a commit was visible.
                    if (n != before && n != after) {
                        return 3;
                    }
                }
                // Ends the read and releases its lock, which gives the writer a gap between two
                // counts.
                sqlite3_finalize(statement);
                // Told after the first pass, so the parent's commit falls into a loop that is
                // already running.
                if (!told) {
                    self.Tell();
                    told = true;
                }
            }
            sqlite3_stmt* check = nullptr;
            // The last check must succeed, so from here on it waits for a lock instead of giving
            // up.
            sqlite3_busy_timeout(db, 10000);
            sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
            const bool ok = sqlite3_step(check) == SQLITE_ROW &&
                            std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
            sqlite3_finalize(check);
            return ok ? 0 : 4;
        });
        reader.AwaitChild();
        Ptr<Db::Database> db = Open("world.db4");
        // Pages spill to the file before the commit ends.
        ASSERT_TRUE(Run(db, "PRAGMA cache_size=10"));
        Util::String error;
        // The ids move with the round so that they don't collide: 100,201 to 120,200 first, then
        // 120,201 to 140,200.
        const std::string insert = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 20000)"
                                   " INSERT INTO T SELECT x + " + std::to_string(before + 100000) +
                                   ", printf('%0200d', x) FROM c";
        // A commit either takes its lock in the busy time or fails with SQLite's text.
        bool done = false;
        // The reader can keep the commit from its lock for longer than one busy wait. A refused
        // insert leaves no rows behind, so repeating it meets no duplicate ids.
        for (int tries = 0; tries < 50 && !done; tries++) {
            done = Run(db, insert.c_str(), &error);
            if (!done) {
                EXPECT_NE(std::string(error.AsCharPtr()).find("locked"), std::string::npos) << error.AsCharPtr();
            }
        }
        EXPECT_TRUE(done);
        db->Close();
        reader.Go();
        EXPECT_EQ(reader.Wait(), 0);
        EXPECT_EQ(Integrity(), "ok");
        EXPECT_EQ(Count(), std::to_string(after));
    }
}

} // namespace

namespace {

// Every way the engine opens and closes a descriptor of a database file that
// a connection of the process holds open: the kernel drops all of a
// process's record locks on a file when any descriptor of it closes.
TEST_F(OtherProcessLockTest, LocksHoldWhileTheEngineOpensAndClosesTheFileElsewhere) {
    // A name for the trace and an action to run while the engine's transaction is open.
    struct Case {
        const char* name;
        std::function<void()> path;
    };
    const Case cases[] = {
        {"a copy of the world",
         [this] {
             IO::IoServer::Instance()->CopyFile(IO::URI(Path("world.db4").c_str()),
                                                IO::URI(Path("copy.db4").c_str()));
         }},
        {"the platform's copy",
         [this] {
             EXPECT_TRUE(Platform::FileSystem::CopyFile(Path("world.db4").c_str(), Path("copy2.db4").c_str(),
                                                        false));
         }},
        {"a write open the file's lock refuses",
         [this] {
             Ptr<IO::Stream> stream = IO::IoServer::Instance()->CreateStream(IO::URI(Path("world.db4").c_str()));
             stream->SetAccessMode(IO::Stream::WriteAccess);
             EXPECT_FALSE(stream->Open());
         }},
        {"a read to the end",
         [this] {
             Ptr<IO::Stream> stream = IO::IoServer::Instance()->CreateStream(IO::URI(Path("world.db4").c_str()));
             stream->SetAccessMode(IO::Stream::ReadAccess);
             ASSERT_TRUE(stream->Open());
             char buffer[512];
             EXPECT_EQ(stream->Read(buffer, sizeof(buffer)), 512);
             stream->Close();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ptr<Db::Database> db = Open("world.db4");
        // The write lock and the uncommitted update must both outlast the action below.
        ASSERT_TRUE(Run(db, "BEGIN IMMEDIATE"));
        ASSERT_TRUE(Run(db, "UPDATE T SET DxName = 'engine' WHERE DxId = 1"));
        c.path();
        // Another process may neither write nor take the engine's journal for a crashed one.
        OtherProcess other(Path("world.db4"), [](OtherProcess&, sqlite3* db) {
            // Without a busy timeout the attempt is answered at once. Exit code 0 means it was
            // refused; 1 means that the engine's lock was gone.
            return OtherProcess::Exec(db, "BEGIN IMMEDIATE") ? 1 : 0;
        });
        EXPECT_EQ(other.Wait(), 0);
        // The engine's own transaction must also come through the action and commit its update.
        ASSERT_TRUE(Run(db, "COMMIT"));
        db->Close();
        EXPECT_EQ(Integrity(), "ok");
        EXPECT_EQ(RawDb(Path("world.db4")).Text("SELECT DxName FROM T WHERE DxId = 1"), "engine");
    }
    // With the databases closed, no descriptor may still be held back on their account.
    EXPECT_EQ(Platform::RecordLock::GetNumKeptDescriptors(), 0);
}

} // namespace
