/*
 * Times a category manager's Guid lookup, save and level load against table scans and hand-written
 * SQLite statements on the same data. The databases are written once through the raw sqlite3 API;
 * each benchmark then builds its own Fixture, which opens them through the database server and
 * puts a manager on a feature unit. A level is loaded before a category's value table is read.
 * Both sides are clocked in turn inside one iteration, so the result is in the counters and not in
 * the benchmark's own time. The game database is shared by the process, so names written by the
 * save benchmark stay in it.
 */
#include "attr/Attribute.h"
#include "db/Database.h"
#include "db/DbServer.h"
#include "db/Sqlite3Database.h"
#include "db/ValueTable.h"
#include "foundation/core/Ptr.h"
#include "foundation/util/Guid.h"
#include "game/CategoryManager.h"
#include "game/FeatureUnit.h"
#include "game/GameAttributes.h"
#include "io/IoServer.h"
#include "platform/SystemFolders.h"
#include "support/HomeScope.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// 20 * 500 gives 10,000 lookup rows, numbered 0 to 9999 by their guids.
constexpr int kLookupCategories = 20;
constexpr int kLookupRowsPerCategory = 500;
constexpr int kSaveRows = 1000;
constexpr int kLoadLevels = 40;
constexpr int kLoadRowsPerLevel = 1250;

// Aborts on the first SQL error, so no benchmark goes on to measure a half-built database. The
// text is run as it stands, without escaping; callers build it from literals and counters.
void Exec(sqlite3* db, const std::string& sql) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(db));
        std::abort();
    }
}

// The caller owns the statement and must finalize it, because sqlite3_close refuses to close a
// connection that still has open statements.
sqlite3_stmt* Prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        std::abort();
    }
    return statement;
}

// The 16 bytes of guid n.
std::vector<unsigned char> GuidBytes(int n) {
    std::vector<unsigned char> bytes(16, 0);
    // The low 24 bits of n go in lowest byte first, so numbers below 16,777,216 give distinct
    // guids: 100000 is 0x0186A0 and becomes a0 86 01.
    bytes[0] = static_cast<unsigned char>(n & 0xff);
    bytes[1] = static_cast<unsigned char>((n >> 8) & 0xff);
    bytes[2] = static_cast<unsigned char>((n >> 16) & 0xff);
    // A fixed last byte keeps guid 0 from being sixteen zero bytes.
    bytes[15] = 0x5a;
    return bytes;
}

// A temp data root with a static and a game database, made once per process
// and removed at its end:
// - "Cat00".."Cat19", 500 rows each on level "bench"; only the last two
//   instance tables have a "Guid" column;
// - "Save": 1,000 rows on "bench";
// - "Big": 50,000 rows over 40 levels of 1,250, listed in a static database
//   of its own.
struct Files {
    // Absolute path without a trailing slash; users add "/" and the file name themselves.
    std::string folder;

    Files() {
        // A local, writable string, because mkdtemp overwrites the six X characters in place with
        // the name it picked.
        std::string pattern = Platform::SystemFolders::TempFolder() + "/corvane-catbench-XXXXXX";
        folder = mkdtemp(pattern.data());
        MakeFiles();
    }
    ~Files() {
        // The error_code overload reports failure instead of throwing, and an exception must not
        // leave a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // The column order is a contract with Fill, whose INSERT has no column list and binds by
    // position. Without a guid the key moves to Name, so names must then be unique within a table.
    static std::string Columns(bool withGuid) {
        return withGuid ? " (\"_Level\" TEXT, \"Guid\" BLOB PRIMARY KEY ON CONFLICT REPLACE, \"_Layers\" TEXT,"
                          " \"Id\" TEXT, \"Name\" TEXT, \"W2DVisible\" INTEGER)"
                        : " (\"_Level\" TEXT, \"_Layers\" TEXT, \"Id\" TEXT, \"Name\" TEXT PRIMARY KEY, \"W2DVisible\" INTEGER)";
    }

    // Rows are dealt to the levels in turn: with 40 levels, rows 7, 47, 87 and so on land on
    // "level_7", which makes 1,250 of 50,000. With one level they all go to "bench". firstGuid is
    // used only when withGuid is set.
    static void Fill(sqlite3* db, const std::string& table, int rows, int firstGuid, int levels, bool withGuid) {
        sqlite3_stmt* insert = Prepare(db, "INSERT INTO " + table +
                                               (withGuid ? " VALUES (?,?,'','template',?,1)" : " VALUES (?,'','template',?,1)"));
        for (int r = 0; r < rows; r++) {
            const std::string level = levels == 1 ? "bench" : "level_" + std::to_string(r % levels);
            const std::string name = "object_" + std::to_string(r);
            // A running index, since the guid shifts what follows: the name is parameter 3 with a
            // guid and 2 without.
            int p = 1;
            sqlite3_bind_text(insert, p++, level.c_str(), -1, SQLITE_TRANSIENT);
            if (withGuid) {
                const std::vector<unsigned char> guid = GuidBytes(firstGuid + r);
                sqlite3_bind_blob(insert, p++, guid.data(), 16, SQLITE_TRANSIENT);
            }
            sqlite3_bind_text(insert, p++, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            // A stepped statement has to be reset before it takes new bindings for the next row.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
    }

    void MakeFiles() {
        sqlite3* db = nullptr;
        sqlite3_open_v2((folder + "/static.db4").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix");
        Exec(db, "CREATE TABLE _Categories (CategoryName TEXT, IsVirtualCategory INTEGER, IsSpecialCategory INTEGER,"
                 " CategoryTemplateTable TEXT, CategoryInstanceTable TEXT)");
        std::vector<std::string> names;
        for (int c = 0; c < kLookupCategories; c++) {
            char name[16];
            std::snprintf(name, sizeof(name), "Cat%02d", c);
            names.push_back(name);
        }
        // Appended last, so names[0] to names[19] stay the lookup categories that the loop over
        // the game tables indexes by c.
        names.push_back("Save");
        for (const std::string& name : names) {
            Exec(db, "INSERT INTO _Categories VALUES ('" + name + "', 0, 0, '', '_Instance_" + name + "')");
        }
        sqlite3_close(db);
        // The level load is measured with the large category alone.
        sqlite3_open_v2((folder + "/static_big.db4").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix");
        Exec(db, "CREATE TABLE _Categories (CategoryName TEXT, IsVirtualCategory INTEGER, IsSpecialCategory INTEGER,"
                 " CategoryTemplateTable TEXT, CategoryInstanceTable TEXT)");
        Exec(db, "INSERT INTO _Categories VALUES ('Big', 0, 0, '', '_Instance_Big')");
        sqlite3_close(db);

        sqlite3_open_v2((folder + "/game.db4").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix");
        // One transaction around 61,000 inserts; otherwise SQLite would commit each row on its
        // own.
        Exec(db, "BEGIN");
        for (int c = 0; c < kLookupCategories; c++) {
            const bool withGuid = c >= kLookupCategories - 2;
            const std::string table = "_Instance_" + names[c];
            Exec(db, "CREATE TABLE " + table + Columns(withGuid));
            // The guid numbers continue across categories: Cat18 holds 9000 to 9499 and Cat19 9500
            // to 9999. "Save" starts at 100000 and "Big" at 200000, so the ranges never overlap.
            Fill(db, table, kLookupRowsPerCategory, c * kLookupRowsPerCategory, 1, withGuid);
        }
        Exec(db, "CREATE TABLE _Instance_Save" + Columns(true));
        Fill(db, "_Instance_Save", kSaveRows, 100000, 1, true);
        Exec(db, "CREATE TABLE _Instance_Big" + Columns(true));
        Fill(db, "_Instance_Big", kLoadLevels * kLoadRowsPerLevel, 200000, kLoadLevels, true);
        Exec(db, "COMMIT");
        sqlite3_close(db);
    }
};

// Built on the first call, which comes from a Fixture constructor ahead of the benchmark loop, so
// filling the tables is not timed.
const Files& SharedFiles() {
    static const Files files;
    return files;
}

// One benchmark's thread servers over the shared files, and a category
// manager on a plain feature unit; the static database names the categories
// ("static.db4" the small ones, "static_big.db4" the large one alone).
struct Fixture {
    // Members are built in this order and destroyed in reverse: the home scope and the I/O server
    // exist before the database server and outlive it. Keep the order when adding a member.
    const std::string& folder = SharedFiles().folder;
    Bench::HomeScope home{folder};
    Ptr<IO::IoServer> ioServer = IO::IoServer::Create();
    Ptr<Db::DbServer> dbServer = Db::DbServer::Create();
    Ptr<FeatureUnit> unit = FeatureUnit::Create();
    Ptr<CategoryManager> manager = CategoryManager::Create();

    explicit Fixture(const char* staticDatabase) {
        dbServer->OpenStaticDatabase((folder + "/" + staticDatabase).c_str());
        dbServer->OpenGameDatabase((folder + "/game.db4").c_str());
        // Attached after both databases are open; the destructor detaches the manager before it
        // closes them.
        unit->AttachManager(manager);
    }
    ~Fixture() {
        unit->RemoveManager(manager);
        dbServer->CloseAll();
    }

    // The connection is borrowed from the database server and must not be closed here. Raw
    // statements thus run on the same open game database as the manager's. The cast is unchecked
    // and relies on the game database being a Sqlite3Database.
    sqlite3* Handle() const {
        return static_cast<Db::Sqlite3Database*>(dbServer->GetGameDatabase().Get())->GetHandle();
    }
    // The category must be listed in the static database the fixture opened: "Big" needs
    // "static_big.db4", the others "static.db4".
    const Ptr<Db::ValueTable>& Instances(const char* category) const {
        return manager->GetCategory(category).instanceDataset->GetValueTable();
    }
};

// Milliseconds per iteration of both sides, and their ratio.
void ReportAgainstRaw(benchmark::State& state, const char* counter, double sec, double rawSec) {
    // Both sums cover the same iterations: 0.5 s over 100 iterations reports 5 ms. The ratio needs
    // no division by n, and a value above 1 means the manager was slower than raw SQLite.
    const double n = static_cast<double>(state.iterations());
    state.counters[counter] = sec / n * 1e3;
    state.counters["raw_ms"] = rawSec / n * 1e3;
    state.counters["ratio"] = sec / rawSec;
}

// Goes through GuidBytes, so the result equals the blob Fill stored for the same n.
Util::Guid GuidOf(int n) {
    const std::vector<unsigned char> bytes = GuidBytes(n);
    return Util::Guid(bytes.data(), 16);
}

// The last row of the last category: the index lists the last two
// categories, so the lookup goes through two tables and the scan through all
// twenty (the other eighteen have the column in memory only).
void BM_FindInstanceByGuidIndexVsScan(benchmark::State& state) {
    Fixture f("static.db4");
    f.manager->LoadInstances("bench");
    for (int c = 0; c < kLookupCategories - 2; c++) {
        char name[16];
        std::snprintf(name, sizeof(name), "Cat%02d", c);
        const Ptr<Db::ValueTable>& values = f.Instances(name);
        if (!values->HasColumn(Attr::Guid)) {
            values->AddColumn(Attr::Guid, false);
            for (int r = 0; r < values->GetNumRows(); r++) {
                // Same numbering as Fill, so row 7 of Cat03 gets guid 1507 and no guid occurs
                // twice among the 10,000 rows.
                values->SetGuid(Attr::Guid, r, GuidOf(c * kLookupRowsPerCategory + r));
            }
        }
    }
    // 20 * 500 - 1 is 9999, the guid of the last row written to Cat19, so the scan has to come up
    // empty in nineteen tables first.
    const Attr::Attribute target(Attr::Guid, GuidOf(kLookupCategories * kLookupRowsPerCategory - 1));
    // Collected ahead of the loop, so the scan's time holds the table searches and not the way
    // from category to table.
    std::vector<Ptr<Db::ValueTable>> all;
    for (int c = 0; c < kLookupCategories; c++) {
        all.push_back(f.manager->GetCategoryByIndex(c).instanceDataset->GetValueTable());
    }
    constexpr int kLookups = 1000;
    double indexSec = 0;
    double scanSec = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kLookups; i++) {
            benchmark::DoNotOptimize(f.manager->FindInstancesByAttr(target, true, true));
        }
        const auto t1 = Clock::now();
        for (int i = 0; i < kLookups; i++) {
            for (const Ptr<Db::ValueTable>& values : all) {
                const Util::Array<int> rows = values->FindRowIndicesByAttr(target, true);
                if (!rows.IsEmpty()) {
                    benchmark::DoNotOptimize(rows);
                    // The guid is in one table only, so the search ends at the first table with a
                    // match.
                    break;
                }
            }
        }
        const auto t2 = Clock::now();
        indexSec += std::chrono::duration<double>(t1 - t0).count();
        scanSec += std::chrono::duration<double>(t2 - t1).count();
    }
    const double lookups = static_cast<double>(state.iterations()) * kLookups;
    state.counters["index_ns"] = indexSec / lookups * 1e9;
    state.counters["scan_ns"] = scanSec / lookups * 1e9;
    // Turned round from the ratio of the other benchmarks: above 1 means the index is faster.
    state.counters["scan_over_index"] = scanSec / indexSec;
}
BENCHMARK(BM_FindInstanceByGuidIndexVsScan)->Unit(benchmark::kMillisecond);

// Every non-key column of 1,000 rows written back: the manager's save
// against a prepared UPDATE per row in one transaction.
void BM_SaveInstancesVsRawUpdate(benchmark::State& state) {
    Fixture f("static.db4");
    f.manager->LoadInstances("bench");
    const Ptr<Db::ValueTable>& values = f.Instances("Save");
    sqlite3* db = f.Handle();
    double saveSec = 0;
    double rawSec = 0;
    int round = 0;
    for (auto _ : state) {
        round++;
        // A new name each round, so the save has changed values to write: round 1 sets
        // "renamed_1", and the raw update then stores "renamed_1_raw". The renaming happens before
        // the clock starts.
        const std::string name = "renamed_" + std::to_string(round);
        for (int r = 0; r < values->GetNumRows(); r++) {
            values->SetString(Attr::Name, r, Util::String(name.c_str()));
        }
        const auto t0 = Clock::now();
        f.manager->SaveInstances();
        const auto t1 = Clock::now();
        // Other values than the save's: SQLite skips writing a cell that is unchanged.
        const std::string rawName = name + "_raw";
        // The raw time includes the transaction, the prepare and the commit as well as the row
        // updates.
        Exec(db, "BEGIN");
        sqlite3_stmt* update = Prepare(db, "UPDATE _Instance_Save SET \"_Level\"=?,\"_Layers\"=?,\"Id\"=?,\"Name\"=?,"
                                           "\"W2DVisible\"=? WHERE \"Guid\"=?");
        for (int r = 0; r < values->GetNumRows(); r++) {
            const unsigned char* guid = nullptr;
            values->GetGuid(Attr::Guid, r).AsBinary(guid);
            // SQLITE_STATIC makes SQLite read the text in place without a copy; the literals and
            // rawName outlive the statement.
            sqlite3_bind_text(update, 1, "bench", -1, SQLITE_STATIC);
            sqlite3_bind_text(update, 2, "", -1, SQLITE_STATIC);
            sqlite3_bind_text(update, 3, "template", -1, SQLITE_STATIC);
            sqlite3_bind_text(update, 4, rawName.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_int(update, 5, 1);
            sqlite3_bind_blob(update, 6, guid, 16, SQLITE_STATIC);
            sqlite3_step(update);
            sqlite3_reset(update);
        }
        sqlite3_finalize(update);
        Exec(db, "COMMIT");
        const auto t2 = Clock::now();
        saveSec += std::chrono::duration<double>(t1 - t0).count();
        rawSec += std::chrono::duration<double>(t2 - t1).count();
    }
    ReportAgainstRaw(state, "save_ms", saveSec, rawSec);
}
BENCHMARK(BM_SaveInstancesVsRawUpdate)->Unit(benchmark::kMillisecond);

// One level of 1,250 rows out of 50,000: the manager's level load against a prepared SELECT of the same
// columns with the same filter, every cell read.
void BM_LoadInstancesVsRawSelect(benchmark::State& state) {
    Fixture f("static_big.db4");
    sqlite3* db = f.Handle();
    double loadSec = 0;
    double rawSec = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        f.manager->LoadInstances("level_7");
        const auto t1 = Clock::now();
        sqlite3_stmt* select = Prepare(db, "SELECT \"_Level\",\"Guid\",\"_Layers\",\"Id\",\"Name\",\"W2DVisible\""
                                           " FROM \"_Instance_Big\" WHERE \"_Level\"==?");
        sqlite3_bind_text(select, 1, "level_7", -1, SQLITE_STATIC);
        int rows = 0;
        size_t bytes = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            rows++;
            // Columns 0 to 4 are fetched as bytes and column 5 as an integer. Stepping alone would
            // leave the cells unread and make the raw side look cheaper than a real load.
            for (int c = 0; c < 5; c++) {
                benchmark::DoNotOptimize(sqlite3_column_blob(select, c));
                bytes += static_cast<size_t>(sqlite3_column_bytes(select, c));
            }
            benchmark::DoNotOptimize(sqlite3_column_int(select, 5));
        }
        sqlite3_finalize(select);
        const auto t2 = Clock::now();
        // Checks both sides against 50,000 / 40 = 1,250 rows. As the same level is loaded in every
        // iteration, this also demands that a load replaces the earlier rows and does not add to
        // them.
        if (rows != kLoadRowsPerLevel || f.Instances("Big")->GetNumRows() != kLoadRowsPerLevel) {
            state.SkipWithError("wrong row count");
            // SkipWithError does not leave the loop by itself, hence the break.
            break;
        }
        benchmark::DoNotOptimize(bytes);
        loadSec += std::chrono::duration<double>(t1 - t0).count();
        rawSec += std::chrono::duration<double>(t2 - t1).count();
    }
    ReportAgainstRaw(state, "load_ms", loadSec, rawSec);
}
BENCHMARK(BM_LoadInstancesVsRawSelect)->Unit(benchmark::kMillisecond);

} // namespace
