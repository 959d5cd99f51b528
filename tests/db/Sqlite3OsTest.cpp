/*
 * Exercises a custom SQLite file layer, first by calling its sqlite3_vfs and sqlite3_io_methods
 * pointers directly, then by running real databases on it. The fixture gives an opened file a
 * zeroed record of szOsFile bytes, keeps that record in _open, and closes in its destructor
 * whatever still has a method table. Tests that rely on the layer being SQLite's default call
 * Sqlite3Os::Setup first; the others take the layer from GetVfs. One test swaps the handler of the
 * "file" scheme in the shared registry, so it has to put the normal one back before its first
 * assertion.
 */
#include "db/Sqlite3Os.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstring>
#include <string>
#include <vector>

#include "DbTestSupport.h"
#include "db/Sqlite3FileLocks.h"
#include "db/StreamOsFile.h"
#include "io/FileStream.h"
#include "io/SchemeRegistry.h"
#include "platform/FileSystem.h"
#include "platform/FileTime.h"
#include "support/FileContents.h"

namespace {

using Db::Sqlite3Os;

// A file stream that refuses to open for writing, as an archive entry or a
// write-protected file does.
class ReadOnlyFileStream : public IO::FileStream {
public:
    static IO::Stream* Make() { return new ReadOnlyFileStream(); }
    // The access mode has to be set before Open is called. With a mode other than ReadAccess the
    // test short-circuits, so the base class never tries the file.
    bool Open() override { return GetAccessMode() == ReadAccess && IO::FileStream::Open(); }
};

// Gives the Rtti in ReadWriteOpenFallsBackToReadOnly a creator that returns Core::RefCounted*.
// Make returns IO::Stream*, and the conversion happens in the return statement here.
class ReadOnlyFileStreamClass {
public:
    static Core::RefCounted* Create() { return ReadOnlyFileStream::Make(); }
};

// The file layer as SQLite calls it: one record per open file.
class Sqlite3OsTest : public DbTest::DbFixture {
protected:
    Sqlite3OsTest() : _vfs(Sqlite3Os::GetVfs()) {}
    // Closes what a test left open. CloseFile does not take a record out of _open, so a file
    // closed by hand is visited again here: this relies on pMethods being null after xClose, as
    // after a refused open.
    ~Sqlite3OsTest() override {
        for (std::vector<char>& record : _open) {
            sqlite3_file* file = reinterpret_cast<sqlite3_file*>(record.data());
            if (file->pMethods != nullptr) {
                file->pMethods->xClose(file);
            }
        }
    }

    // Opens through the layer; null when it refused.
    sqlite3_file* Open(const char* name, int flags, int* outFlags = nullptr, int* result = nullptr) {
        // SQLite leaves the size of a file record to the layer, which keeps its own state behind
        // the sqlite3_file head. Zero bytes make pMethods start out null, which is what the
        // destructor tests.
        _open.emplace_back(static_cast<size_t>(_vfs->szOsFile), '\0');
        sqlite3_file* file = reinterpret_cast<sqlite3_file*>(_open.back().data());
        int dummy = 0;
        const int code = _vfs->xOpen(_vfs, name, file, flags, outFlags != nullptr ? outFlags : &dummy);
        if (result != nullptr) {
            *result = code;
        }
        // A refused open returns null but still leaves its record in _open, so it uses up one of
        // the reserved slots.
        return code == SQLITE_OK ? file : nullptr;
    }
    static int CloseFile(sqlite3_file* file) { return file->pMethods->xClose(file); }

    sqlite3_vfs* _vfs;
    // Records live in vectors that are never resized after use: reserve up front.
    std::vector<std::vector<char>> _open = [] {
        std::vector<std::vector<char>> v;
        // OpensByFlags needs the most records, four, two of them for refused opens. A test that
        // opens more than 16 files must raise this number.
        v.reserve(16);
        return v;
    }();
};

// The combination SQLite passes for a main database that sqlite3_open may create. The last flag
// only tells the layer what the file is for.
constexpr int kMainDb = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MAIN_DB;

TEST_F(Sqlite3OsTest, IsSQLitesDefaultLayer) {
    Sqlite3Os::Setup();
    // A null name asks SQLite for its default layer, the one sqlite3_open uses when none is named.
    EXPECT_STREQ(sqlite3_vfs_find(nullptr)->zName, Sqlite3Os::kVfsName);
}

TEST_F(Sqlite3OsTest, ShortReadsFillWithZerosAndSaySo) {
    ASSERT_TRUE(TestSupport::WriteFile(Path("ten.bin"), "0123456789"));
    sqlite3_file* file = Open(Path("ten.bin").c_str(), kMainDb);
    ASSERT_NE(file, nullptr);

    struct Case {
        sqlite3_int64 offset;
        int count;
        int expectedResult;
        std::string expectedBytes;
    };
    // SQLite expects a read past the end to zero the rest of the buffer and to return its own
    // code, not a plain error. With ten bytes in the file, 8 bytes from offset 6 give "6789" and
    // four zeros; offset 100 gives zeros alone.
    const Case cases[] = {
        {0, 10, SQLITE_OK, "0123456789"},
        {4, 4, SQLITE_OK, "4567"},
        {6, 8, SQLITE_IOERR_SHORT_READ, std::string("6789") + std::string(4, '\0')},
        {100, 4, SQLITE_IOERR_SHORT_READ, std::string(4, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        // Filled with 'x' so that a tail the layer leaves untouched differs from one it zeroed.
        std::string buffer(static_cast<size_t>(c.count), 'x');
        EXPECT_EQ(file->pMethods->xRead(file, buffer.data(), c.count, c.offset), c.expectedResult);
        EXPECT_EQ(buffer, c.expectedBytes);
    }
}

TEST_F(Sqlite3OsTest, WritesTruncatesAndSizesFilesAndMemory) {
    sqlite3_file* onDisk = Open(Path("data.bin").c_str(), kMainDb);
    // With no name there is no path to look at afterwards, so this file is checked only through
    // its method table, by the same steps as the one on disk.
    sqlite3_file* inMemory = Open(nullptr, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_DELETEONCLOSE |
                                               SQLITE_OPEN_TEMP_JOURNAL);
    for (sqlite3_file* file : {onDisk, inMemory}) {
        ASSERT_NE(file, nullptr);
        // Past the end: the gap reads back as zeros.
        EXPECT_EQ(file->pMethods->xWrite(file, "abcd", 4, 100), SQLITE_OK);
        sqlite3_int64 size = 0;
        EXPECT_EQ(file->pMethods->xFileSize(file, &size), SQLITE_OK);
        // Four bytes at offset 100 end at 104; the gap counts towards the size.
        EXPECT_EQ(size, 104);
        std::string head(4, 'x');
        // Bytes 96 to 99 lie wholly in the gap. The read stays inside the file, so it must return
        // SQLITE_OK and not the short-read code.
        EXPECT_EQ(file->pMethods->xRead(file, head.data(), 4, 96), SQLITE_OK);
        EXPECT_EQ(head, std::string(4, '\0'));

        // Cuts through the written text: of "abcd" at 100 to 103 only "ab" is left.
        EXPECT_EQ(file->pMethods->xTruncate(file, 102), SQLITE_OK);
        EXPECT_EQ(file->pMethods->xFileSize(file, &size), SQLITE_OK);
        EXPECT_EQ(size, 102);
        EXPECT_EQ(file->pMethods->xSync(file, SQLITE_SYNC_NORMAL), SQLITE_OK);
    }
    // Reads the path while onDisk is still open, so the bytes must have reached the file by the
    // xSync above, not only when it is closed.
    EXPECT_EQ(TestSupport::ReadFile(Path("data.bin")), std::string(100, '\0') + "ab");
    // Beyond what a stream can hold.
    EXPECT_EQ(onDisk->pMethods->xWrite(onDisk, "abcd", 4, sqlite3_int64{1} << 32), SQLITE_FULL);
}

TEST_F(Sqlite3OsTest, OpensByFlags) {
    ASSERT_TRUE(TestSupport::WriteFile(Path("old.db4"), "old"));
    int outFlags = 0;
    int result = 0;
    // Read-write creates a missing file.
    EXPECT_NE(Open(Path("new.db4").c_str(), kMainDb, &outFlags), nullptr);
    EXPECT_TRUE(Platform::FileSystem::FileExists(Path("new.db4").c_str()));
    // The flags handed back tell SQLite what it really got; a read-only bit here would mean a
    // silent downgrade.
    EXPECT_EQ(outFlags & SQLITE_OPEN_READONLY, 0);
    // Without the create flag a missing file is not made.
    EXPECT_EQ(Open(Path("none.db4").c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_MAIN_JOURNAL, nullptr, &result),
              nullptr);
    EXPECT_EQ(result, SQLITE_CANTOPEN);
    EXPECT_FALSE(Platform::FileSystem::FileExists(Path("none.db4").c_str()));
    // A read-only open of a missing file fails; of an existing one it reads.
    EXPECT_EQ(Open(Path("none.db4").c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, nullptr, &result), nullptr);
    EXPECT_EQ(result, SQLITE_CANTOPEN);
    sqlite3_file* old = Open(Path("old.db4").c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB);
    ASSERT_NE(old, nullptr);
    // The open itself succeeds, and the refusal comes with the first write.
    EXPECT_EQ(old->pMethods->xWrite(old, "x", 1, 0), SQLITE_READONLY);
}

TEST_F(Sqlite3OsTest, ReadWriteOpenFallsBackToReadOnly) {
    ASSERT_TRUE(TestSupport::WriteFile(Path("held.db4"), "entry bytes"));
    IO::SchemeRegistry* schemes = IO::SchemeRegistry::Instance();
    // Static, so that it outlives the test body: the file opened below is closed only later, by
    // the fixture's destructor.
    static Core::Rtti readOnlyClass("ReadOnlyFileStream", Util::FourCC("ROFS"), &ReadOnlyFileStreamClass::Create,
                                    &IO::FileStream::RTTI, sizeof(ReadOnlyFileStream));
    schemes->RegisterUriScheme("file", &readOnlyClass);
    int outFlags = 0;
    // Asks for read-write access. The stream refuses that and accepts only ReadAccess, so the open
    // can succeed only if the layer tries again for reading.
    sqlite3_file* file = Open(Path("held.db4").c_str(), kMainDb, &outFlags);
    // Restored before the first ASSERT, because a failing ASSERT returns from the test at once and
    // would leave later tests with files they cannot write.
    schemes->RegisterUriScheme("file", &IO::FileStream::RTTI);

    ASSERT_NE(file, nullptr);
    EXPECT_NE(outFlags & SQLITE_OPEN_READONLY, 0);
    EXPECT_EQ(outFlags & SQLITE_OPEN_READWRITE, 0);
    std::string bytes(5, 'x');
    EXPECT_EQ(file->pMethods->xRead(file, bytes.data(), 5, 0), SQLITE_OK);
    EXPECT_EQ(bytes, "entry");
    EXPECT_EQ(file->pMethods->xWrite(file, "x", 1, 0), SQLITE_READONLY);
    // The same refusal has another code here than for xWrite, which answers SQLITE_READONLY.
    EXPECT_EQ(file->pMethods->xTruncate(file, 0), SQLITE_IOERR_TRUNCATE);
}

TEST_F(Sqlite3OsTest, DeletesAndAnswersForMissingFilesAtOnce) {
    ASSERT_TRUE(TestSupport::WriteFile(Path("gone.db4-journal"), "j"));
    EXPECT_EQ(_vfs->xDelete(_vfs, Path("gone.db4-journal").c_str(), 0), SQLITE_OK);
    EXPECT_FALSE(Platform::FileSystem::FileExists(Path("gone.db4-journal").c_str()));
    // A second delete gets a code of its own, so a missing file can be told from one that could
    // not be removed.
    EXPECT_EQ(_vfs->xDelete(_vfs, Path("gone.db4-journal").c_str(), 0), SQLITE_IOERR_DELETE_NOENT);

    // Starts at -1, a value that is neither answer, so the 0 below must have been written by
    // xAccess. The call returns SQLITE_OK for a missing file; the answer is in the out parameter.
    int exists = -1;
    EXPECT_EQ(_vfs->xAccess(_vfs, Path("gone.db4-journal").c_str(), SQLITE_ACCESS_EXISTS, &exists), SQLITE_OK);
    EXPECT_EQ(exists, 0);
    EXPECT_EQ(_vfs->xAccess(_vfs, _sandbox.Path().c_str(), SQLITE_ACCESS_READWRITE, &exists), SQLITE_OK);
    EXPECT_EQ(exists, 1);

    sqlite3_file* temp = Open(Path("temp.bin").c_str(), kMainDb | SQLITE_OPEN_DELETEONCLOSE);
    ASSERT_NE(temp, nullptr);
    // Delete-on-close takes effect at xClose, not at open: a named file is visible on disk until
    // then.
    EXPECT_TRUE(Platform::FileSystem::FileExists(Path("temp.bin").c_str()));
    EXPECT_EQ(CloseFile(temp), SQLITE_OK);
    EXPECT_FALSE(Platform::FileSystem::FileExists(Path("temp.bin").c_str()));
}

TEST_F(Sqlite3OsTest, FullPathnameKeepsTheName) {
    char out[64];
    // The name holds a two-byte UTF-8 character, which has to come back byte for byte.
    EXPECT_EQ(_vfs->xFullPathname(_vfs, "/data/w\xc3\xb6rld.db4", sizeof(out), out), SQLITE_OK);
    EXPECT_STREQ(out, "/data/w\xc3\xb6rld.db4");
    // 80 characters and the terminator do not fit into 64 bytes. The call must fail, since a
    // shortened path would name another file.
    EXPECT_EQ(_vfs->xFullPathname(_vfs, std::string(80, 'a').c_str(), sizeof(out), out), SQLITE_CANTOPEN);
}

// Two connections of one process to one file keep each other out as SQLite's
// locking rules say.
TEST_F(Sqlite3OsTest, LocksFollowSqlitesRules) {
    sqlite3_file* a = Open(Path("shared.db4").c_str(), kMainDb);
    sqlite3_file* b = Open(Path("shared.db4").c_str(), kMainDb);
    sqlite3_file* c = Open(Path("shared.db4").c_str(), kMainDb);
    ASSERT_TRUE(a && b && c);
    struct Step {
        sqlite3_file* file;
        bool lock;  // false: unlock
        int level;
        int expected;
    };
    // Each step builds on the locks the earlier ones left, so the order matters. Counting from 0,
    // step 4 fails on b's shared lock but leaves a pending, which turns c away in step 5. Once b
    // lets go in step 6, a's retry succeeds, and its drop to shared in step 8 lets c in.
    const Step steps[] = {
        {a, true, SQLITE_LOCK_SHARED, SQLITE_OK},
        {b, true, SQLITE_LOCK_SHARED, SQLITE_OK},
        {a, true, SQLITE_LOCK_RESERVED, SQLITE_OK},
        {b, true, SQLITE_LOCK_RESERVED, SQLITE_BUSY},    // one writer at a time
        {a, true, SQLITE_LOCK_EXCLUSIVE, SQLITE_BUSY},   // b still reads; a is pending
        {c, true, SQLITE_LOCK_SHARED, SQLITE_BUSY},      // no new reader while a writer waits
        {b, false, SQLITE_LOCK_NONE, SQLITE_OK},
        {a, true, SQLITE_LOCK_EXCLUSIVE, SQLITE_OK},
        {a, false, SQLITE_LOCK_SHARED, SQLITE_OK},
        {c, true, SQLITE_LOCK_SHARED, SQLITE_OK},
    };
    for (size_t i = 0; i < std::size(steps); i++) {
        SCOPED_TRACE(i);
        const Step& s = steps[i];
        const int result = s.lock ? s.file->pMethods->xLock(s.file, s.level) : s.file->pMethods->xUnlock(s.file, s.level);
        EXPECT_EQ(result, s.expected);
    }
    int reserved = -1;
    // b gave up its lock in step 6 and needs a shared one again. At this point a, b and c are all
    // readers, so nobody holds the reserved lock.
    b->pMethods->xLock(b, SQLITE_LOCK_SHARED);
    EXPECT_EQ(b->pMethods->xCheckReservedLock(b, &reserved), SQLITE_OK);
    EXPECT_EQ(reserved, 0);
    a->pMethods->xLock(a, SQLITE_LOCK_RESERVED);
    EXPECT_EQ(b->pMethods->xCheckReservedLock(b, &reserved), SQLITE_OK);
    EXPECT_EQ(reserved, 1);

    // Closing releases what a file held, and the path's record goes with the last file.
    const int paths = Db::Sqlite3FileLocks::GetNumPaths();
    // a still holds the reserved lock and does not unlock it. If closing kept it, b's request
    // below would be answered SQLITE_BUSY.
    CloseFile(a);
    EXPECT_EQ(b->pMethods->xLock(b, SQLITE_LOCK_RESERVED), SQLITE_OK);
    CloseFile(b);
    CloseFile(c);
    // The three files shared one record for their path, so the count falls by one, not by three.
    EXPECT_EQ(Db::Sqlite3FileLocks::GetNumPaths(), paths - 1);
}

TEST_F(Sqlite3OsTest, TimeIsAJulianDay) {
    Platform::SystemTime start2000;
    start2000.year = 2000;
    uint64_t fileTime = 0;
    ASSERT_TRUE(Platform::FileTime::FromSystemTime(start2000, fileTime));
    // Julian days begin at noon, so midnight on 1 January 2000 ends in .5. Only the year was set
    // above; the other fields count on their defaults.
    EXPECT_DOUBLE_EQ(Sqlite3Os::JulianDay(fileTime), 2451544.5);

    double now = 0;
    sqlite3_int64 nowMs = 0;
    EXPECT_EQ(_vfs->xCurrentTime(_vfs, &now), SQLITE_OK);
    EXPECT_EQ(_vfs->xCurrentTimeInt64(_vfs, &nowMs), SQLITE_OK);
    // The integer form counts milliseconds, 86400000 to a day. The clock may move between the two
    // calls, so a difference of one second, 1/86400 of a day, is let through.
    EXPECT_NEAR(now, static_cast<double>(nowMs) / 86400000.0, 1.0 / 86400.0);
    // After 2020 in any case.
    EXPECT_GT(now, 2458849.5);
}

TEST_F(Sqlite3OsTest, MemoryKnowsItsSizes) {
    Sqlite3Os::Setup();
    // SQLite asks for sizes rounded up to 8 bytes.
    void* block = sqlite3_malloc(100);
    ASSERT_NE(block, nullptr);
    // 100 rounds up to 13 times 8, which is 104, while the 1000 below is already a multiple of 8
    // and stays as it is.
    EXPECT_EQ(sqlite3_msize(block), 104u);
    block = sqlite3_realloc(block, 1000);
    EXPECT_EQ(sqlite3_msize(block), 1000u);
    std::memset(block, 1, 1000);
    sqlite3_free(block);
}

// SQLite end to end on the layer: a rollback journal, temporary files in
// memory, a reopen, and no extension loading.
TEST_F(Sqlite3OsTest, CarriesARealDatabase) {
    Sqlite3Os::Setup();
    const std::string path = Path("real.db4");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // temp_store=FILE sends the scratch table to temporary files, and so through this layer, where
    // SQLite could otherwise keep it in its own memory.
    const char* sql =
        "PRAGMA temp_store=FILE;"
        "CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT);"
        "BEGIN; INSERT INTO t (v) VALUES ('a'), ('b'), ('c'); COMMIT;"
        "BEGIN; INSERT INTO t (v) VALUES ('lost'); ROLLBACK;"
        "CREATE TEMP TABLE scratch AS SELECT v FROM t ORDER BY v DESC;";
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    EXPECT_EQ(DbTest::RawDb::Text(db, "SELECT group_concat(v) FROM scratch"), "c,b,a");

    // Loading is switched on first, so that the refusal below does not merely come from SQLite's
    // default of having it off.
    sqlite3_enable_load_extension(db, 1);
    EXPECT_NE(sqlite3_load_extension(db, "libm.so.6", nullptr, &error), SQLITE_OK);
    sqlite3_free(error);
    EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
    EXPECT_FALSE(Platform::FileSystem::FileExists((path + "-journal").c_str()));

    // A new connection sees only what reached the file: the rolled-back 'lost' must be missing.
    DbTest::RawDb raw(path);
    EXPECT_EQ(raw.Text("SELECT group_concat(v) FROM t"), "a,b,c");
    EXPECT_EQ(raw.Text("PRAGMA integrity_check"), "ok");
}


// What a crash in the middle of a commit leaves: the database with pages of
// the transaction already written, and the journal beside it. The next open
// rolls the journal back, so no half-written table survives.
TEST_F(Sqlite3OsTest, HotJournalIsRolledBackOnOpen) {
    Sqlite3Os::Setup();
    const std::string path = Path("crash.db4");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // A tiny cache spills the transaction's pages into the file before COMMIT.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA cache_size=2; CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50)"
                           " INSERT INTO t SELECT i, 'kept' FROM n",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Size with the 50 committed rows alone, the mark for telling whether the next transaction
    // spilled.
    const size_t committedBytes = TestSupport::ReadFile(path).size();
    // The transaction stays open on purpose. It adds 1950 rows of 100 random bytes, about 195 KB,
    // far more than two cached pages can hold.
    ASSERT_EQ(sqlite3_exec(db,
                           "BEGIN; UPDATE t SET v = 'half';"
                           "WITH RECURSIVE n(i) AS (SELECT 51 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                           " INSERT INTO t SELECT i, randomblob(100) FROM n",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Without growth before COMMIT there would be no half-written pages, and the test would prove
    // nothing.
    ASSERT_GT(TestSupport::ReadFile(path).size(), committedBytes);
    // Must be read before sqlite3_close, which rolls the open transaction back and removes the
    // journal.
    const std::string journal = TestSupport::ReadFile(path + "-journal");
    ASSERT_FALSE(journal.empty());
    // The copy stands in for the crashed file: no connection holds locks on its path, which SQLite
    // requires before it treats a journal as left over. The journal must carry the database's name
    // plus "-journal" to be found.
    ASSERT_TRUE(TestSupport::WriteFile(Path("copy.db4"), TestSupport::ReadFile(path)));
    ASSERT_TRUE(TestSupport::WriteFile(Path("copy.db4-journal"), journal));
    sqlite3_close(db);

    ASSERT_EQ(sqlite3_open(Path("copy.db4").c_str(), &db), SQLITE_OK);
    // One distinct value in 50 rows shows that both the 'half' update and the added rows were
    // undone.
    EXPECT_EQ(DbTest::RawDb::Text(db, "SELECT count(*) || ' ' || group_concat(DISTINCT v) FROM t"), "50 kept");
    EXPECT_EQ(DbTest::RawDb::Text(db, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
    EXPECT_FALSE(Platform::FileSystem::FileExists(Path("copy.db4-journal").c_str()));
}

} // namespace
