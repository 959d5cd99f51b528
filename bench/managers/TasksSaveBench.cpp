// Saving 1,000 tasks through TasksManager::OnSave against a raw prepared
// UPDATE of their states in one transaction (goal: within 1.5x). Named
// ..._Util and ..._Std so the ratio table of this binary lists the manager's
// time over the plain one. The manager's load before each save is not timed.

#include "db/DbServer.h"
#include "io/IoServer.h"
#include "managers/TasksManager.h"
#include "support/NumberedGuids.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr int kTasks = 1000;

// A game database of kTasks tasks, every fourth one running, in a temp folder,
// and the IO and database servers (made first: SQLite takes the engine's heap).
class TasksWorld {
public:
    TasksWorld() {
        _folder = BenchSupport::MakeTempFolder("corvane-tasksbench");
        sqlite3* db = nullptr;
        sqlite3_open(Path().c_str(), &db);
        std::string sql =
            "CREATE TABLE _Instance_Task (Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, Name TEXT, Text TEXT, "
            "EasyText TEXT, Children TEXT, State TEXT); BEGIN;";
        for (int i = 1; i <= kTasks; i++) {
            sql += "INSERT INTO _Instance_Task VALUES (" + TestSupport::NumberedGuidSql(i) + ", 'task_" +
                   std::to_string(i) + "', '', '', '', '" + (i % 4 == 0 ? "running" : "notstarted") + "');";
        }
        sql += "COMMIT;";
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::abort();
        }
        sqlite3_close(db);
    }
    ~TasksWorld() { std::filesystem::remove_all(_folder); }
    std::string Path() const { return _folder + "/game.db4"; }

    Ptr<IO::IoServer> io = IO::IoServer::Create();
    Ptr<Db::DbServer> dbServer = Db::DbServer::Create();

private:
    std::string _folder;
};

void BM_TasksSave_Util(benchmark::State& state) {
    TasksWorld world;
    world.dbServer->OpenGameDatabase(world.Path().c_str());
    Ptr<TasksManager> tasks = TasksManager::Create();
    for (auto _ : state) {
        state.PauseTiming();
        tasks->OnLoad();
        state.ResumeTiming();
        tasks->OnSave();
    }
    state.SetItemsProcessed(state.iterations() * kTasks);
    world.dbServer->CloseAll();
}

void BM_TasksSave_Std(benchmark::State& state) {
    TasksWorld world;
    sqlite3* db = nullptr;
    sqlite3_open(world.Path().c_str(), &db);
    std::string states[kTasks];
    unsigned char guids[kTasks][16];
    {
        sqlite3_stmt* read = nullptr;
        sqlite3_prepare_v2(db, "SELECT Guid, State FROM _Instance_Task", -1, &read, nullptr);
        for (int i = 0; sqlite3_step(read) == SQLITE_ROW && i < kTasks; i++) {
            std::memcpy(guids[i], sqlite3_column_blob(read, 0), 16);
            states[i] = reinterpret_cast<const char*>(sqlite3_column_text(read, 1));
        }
        sqlite3_finalize(read);
    }
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* update = nullptr;
        sqlite3_prepare_v2(db, "UPDATE _Instance_Task SET State = ? WHERE Guid = ?", -1, &update, nullptr);
        for (int i = 0; i < kTasks; i++) {
            sqlite3_bind_text(update, 1, states[i].c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_blob(update, 2, guids[i], 16, SQLITE_STATIC);
            sqlite3_step(update);
            sqlite3_reset(update);
        }
        sqlite3_finalize(update);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * kTasks);
    sqlite3_close(db);
}

BENCHMARK(BM_TasksSave_Util)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TasksSave_Std)->Unit(benchmark::kMillisecond);

} // namespace

