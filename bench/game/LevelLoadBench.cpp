// Level loading and the profile chooser. The level load (instance datasets,
// entity creation and attach, the load pass) of the demo "hall" is reported
// against the 200 ms level-load goal; a synthetic level of 2,000 rows in 10
// categories of 3 properties each shows how it grows. The chooser over 100
// profile folders is reported against listing the folders and reading each
// profile file with the XML reader directly, in the same run.
#include "db/DbServer.h"
#include "foundation/core/Debug.h"
#include "foundation/core/Ptr.h"
#include "game/BaseGameFeatureUnit.h"
#include "game/EntityManager.h"
#include "game/GameServer.h"
#include "game/LoaderServer.h"
#include "game/Property.h"
#include "game/UserProfile.h"
#include "io/IoServer.h"
#include "io/URI.h"
#include "io/XmlReader.h"
#include "platform/SystemFolders.h"
#include "support/HomeScope.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr double kLevelLoadGoalMs = 200.0;
// The synthetic level multiplies out to 10 categories of 200 rows, 2,000 instance rows, each with
// three properties, so 6,000 properties per load.
constexpr int kSyntheticCategories = 10;
constexpr int kSyntheticRowsPerCategory = 200;
constexpr int kProfiles = 100;

// The level loader's console lines would time the terminal, not the load.
void LevelLoadBenchQuietSink(Core::ReportKind kind, const char* format, va_list args) {
    // Other kinds of report are dropped without being formatted. An error still prints and ends
    // the process, so a load that failed this way never turns into a timing.
    if (kind == Core::ReportKind::Error) {
        std::vfprintf(stderr, format, args);
        std::abort();
    }
}

// One of the three properties of every synthetic entity.
class LevelLoadBenchProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(LevelLoadBenchProperty);

public:
    LevelLoadBenchProperty() = default;
    // A small write per property, so the load pass has something to do in each hook.
    void OnLoad() override { loads++; }
    int loads = 0;

protected:
    ~LevelLoadBenchProperty() override = default;
};

CORVANE_IMPLEMENT_CLASS(LevelLoadBenchProperty, "LLBP", Game::Property);

// Runs statements that return nothing of interest. A failure aborts, as a half-built database
// would give a meaningless time.
void Exec(sqlite3* db, const std::string& sql) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(db));
        std::abort();
    }
}

// The folders come first because ofstream does not create missing parents.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A temp data root and user folder; the game server with the base game unit,
// which opens the databases found there.
struct World {
    fs::path root;
    // Optional because the folder it points to gets its name only in the constructor body.
    std::optional<Bench::HomeScope> home;
    Ptr<IO::IoServer> ioServer;
    Ptr<Game::GameServer> gameServer;
    Ptr<BaseGameFeatureUnit> unit;

    World() {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string and not a literal.
        std::string pattern = Platform::SystemFolders::TempFolder() + "/corvane-levelbench-XXXXXX";
        root = mkdtemp(pattern.data());
        home.emplace(root.string());
        // Neither copy_file nor SQLite creates missing folders, so both must exist before the
        // benchmarks put their files there.
        fs::create_directories(root / "export/db");
        fs::create_directories(root / "export_win32/system");
        Core::SetReportSink(&LevelLoadBenchQuietSink);
    }
    // The server is closed while the unit and the IO server still exist, then the references go in
    // reverse order of creation, and the folder is deleted last. The game server is not valid when
    // Open was not reached, as in the chooser benchmark or when the demo tree is missing.
    ~World() {
        if (gameServer.IsValid()) {
            gameServer->Close();
        }
        unit = nullptr;
        gameServer = nullptr;
        ioServer = nullptr;
        Core::SetReportSink(nullptr);
        // The overload with an error code does not throw for a failed removal, which would end the
        // process from inside a destructor.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // Call it once the databases and blueprints are in the folder and their SQLite handles are
    // closed.
    void Open() {
        ioServer = IO::IoServer::Create();
        gameServer = Game::GameServer::Create();
        gameServer->Open();
        unit = BaseGameFeatureUnit::Create();
        gameServer->AttachGameFeature(unit.Cast<FeatureUnit>());
        if (!unit->NewGame()) {
            std::abort();
        }
    }
    // Seconds of one load of the level, the previous entities removed untimed.
    double Load(const char* level) {
        // Done before the clock starts. Each load therefore begins without the last one's
        // entities, and the entity counter read after the loop shows one load, not the sum of all.
        EntityManager::Instance()->RemoveAllEntities();
        const Clock::time_point start = Clock::now();
        LoaderServer::Instance()->LoadLevel(level);
        // The load pass over the new entities belongs to the measured time.
        gameServer->OnLoad();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
};

// The built demo data tree sits beside the build's bench folder.
fs::path DemoDataTree() {
    // For a binary at build/bench/program, the first parent_path gives build/bench, the second
    // build, and the result is build/datatree. The link exists on Linux only.
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "datatree";
}

void BM_LevelLoadDemoHall(benchmark::State& state) {
    World world;
    const fs::path tree = DemoDataTree();
    if (!fs::exists(tree / "export/db/game.db4")) {
        state.SkipWithError("the demo data tree is not built");
        return;
    }
    // Working on copies keeps whatever the game writes out of the built tree.
    for (const char* file : {"export/db/game.db4", "export/db/static.db4", "export_win32/system/blueprints.xml"}) {
        fs::copy_file(tree / file, world.root / file);
    }
    world.Open();
    double seconds = 0.0;
    for (auto _ : state) {
        seconds += world.Load("hall");
    }
    // 1.5 seconds summed over 50 iterations gives 30 ms, and a ratio to the goal of 0.15.
    const double ms = seconds / static_cast<double>(state.iterations()) * 1e3;
    state.counters["load_ms"] = ms;
    state.counters["entities"] = EntityManager::Instance()->GetEntities().Size();
    state.counters["ratio_to_goal"] = ms / kLevelLoadGoalMs;
}
// The library's own time covers the whole loop body, including the removal of the old entities;
// load_ms leaves that out.
BENCHMARK(BM_LevelLoadDemoHall)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_LevelLoadSynthetic(benchmark::State& state) {
    World world;
    sqlite3* db = nullptr;
    // Naming the VFS makes SQLite use its standard Unix file layer whatever default is registered
    // in the process.
    sqlite3_open_v2((world.root / "export/db/static.db4").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                    "unix");
    Exec(db, "CREATE TABLE _Categories (CategoryName TEXT, IsVirtualCategory INTEGER, IsSpecialCategory INTEGER,"
             " CategoryTemplateTable TEXT, CategoryInstanceTable TEXT)");
    std::string blueprints = "<BluePrints>\n";
    for (int c = 0; c < kSyntheticCategories; c++) {
        const std::string name = "Cat" + std::to_string(c);
        // The last column names the instance table, which has to match the tables created in the
        // game database below.
        Exec(db, "INSERT INTO _Categories VALUES ('" + name + "', 0, 0, '', '_Instance_" + name + "')");
        // The entity type equals the category name, and the property type is the name the class is
        // registered under above.
        blueprints += "<Entity type=\"" + name + "\" cppclass=\"Entity\">";
        for (int p = 0; p < 3; p++) {
            blueprints += "<Property type=\"LevelLoadBenchProperty\"/>";
        }
        blueprints += "</Entity>\n";
    }
    sqlite3_close(db);
    WriteText(world.root / "export_win32/system/blueprints.xml", blueprints + "</BluePrints>\n");

    sqlite3_open_v2((world.root / "export/db/game.db4").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                    "unix");
    // One transaction around the 2,000 inserts; without it each would commit by itself and the
    // setup would take far longer.
    Exec(db, "BEGIN");
    Exec(db, "CREATE TABLE _Instance_Levels (Id TEXT, _Layers TEXT)");
    Exec(db, "INSERT INTO _Instance_Levels VALUES ('menu_final', ''), ('synthetic', 'base')");
    for (int c = 0; c < kSyntheticCategories; c++) {
        const std::string table = "_Instance_Cat" + std::to_string(c);
        Exec(db, "CREATE TABLE " + table +
                     " (Guid BLOB PRIMARY KEY, _Level TEXT, _Layers TEXT, Id TEXT, Name TEXT)");
        for (int r = 0; r < kSyntheticRowsPerCategory; r++) {
            // Even rows have no layer, odd rows the layer the level's own row lists, so each
            // category has 100 of each.
            Exec(db, "INSERT INTO " + table + " VALUES (randomblob(16), 'synthetic', '" +
                         (r % 2 == 0 ? "" : "base") + "', 'template', 'object_" + std::to_string(r) + "')");
        }
    }
    Exec(db, "COMMIT");
    sqlite3_close(db);
    world.Open();

    double seconds = 0.0;
    for (auto _ : state) {
        seconds += world.Load("synthetic");
    }
    const double ms = seconds / static_cast<double>(state.iterations()) * 1e3;
    state.counters["load_ms"] = ms;
    state.counters["entities"] = EntityManager::Instance()->GetEntities().Size();
    state.counters["ratio_to_goal"] = ms / kLevelLoadGoalMs;
}
BENCHMARK(BM_LevelLoadSynthetic)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ChooseProfileOverHundredFolders(benchmark::State& state) {
    World world;
    for (int i = 0; i < kProfiles; i++) {
        // The folders run from player_2 to player_101. Folder and file share the name, which the
        // baseline relies on to build its paths.
        const std::string name = "player_" + std::to_string(i + 2);
        WriteText(world.root / "appdata/Quellant/Corvane" / name / (name + ".xml"),
                  "<?xml version=\"1.0\"?>\n<Profile>\n"
                  "<attrName title=\"default\" type=\"bool\" value=\"false\"/>\n"
                  "<attrName title=\"nickname\" type=\"string\" value=\"" + name + "\"/>\n"
                  "<attrName title=\"music_slide\" type=\"float\" value=\"0.8\"/>\n</Profile>\n");
    }
    // World is never opened here; these two servers are enough. Being declared after it, they are
    // released before it deletes the folder.
    Ptr<IO::IoServer> ioServer = IO::IoServer::Create();
    Ptr<LoaderServer> loader = LoaderServer::Create();
    double subject = 0.0;
    double baseline = 0.0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        // The profile lives until the end of the iteration, so releasing it falls outside both
        // measured spans.
        Ptr<UserProfile> chosen = loader->ChooseProfile();
        benchmark::DoNotOptimize(chosen.Get());
        subject += std::chrono::duration<double>(Clock::now() - start).count();

        // The plain way: list, then read each file's children with the reader.
        start = Clock::now();
        const Util::String rootPath = UserProfile::GetProfilesRoot();
        int children = 0;
        for (const Util::String& name : ioServer->ListDirectories(IO::URI(rootPath), "*")) {
            Util::String file;
            file.Format("%s/%s/%s.xml", rootPath.AsCharPtr(), name.AsCharPtr(), name.AsCharPtr());
            Ptr<IO::XmlReader> reader = IO::XmlReader::Create();
            reader->SetStream(ioServer->CreateStream(IO::URI(file)));
            reader->Open();
            if (reader->SetToFirstChild()) {
                do {
                    // Asking for the value makes the reader fetch it. With three filled values in
                    // each of 100 files the count comes to 300.
                    children += reader->GetString("value").Length() > 0 ? 1 : 0;
                } while (reader->SetToNextChild());
            }
            reader->Close();
        }
        benchmark::DoNotOptimize(children);
        baseline += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["choose_ms"] = subject / n * 1e3;
    state.counters["raw_ms"] = baseline / n * 1e3;
    // Both sums cover the same iterations, so the count cancels out; 2.0 means the chooser takes
    // twice as long as the plain reading.
    state.counters["ratio"] = subject / baseline;
}
BENCHMARK(BM_ChooseProfileOverHundredFolders)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
