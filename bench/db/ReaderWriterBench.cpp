/*
 * Times the engine's database reader and writer against plain SQLite calls doing the same work on
 * one connection, and reports the results as benchmark counters. Each benchmark body enters
 * RunIsolated, builds a TempDatabase there, creates the schema through a short-lived connection,
 * and only then opens the engine database. The clocks sit inside the iteration loop around each
 * side, so deletes between the sides stay out of the counters, although the benchmark's own time
 * includes them. The attribute definitions, the CREATE statement and the raw statements describe
 * one set of columns and have to change together.
 */
#include "attr/Attribute.h"
#include "attr/AttributeDefinition.h"
#include "db/Column.h"
#include "db/Database.h"
#include "db/DbFactory.h"
#include "db/Reader.h"
#include "db/Sqlite3Database.h"
#include "db/Sqlite3Factory.h"
#include "db/Writer.h"
#include "foundation/core/Ptr.h"
#include "io/IoServer.h"
#include "platform/SystemFolders.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

// The reader against a raw prepared SELECT, and the writer against a raw
// prepared INSERT loop, on the same engine connection (same file layer and
// settings). Each benchmark runs on a thread of its own, whose IO server and
// SQLite factory are thread singletons that no other benchmark of this
// binary sees.

namespace {

using Clock = std::chrono::steady_clock;
using Attr::AccessMode;
using Attr::AttributeDefinition;

// BM_WriterPartialRowsUpsert repeats this number as a literal in its DELETE statement, so both
// have to change together.
constexpr int kRows = 50000;
constexpr int kLevels = 40;

// An instance table as the levels have them: key, level, name, a few numbers.
const AttributeDefinition RwId("RwId", Util::FourCC("RWID"), AccessMode::ReadWrite, 0);
const AttributeDefinition RwLevel("_Level", Util::FourCC("RWLV"), AccessMode::ReadWrite, "");
const AttributeDefinition RwName("RwName", Util::FourCC("RWNM"), AccessMode::ReadWrite, "");
const AttributeDefinition RwX("RwX", Util::FourCC("RWXX"), AccessMode::ReadWrite, 0.0f);
const AttributeDefinition RwY("RwY", Util::FourCC("RWYY"), AccessMode::ReadWrite, 0.0f);
const AttributeDefinition RwDepth("RwDepth", Util::FourCC("RWDP"), AccessMode::ReadWrite, 0);
const AttributeDefinition RwVisible("RwVisible", Util::FourCC("RWVI"), AccessMode::ReadWrite, false);
const AttributeDefinition RwModel("RwModel", Util::FourCC("RWMD"), AccessMode::ReadWrite, "");

// The REPLACE clause makes an insert with an existing RwId take the place of the old row instead
// of failing. FillInstances binds by position, so the column order here is part of its contract.
const char* const kCreateInstances =
    "CREATE TABLE Instances (RwId INTEGER PRIMARY KEY ON CONFLICT REPLACE, _Level TEXT, RwName TEXT, RwX REAL,"
    " RwY REAL, RwDepth INTEGER, RwVisible INTEGER, RwModel TEXT)";

// Wraps at kLevels, so any non-negative index names a stored level: 41 gives "level_1", the same
// as 1.
std::string LevelName(int i) {
    return "level_" + std::to_string(i % kLevels);
}

void Exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::abort();
    }
}

// Runs the body on a new thread with its own IO server and SQLite factory.
void RunIsolated(const std::function<void()>& body) {
    // The two singletons live as locals of the thread, so they exist before the body starts and
    // are released, factory first, after it has returned.
    std::thread thread([&body] {
        Ptr<IO::IoServer> ioServer = IO::IoServer::Create();
        Ptr<Db::Sqlite3Factory> factory = Db::Sqlite3Factory::Create();
        body();
    });
    // The body and whatever it captured are held by reference; joining before the return keeps
    // them alive for the thread.
    thread.join();
}

// A file in a temp folder, removed at the end; the database opened on it.
struct TempDatabase {
    std::string folder;
    std::string path;
    Ptr<Db::Database> db;

    explicit TempDatabase(const char* name) {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string and not a literal.
        std::string pattern = Platform::SystemFolders::TempFolder() + "/corvane-rwbench-XXXXXX";
        folder = mkdtemp(pattern.data());
        path = folder + "/" + name;
        // Goes through the factory singleton, so a TempDatabase has to be constructed inside a
        // RunIsolated body.
        db = Db::DbFactory::Instance()->CreateDatabase();
        db->SetURI(IO::URI(path.c_str()));
        db->SetAccessMode(Db::Database::ReadWriteCreate);
        db->SetIgnoreUnknownColumns(true);
        db->SetExclusiveMode(true);
    }
    // The order matters: the database is closed before its file goes, and rmdir only removes an
    // empty folder, so both files are unlinked first. A journal that does not exist just makes its
    // unlink fail, which is ignored.
    ~TempDatabase() {
        if (db->IsOpen()) {
            db->Close();
        }
        unlink(path.c_str());
        unlink((path + "-journal").c_str());
        rmdir(folder.c_str());
    }
    // Kept apart from the constructor so that a benchmark can create the tables through its own
    // connection, and close that, before the engine opens the file in exclusive mode.
    void Open() {
        if (!db->Open()) {
            std::abort();
        }
    }
    // The cast relies on the SQLite factory made by RunIsolated being the one that created db. The
    // benchmarks ask for the handle only after Open.
    sqlite3* Handle() const { return static_cast<Db::Sqlite3Database*>(db.Get())->GetHandle(); }
};

// Fills the instance table with kRows rows, kRows / kLevels per level, with
// the level column indexed, as the loaders query it.
void FillInstances(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix");
    Exec(db, kCreateInstances);
    Exec(db, "CREATE INDEX Instances__Level ON Instances (_Level)");
    // One transaction around the loop; without it SQLite would commit each of the 50,000 inserts
    // on its own.
    Exec(db, "BEGIN");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Instances VALUES (?,?,?,?,?,?,?,?)", -1, &insert, nullptr);
    for (int i = 0; i < kRows; i++) {
        const std::string level = LevelName(i);
        const std::string name = "object_" + std::to_string(i);
        sqlite3_bind_int(insert, 1, i);
        // SQLITE_TRANSIENT makes SQLite copy the text, because level and name die at the end of
        // each pass while the binding stays. The model text below is a literal that outlives the
        // statement, so SQLITE_STATIC is enough there.
        sqlite3_bind_text(insert, 2, level.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 4, i * 0.5);
        sqlite3_bind_double(insert, 5, i * 0.25);
        sqlite3_bind_int(insert, 6, i % 100);
        // Row 12345, for example, gets level_25, x 6172.5, y 3086.25, depth 45 and visible 1.
        sqlite3_bind_int(insert, 7, i % 2);
        sqlite3_bind_text(insert, 8, "wmdl:objects/generic.wmdl", -1, SQLITE_STATIC);
        sqlite3_step(insert);
        // A stepped statement refuses new bindings until it is reset.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

// Where the reader's time goes: the query into its value table, the typed
// getters, and the close that releases the table.
struct ReaderSplit {
    // The three fields are sums of seconds over all iterations; the benchmark divides them by the
    // iteration count. Creating and configuring the reader counts as part of the open.
    double openSec = 0;
    double gettersSec = 0;
    double closeSec = 0;
};

// One level through the reader, every cell through its typed getters.
int64_t LoadWithReader(const Ptr<Db::Database>& db, const Util::String& level, ReaderSplit& split) {
    // Returns a checksum over all cells, built the same way as in LoadRaw, so that the caller can
    // hand it to DoNotOptimize and the reads cannot be dropped.
    const auto t0 = Clock::now();
    Ptr<Db::Reader> reader = Db::Reader::Create();
    reader->SetDatabase(db);
    reader->SetTableName("Instances");
    reader->AddFilterAttr(Attr::Attribute(RwLevel, level));
    reader->Open();
    const auto t1 = Clock::now();
    int64_t sum = 0;
    for (int r = 0; r < reader->GetNumRows(); r++) {
        reader->SetToRow(r);
        sum += reader->GetInt(RwId) + reader->GetInt(RwDepth) + (reader->GetBool(RwVisible) ? 1 : 0);
        sum += static_cast<int64_t>(reader->GetFloat(RwX) + reader->GetFloat(RwY));
        sum += reader->GetString(RwLevel).Length() + reader->GetString(RwName).Length() +
               reader->GetString(RwModel).Length();
    }
    const auto t2 = Clock::now();
    reader->Close();
    // Drops this function's reference before the last clock reading, so that the release is
    // counted in closeSec.
    reader = nullptr;
    const auto t3 = Clock::now();
    split.openSec += std::chrono::duration<double>(t1 - t0).count();
    split.gettersSec += std::chrono::duration<double>(t2 - t1).count();
    split.closeSec += std::chrono::duration<double>(t3 - t2).count();
    return sum;
}

// The same level with one statement prepared once, the texts copied into
// engine strings as a loader would keep them.
int64_t LoadRaw(sqlite3_stmt* select, const Util::String& level) {
    sqlite3_bind_text(select, 1, level.AsCharPtr(), level.Length(), SQLITE_TRANSIENT);
    int64_t sum = 0;
    // Declared outside the loop, so the three strings are assigned again for each row instead of
    // being constructed each time.
    Util::String texts[3];
    while (sqlite3_step(select) == SQLITE_ROW) {
        // The column numbers are zero-based positions in kRawSelect: 0 is RwId, 5 is RwDepth, 6 is
        // RwVisible.
        sum += sqlite3_column_int(select, 0) + sqlite3_column_int(select, 5) + (sqlite3_column_int(select, 6) == 1);
        // Both values are narrowed to float before the addition, and the sum is then truncated:
        // 6172.5 + 3086.25 adds 9258.
        sum += static_cast<int64_t>(static_cast<float>(sqlite3_column_double(select, 3)) +
                                    static_cast<float>(sqlite3_column_double(select, 4)));
        const int textColumns[3] = {1, 2, 7};
        for (int t = 0; t < 3; t++) {
            // SQLite's text pointer is good only until the next step, so the text is taken over
            // within the row.
            texts[t] = reinterpret_cast<const char*>(sqlite3_column_text(select, textColumns[t]));
            sum += texts[t].Length();
        }
    }
    // Leaves the statement compiled and ready for the next level's binding.
    sqlite3_reset(select);
    return sum;
}

const char* const kRawSelect =
    "SELECT \"RwId\",\"_Level\",\"RwName\",\"RwX\",\"RwY\",\"RwDepth\",\"RwVisible\",\"RwModel\""
    " FROM \"Instances\" WHERE \"_Level\"==?";

void BM_ReaderLevelVsRawSelect(benchmark::State& state) {
    RunIsolated([&state] {
        TempDatabase file("instances.db4");
        FillInstances(file.path);
        file.Open();
        sqlite3_stmt* select = nullptr;
        // Compiled once outside the loop, so raw_us holds no compile time; prepare_us shows that
        // cost separately.
        sqlite3_prepare_v2(file.Handle(), kRawSelect, -1, &select, nullptr);
        double readerSec = 0;
        double rawSec = 0;
        double prepareSec = 0;
        ReaderSplit split;
        int level = 0;
        for (auto _ : state) {
            // The counter moves to another level on each iteration and starts over after 40, so no
            // single level is read repeatedly.
            const Util::String name(LevelName(level++).c_str());
            const auto t0 = Clock::now();
            benchmark::DoNotOptimize(LoadWithReader(file.db, name, split));
            const auto t1 = Clock::now();
            benchmark::DoNotOptimize(LoadRaw(select, name));
            const auto t2 = Clock::now();
            // What the reader's per-query compile costs on its own.
            sqlite3_stmt* fresh = nullptr;
            sqlite3_prepare(file.Handle(), kRawSelect, -1, &fresh, nullptr);
            sqlite3_finalize(fresh);
            const auto t3 = Clock::now();
            readerSec += std::chrono::duration<double>(t1 - t0).count();
            rawSec += std::chrono::duration<double>(t2 - t1).count();
            prepareSec += std::chrono::duration<double>(t3 - t2).count();
        }
        // Has to come before file is destroyed at the end of the body, since sqlite3_close refuses
        // a connection that still has statements.
        sqlite3_finalize(select);
        const double n = static_cast<double>(state.iterations());
        // Mean per iteration in microseconds: 0.5 s over 1000 iterations gives 500.
        state.counters["reader_us"] = readerSec / n * 1e6;
        state.counters["raw_us"] = rawSec / n * 1e6;
        state.counters["prepare_us"] = prepareSec / n * 1e6;
        // Above 1 means the reader took longer than the raw loop.
        state.counters["ratio"] = readerSec / rawSec;
        state.counters["rows"] = kRows / kLevels;
        state.counters["open_us"] = split.openSec / n * 1e6;
        state.counters["getters_us"] = split.gettersSec / n * 1e6;
        state.counters["close_us"] = split.closeSec / n * 1e6;
    });
}
// The time reported for the benchmark itself covers reader, raw loop and prepare together; only
// the counters tell them apart.
BENCHMARK(BM_ReaderLevelVsRawSelect)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

// Writes kRows rows with the keys keyBase to keyBase + kRows - 1. With allColumns false only the
// key, depth and visible columns are declared and set.
void WriteWithWriter(const Ptr<Db::Database>& db, int keyBase, bool allColumns) {
    Ptr<Db::Writer> writer = Db::Writer::Create();
    writer->SetDatabase(db);
    writer->SetTableName("Instances");
    writer->AddColumn(Db::Column(RwId, Db::Column::Primary));
    writer->AddColumn(Db::Column(RwDepth, Db::Column::Default));
    writer->AddColumn(Db::Column(RwVisible, Db::Column::Default));
    if (allColumns) {
        writer->AddColumn(Db::Column(RwLevel, Db::Column::Default));
        writer->AddColumn(Db::Column(RwName, Db::Column::Default));
        writer->AddColumn(Db::Column(RwX, Db::Column::Default));
        writer->AddColumn(Db::Column(RwY, Db::Column::Default));
        writer->AddColumn(Db::Column(RwModel, Db::Column::Default));
    }
    writer->Open();
    const Util::String model("wmdl:objects/generic.wmdl");
    for (int i = 0; i < kRows; i++) {
        writer->BeginRow();
        writer->SetInt(RwId, keyBase + i);
        writer->SetInt(RwDepth, i % 100);
        writer->SetBool(RwVisible, (i % 2) != 0);
        // Has to follow the same condition as the AddColumn calls above, so that values are set
        // just for declared columns.
        if (allColumns) {
            writer->SetString(RwLevel, Util::String(LevelName(i).c_str()));
            writer->SetString(RwName, Util::String(("object_" + std::to_string(i)).c_str()));
            writer->SetFloat(RwX, i * 0.5f);
            writer->SetFloat(RwY, i * 0.25f);
            writer->SetString(RwModel, model);
        }
        writer->EndRow();
    }
    // The callers stop their clock after this returns, so the work of closing is counted, as the
    // COMMIT is in WriteRaw.
    writer->Close();
}

void WriteRaw(sqlite3* db) {
    Exec(db, "BEGIN");
    sqlite3_stmt* insert = nullptr;
    // The column list follows the writer's AddColumn order and not the table's, so parameter 4 is
    // _Level here but RwX in FillInstances.
    sqlite3_prepare_v2(db,
                       "INSERT INTO \"Instances\" (\"RwId\",\"RwDepth\",\"RwVisible\",\"_Level\",\"RwName\",\"RwX\","
                       "\"RwY\",\"RwModel\") VALUES (?,?,?,?,?,?,?,?)",
                       -1, &insert, nullptr);
    const Util::String model("wmdl:objects/generic.wmdl");
    for (int i = 0; i < kRows; i++) {
        // Engine strings are built for each row here too, so both sides pay for making their
        // texts.
        const Util::String level(LevelName(i).c_str());
        const Util::String name(("object_" + std::to_string(i)).c_str());
        sqlite3_bind_int(insert, 1, i);
        sqlite3_bind_int(insert, 2, i % 100);
        sqlite3_bind_int(insert, 3, i % 2);
        sqlite3_bind_text(insert, 4, level.AsCharPtr(), level.Length(), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, name.AsCharPtr(), name.Length(), SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 6, i * 0.5f);
        sqlite3_bind_double(insert, 7, i * 0.25f);
        sqlite3_bind_text(insert, 8, model.AsCharPtr(), model.Length(), SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE) {
            std::abort();
        }
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec(db, "COMMIT");
}

// 50,000 full rows into an empty table, in one transaction each side.
void BM_WriterVsRawInsert(benchmark::State& state) {
    RunIsolated([&state] {
        TempDatabase file("write.db4");
        {
            // This table has no index on _Level, unlike the one from FillInstances. The block
            // closes the connection before the engine opens the file.
            sqlite3* db = nullptr;
            sqlite3_open_v2(file.path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix");
            Exec(db, kCreateInstances);
            sqlite3_close(db);
        }
        file.Open();
        double writerSec = 0;
        double rawSec = 0;
        for (auto _ : state) {
            Exec(file.Handle(), "DELETE FROM Instances");
            const auto t0 = Clock::now();
            WriteWithWriter(file.db, 0, true);
            const auto t1 = Clock::now();
            // Empties the table again outside both timed spans. Without it the raw side would meet
            // the writer's keys and replace rows instead of adding them.
            Exec(file.Handle(), "DELETE FROM Instances");
            const auto t2 = Clock::now();
            WriteRaw(file.Handle());
            const auto t3 = Clock::now();
            writerSec += std::chrono::duration<double>(t1 - t0).count();
            rawSec += std::chrono::duration<double>(t3 - t2).count();
        }
        const double n = static_cast<double>(state.iterations());
        // Ten iterations taking 2 s in total would give 250,000 rows per second.
        state.counters["writer_rows_per_s"] = kRows * n / writerSec;
        state.counters["raw_rows_per_s"] = kRows * n / rawSec;
        state.counters["ratio"] = writerSec / rawSec;
    });
}
BENCHMARK(BM_WriterVsRawInsert)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The managers' way: key and two columns of a wider stored table, half the
// keys stored (updated in place), half new (added).
void BM_WriterPartialRowsUpsert(benchmark::State& state) {
    RunIsolated([&state] {
        TempDatabase file("upsert.db4");
        FillInstances(file.path);
        file.Open();
        double writerSec = 0;
        for (auto _ : state) {
            // Removes the keys 50000 to 74999 added by the previous iteration, so each pass again
            // finds half of its keys stored. The delete is not part of writerSec.
            Exec(file.Handle(), "DELETE FROM Instances WHERE RwId >= 50000");
            const auto t0 = Clock::now();
            // The base of 25000 makes the keys run from 25000 to 74999: the first 25,000 exist,
            // the rest are new.
            WriteWithWriter(file.db, kRows / 2, false);
            writerSec += std::chrono::duration<double>(Clock::now() - t0).count();
        }
        state.counters["writer_rows_per_s"] = kRows * static_cast<double>(state.iterations()) / writerSec;
    });
}
BENCHMARK(BM_WriterPartialRowsUpsert)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace
