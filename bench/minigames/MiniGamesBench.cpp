// The mini-games' costs, each against a plain baseline timed in the same run
// and reported as the counter "ratio" (the goal is about it):
// - a frame of the manager with 200 games, one running on the level: OnFrame
//   and ten routed messages, against a raw loop over the same games testing
//   state and level eleven times (goal: within 3x), with the heap calls per
//   routed message;
// - reading a 200-row "_Instance_MiniGame" and creating its games, against a
//   raw prepared SELECT of the rows (goal: within 2x);
// - a hidden-object game's start hiding a stored level of 500 "_Instance_Item"
//   rows and its finish restoring them, against a raw prepared SELECT and
//   UPDATE loop in one transaction per pass (goal: within 1.6x);
// - setting up a hidden-object game of 30 items (one reader per item),
//   against one raw prepared SELECT of the 30 rows (the demo's whole table
//   must load within 20 ms).

#include "db/DbServer.h"
#include "db/Reader.h"
#include "game/FeatureUnit.h"
#include "game/GameAttributes.h"
#include "game/GlobalAttrsManager.h"
#include "gameplay/W2DInputMessages.h"
#include "io/IoServer.h"
#include "minigames/HOMiniGame.h"
#include "minigames/MiniGamesManager.h"
#include "support/MallocCount.h"
#include "support/NumberedGuids.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kGames = 200;
constexpr int kMessagesPerFrame = 10;
constexpr int kStoredItems = 500;
constexpr int kHOItems = 30;
constexpr const char* kLevel = "level_0";

// A world database on a temp folder, made with raw SQL.
class BenchWorld {
public:
    BenchWorld() {
        _folder = BenchSupport::MakeTempFolder("corvane-minigamesbench");
        std::string sql =
            "CREATE TABLE _Instance_MiniGame (Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, Name TEXT, GameType TEXT, "
            "GameStatus TEXT, GameLevel TEXT, NormalName TEXT, Text TEXT, Items TEXT, ItemsState TEXT);"
            "CREATE TABLE _Instance_Item (Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, _Level TEXT, Name TEXT, "
            "W2DVisible INTEGER, W2DEnabled INTEGER);"
            "CREATE TABLE _Instance_HOItem (Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, _Level TEXT, Name TEXT, "
            "W2DVisible INTEGER, W2DEnabled INTEGER);";
        for (int i = 0; i < kGames; i++) {
            const std::string name = "game_" + std::to_string(i);
            sql += "INSERT INTO _Instance_MiniGame VALUES (" + TestSupport::NumberedGuidSql(i + 1) + ", '" + name +
                   "', 'default', 'notstarted', 'level_" + std::to_string(i % 50) + "', '', '', '', '');";
        }
        for (int i = 0; i < kStoredItems; i++) {
            sql += "INSERT INTO _Instance_Item VALUES (" + TestSupport::NumberedGuidSql(1000 + i) + ", 'far', 'item_" +
                   std::to_string(i) + "', 1, " + std::to_string(i % 2) + ");";
        }
        for (int i = 0; i < kHOItems; i++) {
            sql += "INSERT INTO _Instance_HOItem VALUES (" + TestSupport::NumberedGuidSql(5000 + i) + ", '" + kLevel +
                   "', 'object_" + std::to_string(i) + "', 1, 1);";
        }
        sqlite3* db = Raw();
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::abort();
        }
        sqlite3_close(db);
    }
    ~BenchWorld() {
        _dbServer->CloseAll();
        std::filesystem::remove_all(_folder);
    }
    // The engine's database on the file; no raw connection may be open meanwhile.
    void OpenEngine() { _dbServer->OpenGameDatabase((_folder + "/world.db4").c_str()); }
    void CloseEngine() { _dbServer->CloseAll(); }
    sqlite3* Raw() const {
        sqlite3* db = nullptr;
        sqlite3_open((_folder + "/world.db4").c_str(), &db);
        return db;
    }

private:
    // Made first: SQLite must get the engine's heap before any raw connection.
    Ptr<IO::IoServer> _io = IO::IoServer::Create();
    Ptr<Db::DbServer> _dbServer = Db::DbServer::Create();
    std::string _folder;
};

sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        std::abort();
    }
    return statement;
}

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds per run of the query (its one parameter bound to `bind` unless
// null), every cell of every row read, over the rounds; closes the connection.
double RawSelectSeconds(sqlite3* db, const char* sql, const char* bind, long rounds) {
    sqlite3_stmt* select = Prepare(db, sql);
    size_t bytes = 0;
    const Clock::time_point start = Clock::now();
    for (long round = 0; round < rounds; round++) {
        if (bind != nullptr) {
            sqlite3_bind_text(select, 1, bind, -1, SQLITE_STATIC);
        }
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(select); c++) {
                bytes += static_cast<size_t>(sqlite3_column_bytes(select, c));
            }
        }
        sqlite3_reset(select);
    }
    const double seconds = Seconds(start) / static_cast<double>(rounds);
    benchmark::DoNotOptimize(bytes);
    sqlite3_finalize(select);
    sqlite3_close(db);
    return seconds;
}

// The measured time per iteration in the unit's scale, the plain one, and their ratio.
void ReportRatio(benchmark::State& state, const char* name, double scale, double seconds, double plainSeconds) {
    state.counters[name] = seconds * scale;
    state.counters["plain"] = plainSeconds * scale;
    state.counters["ratio"] = seconds / plainSeconds;
}

// The globals (with the current level) and the mini-games manager on an active unit.
class GameUnit {
public:
    explicit GameUnit(const char* level) {
        unit->OnActivate();
        unit->AttachManager(globals.Cast<Game::Manager>());
        unit->AttachManager(manager.Cast<Game::Manager>());
        globals->SetString(Attr::CurrentLevel, level);
    }
    ~GameUnit() { unit->OnDeactivate(); }

    Ptr<FeatureUnit> unit = FeatureUnit::Create();
    Ptr<GlobalAttrsManager> globals = GlobalAttrsManager::Create();
    Ptr<MiniGamesManager> manager = MiniGamesManager::Create();
};

void BM_MiniGamesFrame(benchmark::State& state) {
    GameUnit unit(kLevel);
    const Ptr<MiniGamesManager>& manager = unit.manager;
    for (int i = 0; i < kGames; i++) {
        Ptr<MiniGame> one = MiniGame::Create();
        one->SetName(Util::String("game_") + Util::String::FromInt(i));
        one->SetLevel(Util::String("level_") + Util::String::FromInt(i % 50));
        one->SetState(i == 0 ? MiniGame::Running : MiniGame::NotStarted);
        manager->AddMiniGame(one);
    }
    Ptr<W2DInputFeature::Clicked> click = W2DInputFeature::Clicked::Create();
    const Ptr<Messaging::Message> message(click);

    long routedMallocs = 0;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        manager->OnFrame();
        const long before = Bench::MallocCalls();
        for (int m = 0; m < kMessagesPerFrame; m++) {
            manager->HandleMessage(message);
        }
        routedMallocs += Bench::MallocCalls() - before;
    }
    const double managerSeconds = Seconds(start) / static_cast<double>(state.iterations());

    // The plain loop: the same games, state and level tested per pass.
    const Util::Array<Ptr<MiniGame>>& games = manager->GetMiniGames();
    const Util::String level(kLevel);
    const Clock::time_point plainStart = Clock::now();
    for (long round = 0; round < static_cast<long>(state.iterations()); round++) {
        for (int pass = 0; pass <= kMessagesPerFrame; pass++) {
            for (const Ptr<MiniGame>& game : games) {
                if (game->GetState() == MiniGame::Running && game->GetLevel() == level) {
                    if (pass == 0) {
                        game->OnFrame();
                    } else {
                        game->HandleMessage(message);
                    }
                }
            }
        }
        benchmark::ClobberMemory();
    }
    const double plainSeconds = Seconds(plainStart) / static_cast<double>(state.iterations());
    ReportRatio(state, "us_per_frame", 1e6, managerSeconds, plainSeconds);
    state.counters["allocs_per_message"] =
        static_cast<double>(routedMallocs) / static_cast<double>(state.iterations() * kMessagesPerFrame);
}

void BM_MiniGameTableRead(benchmark::State& state) {
    BenchWorld world;
    world.OpenEngine();
    double managerSeconds = 0.0;
    {
        GameUnit unit("nowhere");
        const Clock::time_point start = Clock::now();
        for (auto _ : state) {
            unit.manager->OnReset();
            unit.manager->OnLoad();
        }
        managerSeconds = Seconds(start) / static_cast<double>(state.iterations());
        if (unit.manager->GetMiniGames().Size() != kGames) {
            state.SkipWithError("games lost");
        }
    }
    world.CloseEngine();

    const double plainSeconds = RawSelectSeconds(
        world.Raw(),
        "SELECT Guid, Name, GameType, GameStatus, GameLevel, NormalName, Text, Items, ItemsState FROM "
        "_Instance_MiniGame",
        nullptr, static_cast<long>(state.iterations()));
    ReportRatio(state, "us_per_read", 1e6, managerSeconds, plainSeconds);
}

void BM_HOGameHideRestoreStoredLevel(benchmark::State& state) {
    BenchWorld world;
    world.OpenEngine();
    double gameSeconds = 0.0;
    {
        GameUnit unit(kLevel);
        const Clock::time_point start = Clock::now();
        int hidden = 0;
        for (auto _ : state) {
            Ptr<HOMiniGame> game = HOMiniGame::Create();
            game->SetLevel("far");
            game->ParseLevels();
            game->Start();
            game->Finish();
            hidden = game->GetHiddenItems().Size();
        }
        gameSeconds = Seconds(start) / static_cast<double>(state.iterations());
        if (hidden != kStoredItems) {
            state.SkipWithError("not every stored item was hidden");
        }
    }
    world.CloseEngine();

    sqlite3* db = world.Raw();
    sqlite3_stmt* select = Prepare(db, "SELECT Guid, W2DEnabled FROM _Instance_Item WHERE _Level = ? AND W2DVisible");
    sqlite3_stmt* update = Prepare(db, "UPDATE _Instance_Item SET W2DVisible = ?, W2DEnabled = ? WHERE Guid = ?");
    std::vector<std::pair<std::string, int>> remembered;
    const Clock::time_point plainStart = Clock::now();
    for (long round = 0; round < static_cast<long>(state.iterations()); round++) {
        remembered.clear();
        sqlite3_bind_text(select, 1, "far", -1, SQLITE_STATIC);
        while (sqlite3_step(select) == SQLITE_ROW) {
            remembered.emplace_back(
                std::string(static_cast<const char*>(sqlite3_column_blob(select, 0)),
                            static_cast<size_t>(sqlite3_column_bytes(select, 0))),
                sqlite3_column_int(select, 1));
        }
        sqlite3_reset(select);
        for (int pass = 0; pass < 2; pass++) {
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            for (const auto& [guid, enabled] : remembered) {
                sqlite3_bind_int(update, 1, pass);
                sqlite3_bind_int(update, 2, pass == 0 ? 0 : enabled);
                sqlite3_bind_blob(update, 3, guid.data(), static_cast<int>(guid.size()), SQLITE_STATIC);
                sqlite3_step(update);
                sqlite3_reset(update);
            }
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
    }
    const double plainSeconds = Seconds(plainStart) / static_cast<double>(state.iterations());
    sqlite3_finalize(select);
    sqlite3_finalize(update);
    sqlite3_close(db);
    ReportRatio(state, "ms_per_game", 1e3, gameSeconds, plainSeconds);
}

void BM_HOGameSetup(benchmark::State& state) {
    BenchWorld world;
    std::string items;
    for (int i = 0; i < kHOItems; i++) {
        items += (i == 0 ? "" : ";") + TestSupport::NumberedGuidText(5000 + i);
    }
    {
        sqlite3* db = world.Raw();
        const std::string sql = "INSERT INTO _Instance_MiniGame VALUES (" + TestSupport::NumberedGuidSql(999) +
                                ", 'search', 'hiddenbyname', 'running', '" + kLevel + "', '', '', '" + items + "', '')";
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    world.OpenEngine();
    Ptr<Db::Reader> reader = Db::Reader::Create();
    reader->SetDatabase(Db::DbServer::Instance()->GetGameDatabase());
    reader->SetTableName(MiniGame::kTableName);
    reader->AddFilterAttr(Attr::Attribute(Attr::Name, Util::String("search")));
    reader->Open();
    reader->SetToRow(0);
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        Ptr<HOMiniGame> game = HOMiniGame::Create();
        game->SetupFromRow(reader);
        benchmark::DoNotOptimize(game->GetItems().Size());
    }
    const double gameSeconds = Seconds(start) / static_cast<double>(state.iterations());
    reader->Close();
    reader = nullptr;
    world.CloseEngine();

    const double plainSeconds = RawSelectSeconds(world.Raw(), "SELECT Guid FROM _Instance_HOItem WHERE _Level = ?",
                                                 kLevel, static_cast<long>(state.iterations()));
    ReportRatio(state, "us_per_setup", 1e6, gameSeconds, plainSeconds);
}

BENCHMARK(BM_MiniGamesFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MiniGameTableRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HOGameHideRestoreStoredLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HOGameSetup)->Unit(benchmark::kMicrosecond);

} // namespace
