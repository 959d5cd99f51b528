// The database work of one level switch in a world shaped like the demo's
// (22 categories of 11 columns, a few rows of each on every level): the save
// of the level left (one changed row per category, the globals and the
// inventory replaced as their managers write them), the next level's row and
// its instance datasets. Against the plain baseline in the same run: the same
// statements on a copy of the world through SQLite directly, each prepared
// once. Both commit to the device, whose syncs swing the wall time: the ratio
// is of the main thread's CPU time (cpu_ratio), the wall times beside it.
// compiles_per_switch counts the statements the switch compiled.
#include "attr/Attribute.h"
#include "db/Column.h"
#include "db/DbServer.h"
#include "db/Reader.h"
#include "db/Sqlite3Database.h"
#include "db/ValueTable.h"
#include "db/Writer.h"
#include "foundation/core/Ptr.h"
#include "foundation/util/Guid.h"
#include "game/CategoryManager.h"
#include "game/FeatureUnit.h"
#include "game/GameAttributes.h"
#include "io/IoServer.h"
#include "platform/SystemFolders.h"
#include "support/HomeScope.h"
#include "support/ThreadCpuClock.h"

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

using SwitchClock = std::chrono::steady_clock;

// Together these give 22 tables of 8 times 5 rows, 880 instance rows in all, of which a switch
// loads 110.
constexpr int kSwitchCategories = 22;
constexpr int kSwitchLevels = 8;
constexpr int kSwitchRowsPerLevel = 5;
constexpr int kInventoryRows = 3;

// The columns the baseline selects, the same set and order as in the instance tables MakeWorld
// creates.
const char* const kInstanceColumns[] = {"_Level",     "Guid",        "_Layers",     "Id",
                                        "Name",       "Transform",   "NormalSize",  "W2DGraphics",
                                        "W2DVisible", "W2DEnabled",  "W2DInputSize"};

void SwitchExec(sqlite3* db, const std::string& sql) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(db));
        std::abort();
    }
}

// The caller owns the statement and has to finalize it before the connection is closed. SQL that
// does not compile aborts the run.
sqlite3_stmt* SwitchPrepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(db));
        std::abort();
    }
    return statement;
}

// Pads to two digits, Cat00 to Cat21. The row check at the end of the benchmark looks up Cat00 by
// that spelling.
std::string SwitchCategory(int c) {
    char name[16];
    std::snprintf(name, sizeof(name), "Cat%02d", c);
    return name;
}

std::string SwitchLevel(int l) {
    return "level_" + std::to_string(l);
}

// Only the low 16 bits of n are stored, low byte first: 21039 is 0x522F and gives the bytes 2F 52.
// The inventory's 90000 wraps to 24464, still above the highest instance number, 21039.
Util::Guid SwitchGuid(int n) {
    unsigned char bytes[16] = {};
    bytes[0] = static_cast<unsigned char>(n & 0xff);
    bytes[1] = static_cast<unsigned char>((n >> 8) & 0xff);
    // Keeps the Guid for n = 0 from being all zeros.
    bytes[15] = 0x7c;
    return Util::Guid(bytes, 16);
}

// A temp data root with the static database (the categories) and the world,
// twice: one for the game's side, one for the baseline's. The globals and the
// inventory are laid out as their writers make them.
struct SwitchFiles {
    std::string folder;

    SwitchFiles() {
        std::string pattern = Platform::SystemFolders::TempFolder() + "/corvane-switchbench-XXXXXX";
        folder = mkdtemp(pattern.data());
        MakeStatic();
        MakeWorld(folder + "/world.db4");
        // The copy is made after MakeWorld has committed and closed the file, so both sides start
        // from identical contents.
        std::filesystem::copy_file(folder + "/world.db4", folder + "/plain.db4");
    }
    ~SwitchFiles() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Only the game's side opens this file; the baseline has the table names built in.
    void MakeStatic() const {
        sqlite3* db = nullptr;
        sqlite3_open_v2((folder + "/static.db4").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix");
        SwitchExec(db, "CREATE TABLE _Categories (CategoryName TEXT, IsVirtualCategory INTEGER, "
                       "IsSpecialCategory INTEGER, CategoryTemplateTable TEXT, CategoryInstanceTable TEXT)");
        for (int c = 0; c < kSwitchCategories; c++) {
            const std::string name = SwitchCategory(c);
            SwitchExec(db, "INSERT INTO _Categories VALUES ('" + name + "', 0, 0, '', '_Instance_" + name + "')");
        }
        sqlite3_close(db);
    }

    // Fills the levels and the instance tables in one transaction and leaves the globals and
    // inventory empty for the first switch to write.
    static void MakeWorld(const std::string& path) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix");
        SwitchExec(db, "BEGIN");
        SwitchExec(db, "CREATE TABLE \"_Instance_Levels\" ( \"Id\" TEXT PRIMARY KEY ON CONFLICT REPLACE,"
                       "\"_Layers\" TEXT)");
        for (int l = 0; l < kSwitchLevels; l++) {
            SwitchExec(db, "INSERT INTO _Instance_Levels VALUES ('" + SwitchLevel(l) + "', '')");
        }
        SwitchExec(db, "CREATE TABLE \"_Globals\" ( \"Id\" TEXT,\"Name\" TEXT,\"_Layers\" TEXT)");
        SwitchExec(db, "CREATE TABLE \"_Inventory\" ( \"Guid\" BLOB PRIMARY KEY ON CONFLICT REPLACE,\"Name\" TEXT,"
                       "\"Id\" TEXT)");
        for (int c = 0; c < kSwitchCategories; c++) {
            const std::string table = "_Instance_" + SwitchCategory(c);
            // The primary key gives the Guid an index, which the baseline's update uses. There is
            // none on _Level, so selecting a level scans the 40 rows of the table to return 5.
            SwitchExec(db, "CREATE TABLE \"" + table + "\" ( \"_Level\" TEXT,\"Guid\" BLOB PRIMARY KEY ON CONFLICT "
                           "REPLACE,\"_Layers\" TEXT,\"Id\" TEXT,\"Name\" TEXT,\"Transform\" BLOB,\"NormalSize\" "
                           "BLOB,\"W2DGraphics\" TEXT,\"W2DVisible\" INTEGER,\"W2DEnabled\" INTEGER,"
                           "\"W2DInputSize\" BLOB)");
            // A table name cannot be a bound parameter, so each category needs its own insert. The
            // literals take no parameter number: 3 is the Id, 4 the Name and 5 the W2DGraphics.
            sqlite3_stmt* insert = SwitchPrepare(db, "INSERT INTO \"" + table + "\" VALUES (?,?,'',?,?,"
                                                     "zeroblob(64),zeroblob(16),?,1,1,zeroblob(16))");
            for (int r = 0; r < kSwitchLevels * kSwitchRowsPerLevel; r++) {
                // Rows are dealt out to the levels in turn, so level 3 gets rows 3, 11, 19, 27 and
                // 35. The first row of a level has the level's own number, which
                // SwitchPlain::Switch uses to find it.
                const std::string level = SwitchLevel(r % kSwitchLevels);
                const std::string name = table + "_" + std::to_string(r);
                // Unique across categories, as r stays below 1000. The baseline computes its Guids
                // with the same formula, so the two must change together.
                const Util::Guid guid = SwitchGuid(c * 1000 + r);
                const unsigned char* bytes = nullptr;
                guid.AsBinary(bytes);
                // SQLITE_TRANSIENT makes SQLite copy the bytes, needed for strings that end with
                // this pass. The literals outlive the statement and can be bound as static.
                sqlite3_bind_text(insert, 1, level.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_blob(insert, 2, bytes, 16, SQLITE_TRANSIENT);
                sqlite3_bind_text(insert, 3, "template", -1, SQLITE_STATIC);
                sqlite3_bind_text(insert, 4, name.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(insert, 5, "textures/levels/picture.jpg", -1, SQLITE_STATIC);
                sqlite3_step(insert);
                // A statement has to be reset before it can be bound and stepped again.
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
        }
        SwitchExec(db, "COMMIT");
        sqlite3_close(db);
    }
};

// Made on the first call and deleted at process exit. When the library runs the benchmark function
// again, both databases still hold what earlier runs wrote.
const SwitchFiles& SharedSwitchFiles() {
    static const SwitchFiles files;
    return files;
}

// The game's side: the servers of the thread and a category manager on the
// world, as the base game unit keeps them during play.
struct SwitchGame {
    // The order of the members matters: the folder is known before the home scope uses it, and the
    // scope is in place before the servers are created.
    const std::string& folder = SharedSwitchFiles().folder;
    Bench::HomeScope home{folder};
    Ptr<IO::IoServer> ioServer = IO::IoServer::Create();
    Ptr<Db::DbServer> dbServer = Db::DbServer::Create();
    Ptr<FeatureUnit> unit = FeatureUnit::Create();
    Ptr<CategoryManager> manager = CategoryManager::Create();

    SwitchGame() {
        dbServer->OpenStaticDatabase((folder + "/static.db4").c_str());
        dbServer->OpenGameDatabase((folder + "/world.db4").c_str());
        // Attached with both databases open and removed in the destructor before they are closed.
        unit->AttachManager(manager);
    }
    ~SwitchGame() {
        unit->RemoveManager(manager);
        dbServer->CloseAll();
    }

    // The cast is unchecked and relies on the game database being an SQLite one. It is needed to
    // reach the compile counter.
    Db::Sqlite3Database& World() const {
        return *static_cast<Db::Sqlite3Database*>(dbServer->GetGameDatabase().Get());
    }

    // Leaves the level (a changed row in every category, saved; the globals
    // and the inventory written anew) and loads the next one.
    void Switch(const std::string& next) {
        // Needs a level already loaded, because row 0 of every category is written. The warm-up
        // loads level 0 for this, and later the previous switch has done it.
        for (int c = 0; c < kSwitchCategories; c++) {
            const Ptr<Db::ValueTable>& values =
                manager->GetCategory(SwitchCategory(c).c_str()).instanceDataset->GetValueTable();
            values->SetString(Attr::Name, 0, next.c_str());
        }
        // Saving comes before LoadInstances at the end, while the datasets still hold the rows of
        // the level being left.
        manager->SaveInstances();
        Ptr<Db::Writer> globals = Db::Writer::Create();
        globals->SetDatabase(dbServer->GetGameDatabase());
        globals->SetTableName("_Globals");
        // Replaces the old contents instead of adding to them; the baseline does the same with a
        // DELETE before its inserts.
        globals->SetReplaceTable(true);
        globals->AddColumn(Db::Column(Attr::Id, Db::Column::Default));
        globals->AddColumn(Db::Column(Attr::Name, Db::Column::Default));
        // The column is declared but the row sets no value for it; the baseline binds an empty
        // text there. The inventory's Id is handled the same way.
        globals->AddColumn(Db::Column(Attr::Layers, Db::Column::Default));
        globals->Open();
        globals->BeginRow();
        globals->SetString(Attr::Id, "current");
        globals->SetString(Attr::Name, next.c_str());
        globals->EndRow();
        globals->Close();
        Ptr<Db::Writer> inventory = Db::Writer::Create();
        inventory->SetDatabase(dbServer->GetGameDatabase());
        inventory->SetTableName("_Inventory");
        inventory->SetReplaceTable(true);
        inventory->AddColumn(Db::Column(Attr::Guid, Db::Column::Primary));
        inventory->AddColumn(Db::Column(Attr::Name, Db::Column::Default));
        inventory->AddColumn(Db::Column(Attr::Id, Db::Column::Default));
        inventory->Open();
        for (int i = 0; i < kInventoryRows; i++) {
            inventory->BeginRow();
            // The same three Guids on every switch, and the same ones as in the baseline.
            inventory->SetGuid(Attr::Guid, SwitchGuid(90000 + i));
            inventory->SetString(Attr::Name, next.c_str());
            inventory->EndRow();
        }
        inventory->Close();

        Ptr<Db::Reader> level = Db::Reader::Create();
        level->SetDatabase(dbServer->GetGameDatabase());
        level->SetTableName("_Instance_Levels");
        // Matches the one row of the level, as Id is that table's primary key.
        level->AddFilterAttr(Attr::Attribute(Attr::Id, next.c_str()));
        level->Open();
        benchmark::DoNotOptimize(level->GetNumRows());
        level->Close();
        // Comes last, and leaves the datasets filled for the next switch to edit.
        manager->LoadInstances(next.c_str());
    }
};

// The baseline: the same statements on the copy through SQLite directly,
// each prepared once, every cell of the level's rows read.
struct SwitchPlain {
    sqlite3* db = nullptr;
    // Updates and selects hold one statement per category, indexed by category number.
    std::vector<sqlite3_stmt*> updates;
    std::vector<sqlite3_stmt*> selects;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* clearGlobals = nullptr;
    sqlite3_stmt* insertGlobal = nullptr;
    sqlite3_stmt* clearInventory = nullptr;
    sqlite3_stmt* insertItem = nullptr;
    sqlite3_stmt* levelRow = nullptr;

    SwitchPlain() {
        // Opened without the create flag, so a missing copy is not silently replaced by an empty
        // database. Asking for the shared files builds them if nothing has yet.
        sqlite3_open_v2((SharedSwitchFiles().folder + "/plain.db4").c_str(), &db, SQLITE_OPEN_READWRITE, "unix");
        // Makes SQLite sync at each commit, so the baseline pays for its commits on the device
        // too. The setting belongs to the connection and has to be made again for each new one.
        SwitchExec(db, "PRAGMA synchronous=FULL");
        for (int c = 0; c < kSwitchCategories; c++) {
            const std::string table = "\"_Instance_" + SwitchCategory(c) + "\"";
            updates.push_back(SwitchPrepare(db, "UPDATE " + table + " SET \"Name\"=? WHERE \"Guid\"=?"));
            std::string columns;
            for (const char* column : kInstanceColumns) {
                // The first column gets only the quote and the later ones a comma before it,
                // giving "_Level","Guid" and so on.
                columns += (columns.empty() ? "\"" : ",\"") + std::string(column) + "\"";
            }
            selects.push_back(SwitchPrepare(db, "SELECT " + columns + " FROM " + table + " WHERE \"_Level\"==?"));
        }
        // Even BEGIN and COMMIT are prepared here, so a baseline switch compiles nothing itself.
        begin = SwitchPrepare(db, "BEGIN");
        commit = SwitchPrepare(db, "COMMIT");
        clearGlobals = SwitchPrepare(db, "DELETE FROM \"_Globals\"");
        insertGlobal = SwitchPrepare(db, "INSERT INTO \"_Globals\" (\"Id\",\"Name\",\"_Layers\") VALUES (?,?,?)");
        clearInventory = SwitchPrepare(db, "DELETE FROM \"_Inventory\"");
        insertItem = SwitchPrepare(db, "INSERT INTO \"_Inventory\" (\"Guid\",\"Name\",\"Id\") VALUES (?,?,?)");
        levelRow = SwitchPrepare(db, "SELECT \"Id\",\"_Layers\" FROM \"_Instance_Levels\" WHERE \"Id\"==?");
    }
    // The statements go first: sqlite3_close refuses to close a connection that still has
    // unfinalized ones.
    ~SwitchPlain() {
        for (sqlite3_stmt* statement : updates) {
            sqlite3_finalize(statement);
        }
        for (sqlite3_stmt* statement : selects) {
            sqlite3_finalize(statement);
        }
        for (sqlite3_stmt* statement :
             {begin, commit, clearGlobals, insertGlobal, clearInventory, insertItem, levelRow}) {
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
    }
    // Steps past any rows without reading them, then resets, so the statement can be bound again
    // and holds no read open on the table.
    static void Run(sqlite3_stmt* statement) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
        }
        sqlite3_reset(statement);
    }

    // Takes the number of the level left, since the baseline keeps no rows in memory and finds the
    // changed one by Guid. Leaving level 2, category 3 updates Guid number 3002, the first row of
    // that level in Cat03.
    void Switch(const std::string& next, int from) {
        Run(begin);
        for (int c = 0; c < kSwitchCategories; c++) {
            const Util::Guid guid = SwitchGuid(c * 1000 + from);
            const unsigned char* bytes = nullptr;
            guid.AsBinary(bytes);
            sqlite3_bind_text(updates[c], 1, next.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_blob(updates[c], 2, bytes, 16, SQLITE_TRANSIENT);
            Run(updates[c]);
        }
        Run(commit);
        // The globals and the inventory each get a transaction of their own, so one switch commits
        // three times.
        Run(begin);
        Run(clearGlobals);
        sqlite3_bind_text(insertGlobal, 1, "current", -1, SQLITE_STATIC);
        sqlite3_bind_text(insertGlobal, 2, next.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insertGlobal, 3, "", -1, SQLITE_STATIC);
        Run(insertGlobal);
        Run(commit);
        Run(begin);
        Run(clearInventory);
        for (int i = 0; i < kInventoryRows; i++) {
            const Util::Guid guid = SwitchGuid(90000 + i);
            const unsigned char* bytes = nullptr;
            guid.AsBinary(bytes);
            sqlite3_bind_blob(insertItem, 1, bytes, 16, SQLITE_TRANSIENT);
            sqlite3_bind_text(insertItem, 2, next.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insertItem, 3, "", -1, SQLITE_STATIC);
            Run(insertItem);
        }
        Run(commit);
        sqlite3_bind_text(levelRow, 1, next.c_str(), -1, SQLITE_TRANSIENT);
        Run(levelRow);
        size_t bytes = 0;
        for (sqlite3_stmt* select : selects) {
            sqlite3_bind_text(select, 1, next.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(select) == SQLITE_ROW) {
                for (int column = 0; column < sqlite3_column_count(select); column++) {
                    // The blob is fetched before its size because fetching may convert the cell,
                    // here the two integer columns, and the size is that of the converted value.
                    benchmark::DoNotOptimize(sqlite3_column_blob(select, column));
                    bytes += static_cast<size_t>(sqlite3_column_bytes(select, column));
                }
            }
            sqlite3_reset(select);
        }
        // Together with the call on each cell, this keeps the compiler from dropping the reads as
        // unused.
        benchmark::DoNotOptimize(bytes);
    }
};

void BM_LevelSwitchStatementsVsPlain(benchmark::State& state) {
    SwitchGame game;
    SwitchPlain plain;
    // The first rounds compile what a switch needs and bring the tables to
    // the layout the game writes.
    int level = 0;
    // Eight rounds step from level 0 through 7 and back to 0, so every level has been left and
    // loaded once before anything is timed.
    for (int warm = 0; warm < kSwitchLevels; warm++) {
        const int next = (level + 1) % kSwitchLevels;
        if (warm == 0) {
            // The game's side edits rows in memory and needs level 0 loaded before its first
            // switch. The baseline addresses its rows by Guid and needs no such load.
            game.manager->LoadInstances(SwitchLevel(level).c_str());
        }
        game.Switch(SwitchLevel(next));
        // Both sides make the same move, and level advances only afterwards, as the baseline needs
        // the old number.
        plain.Switch(SwitchLevel(next), level);
        level = next;
    }
    double gameSec = 0;
    double plainSec = 0;
    double gameCpuSec = 0;
    double plainCpuSec = 0;
    // Read after the warm-up, so the statements compiled there do not count.
    const int64_t compilesBefore = game.World().GetNumCompiles();
    for (auto _ : state) {
        const int next = (level + 1) % kSwitchLevels;
        // Built before the first clock reading, so making the name is charged to neither side.
        const std::string name = SwitchLevel(next);
        const SwitchClock::time_point t0 = SwitchClock::now();
        const Bench::ThreadCpuClock::time_point c0 = Bench::ThreadCpuClock::now();
        game.Switch(name);
        // This pair of readings ends the game's span and starts the baseline's, so nothing runs
        // untimed between the two.
        const SwitchClock::time_point t1 = SwitchClock::now();
        const Bench::ThreadCpuClock::time_point c1 = Bench::ThreadCpuClock::now();
        plain.Switch(name, level);
        const SwitchClock::time_point t2 = SwitchClock::now();
        const Bench::ThreadCpuClock::time_point c2 = Bench::ThreadCpuClock::now();
        gameSec += std::chrono::duration<double>(t1 - t0).count();
        plainSec += std::chrono::duration<double>(t2 - t1).count();
        gameCpuSec += std::chrono::duration<double>(c1 - c0).count();
        plainCpuSec += std::chrono::duration<double>(c2 - c1).count();
        level = next;
    }
    const double n = static_cast<double>(state.iterations());
    // Switches change names but never add or remove instance rows, so the level loaded last must
    // still show 5. Any other count means the loads did not do their work, and the run is reported
    // as an error instead of giving counters.
    if (game.manager->GetCategory("Cat00").instanceDataset->GetValueTable()->GetNumRows() != kSwitchRowsPerLevel) {
        state.SkipWithError("the level's rows did not load");
        return;
    }
    state.counters["switch_ms"] = gameSec / n * 1e3;
    state.counters["plain_ms"] = plainSec / n * 1e3;
    state.counters["switch_cpu_ms"] = gameCpuSec / n * 1e3;
    state.counters["plain_cpu_ms"] = plainCpuSec / n * 1e3;
    // Above 1 the game's side uses more CPU time than plain SQLite: 0.6 s against 0.4 s gives 1.5.
    state.counters["cpu_ratio"] = gameCpuSec / plainCpuSec;
    // 0 means every statement was reused; 66 compiles over 3 iterations would show as 22.
    state.counters["compiles_per_switch"] = static_cast<double>(game.World().GetNumCompiles() - compilesBefore) / n;
}
// Without a fixed iteration count the library may call the function several times while it looks
// for one, and each call builds both sides and warms up again.
BENCHMARK(BM_LevelSwitchStatementsVsPlain)->Unit(benchmark::kMillisecond);

} // namespace
