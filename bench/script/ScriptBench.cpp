/*
 * Measures three costs of the script system: building action and condition trees from table rows,
 * loading a large script table, and stepping a long sequence. Two trivial script classes serve as
 * leaves, so the figures show the surrounding machinery and not the work of the leaves. The
 * database benchmarks share one temporary folder, filled on first use through prepared inserts,
 * and each opens one of its databases through a fixture. Row guids are computed from a kind and a
 * number, which lets the benchmarks name the rows they want without looking them up.
 */
#include "db/Database.h"
#include "db/DbServer.h"
#include "db/Reader.h"
#include "db/Sqlite3Database.h"
#include "foundation/core/Ptr.h"
#include "foundation/core/RttiMacros.h"
#include "foundation/util/Guid.h"
#include "game/FeatureUnit.h"
#include "game/GameAttributes.h"
#include "io/IoServer.h"
#include "platform/SystemFolders.h"
#include "script/Action.h"
#include "script/Condition.h"
#include "script/ScriptManager.h"
#include "script/ScriptTable.h"
#include "script/ScriptTemplateManager.h"
#include "script/SequenceAction.h"
#include "support/HomeScope.h"
#include "support/MallocCount.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// Script tables are read once, and trees are built from the rows in memory:
// building never runs an SQLite statement, and a sequence steps its children
// without allocating.

namespace Actions {

// Done at once, doing nothing: the sequence's own cost.
class BenchInstant : public Action {
    CORVANE_DECLARE_CLASS(Actions::BenchInstant);

public:
    // False reports the action as finished, so a sequence needn't wait on it.
    bool Update() override { return false; }
};
// AddTrigger and the load rows refer to this class by the text "BenchInstant"; a rename has to be
// carried over there.
CORVANE_IMPLEMENT_CLASS(Actions::BenchInstant, "BNIN", Actions::Action);

} // namespace Actions

namespace Conditions {

class BenchTrue : public Condition {
    CORVANE_DECLARE_CLASS(Conditions::BenchTrue);

public:
    // Constant, so evaluating or building an And over two of these involves no state of their own.
    bool Evaluate() override { return true; }
};
CORVANE_IMPLEMENT_CLASS(Conditions::BenchTrue, "BNTR", Conditions::Condition);

} // namespace Conditions

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTriggers = 200;
constexpr int kLoadRows = 20000;
constexpr int kSequenceLength = 1000;

// Stops the process on the first SQL error, so no benchmark runs on a half-built database.
void Exec(sqlite3* db, const std::string& sql) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(db));
        std::abort();
    }
}

// Guid n of kind k (block, statement, condition...) as text.
std::string GuidText(int kind, int n) {
    char text[40];
    // The kind fills the first group and n the last, both in hex: kind 2 with n = 13 gives
    // 00000002-0000-4000-8000-00000000000d. That is 36 characters and a terminator, which fits the
    // buffer.
    std::snprintf(text, sizeof(text), "%08x-0000-4000-8000-%012x", kind, n);
    return text;
}

// Inserts script rows into one of the two tables.
class RowInserter {
public:
    RowInserter(sqlite3* db, const char* table) {
        // Compiled once and reused for every row. The values are positional, so both tables must
        // keep four columns in the order block, guid, type, content.
        sqlite3_prepare_v2(db, (std::string("INSERT INTO ") + table + " VALUES (?, ?, ?, ?)").c_str(), -1, &_insert,
                           nullptr);
    }
    // Must run before the connection is closed: sqlite3_close refuses while a prepared statement
    // is still open.
    ~RowInserter() { sqlite3_finalize(_insert); }
    void Insert(const std::string& block, const std::string& guid, const char* type, const std::string& content) {
        BindGuid(1, block);
        BindGuid(2, guid);
        // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's strings need not outlive
        // the call.
        sqlite3_bind_text(_insert, 3, type, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(_insert, 4, content.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(_insert);
        // Reset makes the statement ready for the next row. It leaves the old bindings in place,
        // which is harmless to the next row because all four are bound again on every call.
        sqlite3_reset(_insert);
    }

private:
    void BindGuid(int parameter, const std::string& text) {
        const Util::Guid guid = Util::Guid::FromStringStatic(text.c_str());
        const unsigned char* bytes = nullptr;
        const int size = guid.AsBinary(bytes);
        // The bytes are copied during the call, so nothing depends on the local guid once this
        // returns.
        sqlite3_bind_blob(_insert, parameter, bytes, size, SQLITE_TRANSIENT);
    }

    sqlite3_stmt* _insert = nullptr;
};

// The values become the first group of a guid, so block 7 and statement 7 never share one.
enum GuidKind { StatementBlock = 1, Statement, ConditionBlock, Condition };

// Trigger t: a Condition statement, the root block naming two Action
// statements and an If, and the If; its condition block: an And root over
// two Atoms.
void AddTrigger(RowInserter& statements, RowInserter& conditions, int t) {
    // Each trigger owns ten numbers per kind: row 3 of trigger 12 is 123. Rows stay below ten, so
    // triggers can't collide.
    const auto statement = [&](int row, const char* type, const std::string& content) {
        statements.Insert(GuidText(StatementBlock, t), GuidText(Statement, t * 10 + row), type, content);
    };
    const auto condition = [&](int row, const char* type, const std::string& content) {
        conditions.Insert(GuidText(ConditionBlock, t), GuidText(Condition, t * 10 + row), type, content);
    };
    const auto ref = [&](int kind, int row) { return GuidText(kind, t * 10 + row); };
    // The content names the condition first and its block second, the reverse of the column order.
    statement(1, "Condition", ref(Condition, 1) + ";" + GuidText(ConditionBlock, t));
    // Row 2 is the root that BM_BuildTriggerTrees asks for. Its children are separated by
    // semicolons.
    statement(2, "Block", ref(Statement, 3) + ";" + ref(Statement, 4) + ";" + ref(Statement, 5));
    statement(3, "Action", "BenchInstant;BenchInstant");
    statement(4, "Action", "BenchInstant");
    // Refers to the condition statement and again to rows 4 and 3, so those two action rows are
    // reached both from the root block and from here.
    statement(5, "If", ref(Statement, 1) + ";" + ref(Statement, 4) + ";" + ref(Statement, 3));
    // Row 1 is the root of the condition block, matching the t * 10 + 1 used when building.
    condition(1, "And", ref(Condition, 2) + ";" + ref(Condition, 3));
    condition(2, "Atom", "BenchTrue");
    condition(3, "Atom", "BenchTrue");
}

void CreateTables(sqlite3* db) {
    // Plain tables without a key or index; the column order is what RowInserter relies on.
    Exec(db, "CREATE TABLE _Scripts_Statements (StatementBlockGUID BLOB, StatementGUID BLOB, StatementType TEXT, "
             "StatementContent TEXT)");
    Exec(db, "CREATE TABLE _Scripts_Conditions (ConditionBlockGUID BLOB, ConditionGUID BLOB, ConditionType TEXT, "
             "ConditionContent TEXT)");
}

// A temp data root with two static databases (the triggers', and one of
// 20,000 statement rows for the load), made once per process and removed at
// its end.
struct Files {
    std::string folder;

    Files() {
        std::string pattern = Platform::SystemFolders::TempFolder() + "/corvane-scriptbench-XXXXXX";
        // mkdtemp writes the final name into the buffer it is given, hence the non-const data().
        folder = mkdtemp(pattern.data());
        sqlite3* db = nullptr;
        sqlite3_open_v2((folder + "/triggers.db4").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix");
        // One transaction around all the inserts; otherwise SQLite would commit every row
        // separately.
        Exec(db, "BEGIN");
        CreateTables(db);
        {
            // The inner scope finalises both insert statements before the COMMIT and the close
            // that follow.
            RowInserter statements(db, "_Scripts_Statements");
            RowInserter conditions(db, "_Scripts_Conditions");
            for (int t = 0; t < kTriggers; t++) {
                AddTrigger(statements, conditions, t);
            }
        }
        Exec(db, "COMMIT");
        sqlite3_close(db);
        sqlite3_open_v2((folder + "/load.db4").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix");
        Exec(db, "BEGIN");
        CreateTables(db);
        {
            RowInserter statements(db, "_Scripts_Statements");
            for (int r = 0; r < kLoadRows; r++) {
                // Blocks of five rows, interleaved as exported scripts lie.
                statements.Insert(GuidText(StatementBlock, (r * 7919) % (kLoadRows / 5)), GuidText(Statement, r),
                                  "Action", "BenchInstant");
            }
        }
        Exec(db, "COMMIT");
        sqlite3_close(db);
    }
    ~Files() {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(folder, ignored);
    }
};

// One benchmark's thread servers, with one of the shared static databases
// open.
struct Fixture {
    // The order of these members matters: home is built from folder, and the servers are created
    // while home is already in place. Destruction runs the other way.
    const std::string& folder;
    Bench::HomeScope home{folder};
    Ptr<IO::IoServer> ioServer = IO::IoServer::Create();
    Ptr<Db::DbServer> dbServer = Db::DbServer::Create();

    explicit Fixture(const char* staticDatabase) : folder(SharedFolder()) {
        dbServer->OpenStaticDatabase((folder + "/" + staticDatabase).c_str());
    }
    ~Fixture() { dbServer->CloseAll(); }

    sqlite3* StaticHandle() const {
        // The cast is unchecked and relies on the static database being an Sqlite3Database. The
        // handle still belongs to that object, so it must not be closed here.
        return static_cast<Db::Sqlite3Database*>(dbServer->GetStaticDatabase().Get())->GetHandle();
    }

    static const std::string& SharedFolder() {
        // The first fixture builds both databases; later ones reuse them, and the folder goes when
        // statics are destroyed.
        static const Files files;
        return files.folder;
    }
};

int CountStatement(unsigned, void* counter, void*, void*) {
    // SQLite hands back the context pointer given at registration as the second argument, here the
    // benchmark's own counter.
    ++*static_cast<long*>(counter);
    return 0;
}

// The trees of 200 triggers from the loaded tables; every SQLite statement
// run meanwhile is counted through the connection's trace.
void BM_BuildTriggerTrees(benchmark::State& state) {
    Fixture f("triggers.db4");
    Ptr<FeatureUnit> unit = FeatureUnit::Create();
    unit->OnActivate();
    unit->AttachManager(Script::ScriptTemplateManager::Create());
    Ptr<ScriptManager> manager = ScriptManager::Create();
    unit->AttachManager(manager);

    long statements = 0;
    // Set after the managers are attached, so statements run by attaching are not counted, only
    // those run while trees are built.
    sqlite3_trace_v2(f.StaticHandle(), SQLITE_TRACE_STMT, CountStatement, &statements);
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        for (int t = 0; t < kTriggers; t++) {
            // Four guids per trigger are formatted and parsed inside the timed region, so their
            // cost is part of us_per_trigger.
            Ptr<Actions::Action> actions =
                manager->BuildActions(Util::Guid::FromStringStatic(GuidText(StatementBlock, t).c_str()),
                                      Util::Guid::FromStringStatic(GuidText(Statement, t * 10 + 2).c_str()),
                                      ScriptManager::kStatementsTable);
            Ptr<Conditions::Condition> condition =
                manager->BuildCondition(Util::Guid::FromStringStatic(GuidText(ConditionBlock, t).c_str()),
                                        Util::Guid::FromStringStatic(GuidText(Condition, t * 10 + 1).c_str()),
                                        ScriptManager::kConditionsTable);
            benchmark::DoNotOptimize(actions.Get());
            benchmark::DoNotOptimize(condition.Get());
        }
    }
    const double sec = std::chrono::duration<double>(Clock::now() - start).count();
    // An empty mask removes the callback before deactivation and before the counter it points to
    // goes out of scope.
    sqlite3_trace_v2(f.StaticHandle(), 0, nullptr, nullptr);
    state.counters["us_per_trigger"] = sec / static_cast<double>(state.iterations() * kTriggers) * 1e6;
    // The total over all iterations, not a figure per trigger.
    state.counters["sqlite_statements"] = static_cast<double>(statements);
    unit->OnDeactivate();
}
BENCHMARK(BM_BuildTriggerTrees)->Unit(benchmark::kMillisecond);

// Script::ScriptTable::Load of 20,000 rows against stepping the raw prepared
// SELECT over the same connection and reading the same four columns.
void BM_ScriptTableLoadVsRawSelect(benchmark::State& state) {
    Fixture f("load.db4");
    double sec = 0.0;
    double rawSec = 0.0;
    double readerSec = 0.0;  // the database reader's share of the load
    for (auto _ : state) {
        // Opens and closes a reader on its own without visiting rows. This time is reported
        // separately and is not subtracted from the load.
        Clock::time_point start = Clock::now();
        Ptr<Db::Reader> reader = Db::Reader::Create();
        reader->SetDatabase(f.dbServer->GetStaticDatabase());
        reader->SetTableName(ScriptManager::kStatementsTable);
        reader->Open();
        reader->Close();
        readerSec += std::chrono::duration<double>(Clock::now() - start).count();

        start = Clock::now();
        Ptr<Script::ScriptTable> table = Script::ScriptTable::Create();
        // Table name and key attribute are set before Load, which is given no arguments of its
        // own. The key is the block guid, the column that five rows share.
        table->SetTableName(ScriptManager::kStatementsTable);
        table->SetKeyAttribute(Attr::StatementBlockGUID);
        table->Load();
        benchmark::DoNotOptimize(table->GetRowIndices(Util::Guid()).Size());
        // Clearing is inside the measured span, so load_ms covers filling and emptying the table.
        table->Clear();
        sec += std::chrono::duration<double>(Clock::now() - start).count();

        start = Clock::now();
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(f.StaticHandle(), "SELECT * FROM _Scripts_Statements", -1, &select, nullptr);
        long bytes = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            // Four is the column count of CreateTables; touching each value makes the raw pass
            // fetch the data and not merely step over the rows.
            for (int c = 0; c < 4; c++) {
                bytes += sqlite3_column_bytes(select, c);
                benchmark::DoNotOptimize(sqlite3_column_blob(select, c));
            }
        }
        sqlite3_finalize(select);
        benchmark::DoNotOptimize(bytes);
        rawSec += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["load_ms"] = sec / n * 1e3;
    state.counters["raw_ms"] = rawSec / n * 1e3;
    // Both sums cover the same iterations, so the ratio needs no division by n.
    state.counters["ratio"] = sec / rawSec;
    state.counters["reader_ms"] = readerSec / n * 1e3;
}
BENCHMARK(BM_ScriptTableLoadVsRawSelect)->Unit(benchmark::kMillisecond)->Iterations(20);

// One step of a sequence of 1,000 instant actions: ns per action, and the
// mallocs of all steps (0 expected).
void BM_SequenceOfInstantActions(benchmark::State& state) {
    Ptr<Actions::SequenceAction> sequence = Actions::SequenceAction::Create();
    for (int i = 0; i < kSequenceLength; i++) {
        sequence->AddAction(Actions::BenchInstant::Create());
    }
    // Adding the children and activating come before the malloc count is taken, so only the Update
    // calls are measured.
    sequence->Activate();
    const long mallocsBefore = Bench::MallocCalls();
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(sequence->Update());
    }
    const double sec = std::chrono::duration<double>(Clock::now() - start).count();
    const long mallocs = Bench::MallocCalls() - mallocsBefore;
    // Divides by iterations times 1000, so the figure holds only while each Update runs through
    // the whole sequence.
    state.counters["ns_per_action"] = sec / static_cast<double>(state.iterations() * kSequenceLength) * 1e9;
    state.counters["mallocs"] = static_cast<double>(mallocs);
}
BENCHMARK(BM_SequenceOfInstantActions);

} // namespace
