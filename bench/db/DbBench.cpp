/*
 * Measures reading 100,000 rows through a command and value table against plain SQLite calls on
 * the same connection, and opening and closing a file of many small tables. A shared fixture
 * writes both files once with SQLite itself, outside the timed loops, and holds the IO server and
 * the factory that the database objects are made with. The factory decides what kind of table an
 * open creates, so the last benchmark swaps it for the stock one and then puts the fixture's back.
 * Any failure to build, open or query a file that is checked here aborts the program instead of
 * yielding a time.
 */
#include "attr/AttributeDefinition.h"
#include "db/Command.h"
#include "db/Sqlite3Database.h"
#include "db/Sqlite3Factory.h"
#include "db/Table.h"
#include "db/ValueTable.h"
#include "foundation/core/Ptr.h"
#include "io/IoServer.h"
#include "platform/SystemFolders.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
using Attr::AccessMode;
using Attr::AttributeDefinition;

constexpr int kRows = 100000;
constexpr int kGameTables = 40;
// Makes 40 * 500 = 20,000 rows in the game file.
constexpr int kGameRowsPerTable = 500;
constexpr int kDeclaredAttributes = 60;

// Ten columns: four ints, three floats, three strings.
const AttributeDefinition BenchI0("BenchI0", Util::FourCC("BI00"), AccessMode::ReadWrite, 0);
// These names are the column names used in both files, so a renamed column needs its definition
// renamed as well. Being namespace-scope constants, they exist before a benchmark opens a file.
const AttributeDefinition BenchI1("BenchI1", Util::FourCC("BI01"), AccessMode::ReadWrite, 0);
const AttributeDefinition BenchI2("BenchI2", Util::FourCC("BI02"), AccessMode::ReadWrite, 0);
const AttributeDefinition BenchI3("BenchI3", Util::FourCC("BI03"), AccessMode::ReadWrite, 0);
const AttributeDefinition BenchF0("BenchF0", Util::FourCC("BF00"), AccessMode::ReadWrite, 0.0f);
const AttributeDefinition BenchF1("BenchF1", Util::FourCC("BF01"), AccessMode::ReadWrite, 0.0f);
const AttributeDefinition BenchF2("BenchF2", Util::FourCC("BF02"), AccessMode::ReadWrite, 0.0f);
const AttributeDefinition BenchS0("BenchS0", Util::FourCC("BS00"), AccessMode::ReadWrite, "");
const AttributeDefinition BenchS1("BenchS1", Util::FourCC("BS01"), AccessMode::ReadWrite, "");
const AttributeDefinition BenchS2("BenchS2", Util::FourCC("BS02"), AccessMode::ReadWrite, "");

// Table objects that only keep their names: the open measured here is the
// database's own work (settings, table list, declared attributes).
class NamedOnlyFactory : public Db::Sqlite3Factory {
public:
    // Returns the base class object in place of the SQLite table that the stock factory makes.
    Ptr<Db::Table> CreateTable() override { return Db::Table::Create(); }
};

void Exec(sqlite3* db, const std::string& sql) {
    // No error text is asked for; a failed statement stops the program, so no benchmark runs on a
    // half-built file.
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::abort();
    }
}

// A temp data root holding the two files, the thread's IO server and factory.
struct Fixture {
    std::string folder;
    std::string rowsPath;
    std::string gamePath;
    Ptr<IO::IoServer> server;
    Ptr<NamedOnlyFactory> factory;

    Fixture() {
        folder = BenchSupport::MakeTempFolder("corvane-dbbench");
        rowsPath = folder + "/rows.db4";
        gamePath = folder + "/game.db4";
        // Replaces the data root for the whole process, and does so before the server and factory
        // are made so that neither starts out with the old one.
        setenv(Platform::SystemFolders::kHomeOverride, folder.c_str(), 1);
        server = IO::IoServer::Create();
        factory = new NamedOnlyFactory();
        MakeRowsFile();
        MakeGameFile();
    }
    ~Fixture() {
        // Released in the reverse order of creation. Both files are unlinked before rmdir, which
        // only removes an empty folder.
        factory = nullptr;
        server = nullptr;
        unlink(rowsPath.c_str());
        unlink(gamePath.c_str());
        rmdir(folder.c_str());
    }

    void MakeRowsFile() {
        sqlite3* db = nullptr;
        // Names SQLite's standard Unix file layer, so the file is written through it whichever
        // layer is the default.
        sqlite3_open_v2(rowsPath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix");
        Exec(db, "CREATE TABLE Rows (BenchI0 INTEGER PRIMARY KEY, BenchI1 INTEGER, BenchI2 INTEGER, BenchI3 INTEGER,"
                 " BenchF0 REAL, BenchF1 REAL, BenchF2 REAL, BenchS0 TEXT, BenchS1 TEXT, BenchS2 TEXT)");
        // One transaction for all the rows; otherwise each insert would commit on its own and the
        // set-up would take far longer.
        Exec(db, "BEGIN");
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Rows VALUES (?,?,?,?,?,?,?,?,?,?)", -1, &insert, nullptr);
        for (int i = 0; i < kRows; i++) {
            // Bind positions count from 1, while the column getters used for reading count from 0.
            // As the INTEGER PRIMARY KEY, this value is also the rowid, so rows are added in key
            // order.
            sqlite3_bind_int(insert, 1, i);
            sqlite3_bind_int(insert, 2, i * 3);
            sqlite3_bind_int(insert, 3, i % 17);
            sqlite3_bind_int(insert, 4, -i);
            sqlite3_bind_double(insert, 5, i * 0.5);
            sqlite3_bind_double(insert, 6, i * 0.25);
            // The + 1 keeps row 0 from dividing by zero.
            sqlite3_bind_double(insert, 7, 1.0 / (i + 1));
            // Mixes 40 repeating texts with one that is unique to its row: row 41 holds level_1
            // and object_name_41.
            const std::string a = "level_" + std::to_string(i % 40);
            const std::string b = "object_name_" + std::to_string(i);
            // SQLite must copy this text and the next, as both strings are gone at the end of the
            // loop body. The literal after them lives as long as the program, so SQLITE_STATIC
            // saves the copy.
            sqlite3_bind_text(insert, 8, a.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 9, b.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 10, "textures:objects/generic.dds", -1, SQLITE_STATIC);
            sqlite3_step(insert);
            // A statement that has been stepped must be reset before new values can be bound to
            // it.
            sqlite3_reset(insert);
        }
        // Finalized before the close, because sqlite3_close refuses a connection that still has
        // open statements.
        sqlite3_finalize(insert);
        Exec(db, "COMMIT");
        sqlite3_close(db);
    }

    void MakeGameFile() {
        sqlite3* db = nullptr;
        sqlite3_open_v2(gamePath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix");
        Exec(db, "BEGIN");
        Exec(db, "CREATE TABLE _Attributes (AttrName TEXT, AttrType TEXT, AttrReadWrite INTEGER, AttrDynamic INTEGER)");
        const char* types[] = {"int", "float", "bool", "string", "vector4"};
        for (int i = 0; i < kDeclaredAttributes; i++) {
            // The types repeat every five names, twelve of each: BenchDeclared7 has 7 % 5 = 2 and
            // is a bool.
            Exec(db, "INSERT INTO _Attributes VALUES ('BenchDeclared" + std::to_string(i) + "', '" + types[i % 5] +
                         "', 1, 1)");
        }
        for (int t = 0; t < kGameTables; t++) {
            const std::string name = "_Instance_Table" + std::to_string(t);
            // Only the key has a declared type here; the other columns are given by name alone.
            Exec(db, "CREATE TABLE " + name + " (BenchI0 INTEGER PRIMARY KEY, BenchI1, BenchF0, BenchS0, BenchS1)");
            Exec(db, "CREATE INDEX " + name + "_BenchS0 ON " + name + " (BenchS0)");
            for (int r = 0; r < kGameRowsPerTable; r++) {
                Exec(db, "INSERT INTO " + name + " VALUES (" + std::to_string(r) + ", 1, 0.5, 'level', 'x')");
            }
        }
        Exec(db, "COMMIT");
        sqlite3_close(db);
    }

    Ptr<Db::Sqlite3Database> Open(const std::string& path) {
        Ptr<Db::Sqlite3Database> db = Db::Sqlite3Database::Create();
        db->SetURI(IO::URI(path.c_str()));
        db->SetAccessMode(Db::Database::ReadWriteExisting);
        // Like the path and access mode, this is set before Open, which is what reads the file's
        // tables.
        db->SetIgnoreUnknownColumns(true);
        if (!db->Open()) {
            std::abort();
        }
        return db;
    }
};

Fixture& Shared() {
    // Built by whichever benchmark asks first, and never deleted, so the server and factory stay
    // alive until the process ends.
    static Fixture* fixture = new Fixture();
    return *fixture;
}

// Where the command's time goes: stepping into the value table, the typed
// getters, and releasing the table.
struct Split {
    // These add up over all iterations; the benchmark divides them by the iteration count at the
    // end.
    double executeSec = 0;
    double gettersSec = 0;
    double releaseSec = 0;
};

// Every row through the command into a value table, then every cell through
// the table's typed getters.
int64_t ReadWithCommand(const Ptr<Db::Sqlite3Database>& db, Split& split) {
    // The clock starts before the table and command are created, so their creation counts as
    // execute time.
    const auto t0 = Clock::now();
    Ptr<Db::ValueTable> table = Db::DbFactory::Instance()->CreateValueTable();
    Ptr<Db::Command> command = Db::DbFactory::Instance()->CreateCommand();
    // The whole result is in the value table when this returns, so the getters below measure
    // memory access and not SQLite.
    if (!command->CompileAndExecute(db, "SELECT * FROM Rows", table.Get())) {
        std::abort();
    }
    const auto t1 = Clock::now();
    int64_t sum = 0;
    const int rows = table->GetNumRows();
    for (int r = 0; r < rows; r++) {
        sum += table->GetInt(0, r) + table->GetInt(1, r) + table->GetInt(2, r) + table->GetInt(3, r);
        // The floats are added first and then cut to a whole number, as in ReadRaw. Row 3 gives
        // 1.5 + 0.75 + 0.25 = 2.5, which adds 2.
        sum += static_cast<int64_t>(table->GetFloat(4, r) + table->GetFloat(5, r) + table->GetFloat(6, r));
        sum += table->GetString(7, r).Length() + table->GetString(8, r).Length() + table->GetString(9, r).Length();
    }
    const auto t2 = Clock::now();
    // Dropped by hand so that freeing the cells falls between t2 and t3; left to the end of the
    // function, it would be missing from the split.
    command = nullptr;
    table = nullptr;
    const auto t3 = Clock::now();
    split.executeSec += std::chrono::duration<double>(t1 - t0).count();
    split.gettersSec += std::chrono::duration<double>(t2 - t1).count();
    split.releaseSec += std::chrono::duration<double>(t3 - t2).count();
    return sum;
}

// The same rows with SQLite's own calls, the texts copied into engine strings.
int64_t ReadRaw(sqlite3* handle) {
    sqlite3_stmt* statement = nullptr;
    // Prepared on each call, to match the command, which also compiles its query each time.
    sqlite3_prepare_v2(handle, "SELECT * FROM Rows", -1, &statement, nullptr);
    int64_t sum = 0;
    // Declared outside the loop, so the same three strings are assigned again for each row.
    Util::String texts[3];
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int c = 0; c < 4; c++) {
            sum += sqlite3_column_int(statement, c);
        }
        float f = 0;
        for (int c = 4; c < 7; c++) {
            f += static_cast<float>(sqlite3_column_double(statement, c));
        }
        sum += static_cast<int64_t>(f);
        for (int c = 7; c < 10; c++) {
            // SQLite's pointer is only good until the next step, so the text is taken over before
            // moving on.
            texts[c - 7] = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            sum += texts[c - 7].Length();
        }
    }
    sqlite3_finalize(statement);
    return sum;
}

void BM_ReadRowsCommandVsRaw(benchmark::State& state) {
    Fixture& fixture = Shared();
    Ptr<Db::Sqlite3Database> db = fixture.Open(fixture.rowsPath);
    double commandSec = 0;
    double rawSec = 0;
    Split split;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(ReadWithCommand(db, split));
        const auto t1 = Clock::now();
        // Both reads run in each iteration on one connection, so a slow spell of the machine or a
        // filled page cache affects both sides.
        benchmark::DoNotOptimize(ReadRaw(db->GetHandle()));
        const auto t2 = Clock::now();
        commandSec += std::chrono::duration<double>(t1 - t0).count();
        rawSec += std::chrono::duration<double>(t2 - t1).count();
    }
    db->Close();
    const double n = static_cast<double>(state.iterations());
    state.counters["command_ms"] = commandSec / n * 1e3;
    state.counters["raw_ms"] = rawSec / n * 1e3;
    // Above 1 means the command is slower: 120 ms against 80 ms gives 1.5.
    state.counters["ratio"] = commandSec / rawSec;
    state.counters["execute_ms"] = split.executeSec / n * 1e3;
    state.counters["getters_ms"] = split.gettersSec / n * 1e3;
    state.counters["release_ms"] = split.releaseSec / n * 1e3;
    // Counts each row once, although an iteration reads it twice, so the library's items per
    // second covers both reads together.
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReadRowsCommandVsRaw)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A game-sized file: 40 tables with an index each, 60 declared attributes.
void BM_OpenGameDatabase(benchmark::State& state) {
    // Fetched before the loop, so building the files is never part of the measured open.
    Fixture& fixture = Shared();
    for (auto _ : state) {
        Ptr<Db::Sqlite3Database> db = fixture.Open(fixture.gamePath);
        benchmark::DoNotOptimize(db->GetNumTables());
        // Inside the loop, so the reported time is for an open and a close together.
        db->Close();
    }
}
BENCHMARK(BM_OpenGameDatabase)->Unit(benchmark::kMillisecond);

// The same with the SQLite tables, which read every stored layout.
void BM_OpenGameDatabaseWithLayouts(benchmark::State& state) {
    Fixture& fixture = Shared();
    // The fixture's factory is released before the other is made, and the reverse is done at the
    // end, so the two never exist side by side. Benchmarks that run later share the fixture and
    // need its own factory back.
    fixture.factory = nullptr;
    Ptr<Db::Sqlite3Factory> factory = Db::Sqlite3Factory::Create();
    for (auto _ : state) {
        Ptr<Db::Sqlite3Database> db = fixture.Open(fixture.gamePath);
        benchmark::DoNotOptimize(db->GetNumTables());
        db->Close();
    }
    factory = nullptr;
    fixture.factory = new NamedOnlyFactory();
}
BENCHMARK(BM_OpenGameDatabaseWithLayouts)->Unit(benchmark::kMillisecond);

} // namespace
