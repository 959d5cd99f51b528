#include "db/Sqlite3FileLocks.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "db/Command.h"
#include "db/Db2Attributes.h"
#include "db/Db2Support.h"
#include "db/DbFactory.h"
#include "db/ValueTable.h"
#include "io/IoServer.h"
#include "io/Stream.h"
#include "platform/FileSystem.h"
#include "platform/RecordLock.h"

namespace {

using namespace Db2Test;

// A child process with its own SQLite connection on SQLite's Unix file
// layer, as the sqlite3 tool would be; one pipe each way to step it.
class OtherProcess {
public:
    // body runs in the child with the connection; its result is the exit code.
    OtherProcess(const std::string& path, const std::function<int(OtherProcess&, sqlite3*)>& body) {
        EXPECT_EQ(pipe(_toChild), 0);
        EXPECT_EQ(pipe(_toParent), 0);
        _pid = fork();
        if (_pid == 0) {
            close(_toChild[1]);
            close(_toParent[0]);
            sqlite3* db = nullptr;
            int code = 90;
            if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, "unix") == SQLITE_OK) {
                code = body(*this, db);
            }
            sqlite3_close(db);
            _exit(code);
        }
        close(_toChild[0]);
        close(_toParent[1]);
    }
    ~OtherProcess() {
        close(_toChild[1]);
        close(_toParent[0]);
        if (_pid > 0 && !_reaped) {
            Wait();
        }
    }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    // Child side.
    void Tell() { EXPECT_EQ(write(_toParent[1], "r", 1), 1); }
    void Await() {
        char c;
        EXPECT_EQ(read(_toChild[0], &c, 1), 1);
    }
    bool WasTold() {
        pollfd fd = {_toChild[0], POLLIN, 0};
        return poll(&fd, 1, 0) == 1;
    }
    // Parent side.
    void Go() { EXPECT_EQ(write(_toChild[1], "g", 1), 1); }
    void AwaitChild() {
        char c;
        EXPECT_EQ(read(_toParent[0], &c, 1), 1);
    }
    int Wait() {
        int status = 0;
        EXPECT_EQ(waitpid(_pid, &status, 0), _pid);
        _reaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
    }

    static bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    int _toChild[2] = {-1, -1};
    int _toParent[2] = {-1, -1};
    pid_t _pid = -1;
    bool _reaped = false;
};

class OtherProcessLockTest : public Db2Fixture {
protected:
    void SetUp() override {
        RawDb raw(Path("world.db4"));
        raw.Exec("CREATE TABLE T (DxId INTEGER PRIMARY KEY, DxName TEXT)");
        raw.Exec("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 200)"
                 " INSERT INTO T SELECT x, printf('%0200d', x) FROM c");
    }
    bool Run(const Ptr<Db::Database>& db, const char* sql, Util::String* error = nullptr) {
        Ptr<Db::Command> command = _factory->CreateCommand();
        const bool ok = command->CompileAndExecute(db, sql, nullptr);
        if (error != nullptr) {
            *error = command->GetError();
        }
        return ok;
    }
    std::string Integrity() { return RawDb(Path("world.db4")).Text("PRAGMA integrity_check"); }
    std::string Count() { return RawDb(Path("world.db4")).Text("SELECT count(*) FROM T"); }
};

TEST_F(OtherProcessLockTest, AnotherProcessWriteTransactionIsNeitherRolledBackNorOverrun) {
    OtherProcess other(Path("world.db4"), [](OtherProcess& self, sqlite3* db) {
        sqlite3_busy_timeout(db, 10000);
        if (!OtherProcess::Exec(db, "BEGIN IMMEDIATE") ||
            !OtherProcess::Exec(db, "INSERT INTO T SELECT DxId + 1000, DxName FROM T")) {
            return 1;
        }
        self.Tell();
        self.Await();
        return OtherProcess::Exec(db, "COMMIT") ? 0 : 2;
    });
    other.AwaitChild();
    ASSERT_TRUE(std::filesystem::exists(Path("world.db4-journal")));

    // The live journal is no crashed one: it stays, and the engine reads the
    // committed state and may not write.
    Ptr<Db::Database> db = Open("world.db4");
    Ptr<Db::Command> count = _factory->CreateCommand();
    Ptr<Db::ValueTable> rows = Db::DbFactory::Instance()->CreateValueTable();
    ASSERT_TRUE(count->CompileAndExecute(db, "SELECT count(*) AS DxName FROM T", rows.Get()));
    EXPECT_EQ(std::string(rows->GetString(DxName, 0).AsCharPtr()), "200");
    count->Clear();
    EXPECT_TRUE(std::filesystem::exists(Path("world.db4-journal")));
    Util::String error;
    EXPECT_FALSE(Run(db, "INSERT INTO T VALUES (5000, 'engine')", &error));
    EXPECT_NE(std::string(error.AsCharPtr()).find("locked"), std::string::npos) << error.AsCharPtr();
    db->Close();

    other.Go();
    EXPECT_EQ(other.Wait(), 0);
    EXPECT_EQ(Integrity(), "ok");
    EXPECT_EQ(Count(), "400");
}

TEST_F(OtherProcessLockTest, AnotherProcessReadingDuringALargeCommitSeesWholeStates) {
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        const int before = 200 + round * 20000;
        const int after = before + 20000;
        OtherProcess reader(Path("world.db4"), [before, after](OtherProcess& self, sqlite3* db) {
            bool told = false;
            for (int i = 0; i < 100000 && !self.WasTold(); i++) {
                sqlite3_stmt* statement = nullptr;
                if (sqlite3_prepare_v2(db, "SELECT count(*) FROM T", -1, &statement, nullptr) == SQLITE_OK &&
                    sqlite3_step(statement) == SQLITE_ROW) {
                    const int n = sqlite3_column_int(statement, 0);
                    if (n != before && n != after) {
                        return 3;
                    }
                }
                sqlite3_finalize(statement);
                if (!told) {
                    self.Tell();
                    told = true;
                }
            }
            sqlite3_stmt* check = nullptr;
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
        const std::string insert = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 20000)"
                                   " INSERT INTO T SELECT x + " + std::to_string(before + 100000) +
                                   ", printf('%0200d', x) FROM c";
        // A commit either takes its lock in the busy time or fails with SQLite's text.
        bool done = false;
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
        ASSERT_TRUE(Run(db, "BEGIN IMMEDIATE"));
        ASSERT_TRUE(Run(db, "UPDATE T SET DxName = 'engine' WHERE DxId = 1"));
        c.path();
        // Another process may neither write nor take the engine's journal for a crashed one.
        OtherProcess other(Path("world.db4"), [](OtherProcess&, sqlite3* db) {
            return OtherProcess::Exec(db, "BEGIN IMMEDIATE") ? 1 : 0;
        });
        EXPECT_EQ(other.Wait(), 0);
        ASSERT_TRUE(Run(db, "COMMIT"));
        db->Close();
        EXPECT_EQ(Integrity(), "ok");
        EXPECT_EQ(RawDb(Path("world.db4")).Text("SELECT DxName FROM T WHERE DxId = 1"), "engine");
    }
    EXPECT_EQ(Platform::RecordLock::GetNumKeptDescriptors(), 0);
}

} // namespace
