// The message manager's frame: HandleMouse twice (the input manager's click
// and hover passes) and OnFrame, with the eight windows of a layout, a hero
// line of 300 characters on screen and the character mask fading among 500
// level entities (the mask is looked up by Name in every frame of the fade).
// The line is closed and opened again between timed frames whenever a fade
// has ended, so that every timed frame fades. Against a plain baseline in the
// same run: eight virtual updates of idle window records and one linear name
// search over 500 strings. Reports us_per_frame, its share of the 2 ms frame
// (pct_of_frame, goal under 2 %) and the ratio to the baseline.

#include "db/DbServer.h"
#include "game/CategoryManager.h"
#include "game/EntityManager.h"
#include "game/FactoryManager.h"
#include "game/FeatureUnit.h"
#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "gameplay/W2DInputManager.h"
#include "io/AssignRegistry.h"
#include "managers/TextsManagerBase.h"
#include "platform/SystemFolders.h"
#include "views/MessageManager.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/UIBenchScope.h"

namespace MessageManagerBench {

using Clock = std::chrono::steady_clock;

constexpr int kEntities = 500;
// The position in this table links a type to its window in the layout and to its text id. "Hero"
// must stay at index 3, which BenchTexts and the benchmark use as a plain number.
const char* const kTypes[] = {"Hint", "CloseUp", "Tutorial", "Hero", "NPC", "Dream", "Cinematic", "Diary"};

// Stops the whole program on an SQL error, since timings over a half-filled database would mean
// nothing.
void Exec(sqlite3* db, const std::string& sql) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::abort();
    }
}

// Builds the files the bench world is loaded from and returns their folder. mkdtemp replaces the
// X's inside the pattern itself, so that has to be a writable string. The home override is set
// here, which lets the benchmark open the databases through "home:" paths.
std::string MakeFolder() {
    std::string pattern = Platform::SystemFolders::TempFolder() + "/corvane-messagebench-XXXXXX";
    const std::string folder = mkdtemp(pattern.data());
    setenv(Platform::SystemFolders::kHomeOverride, folder.c_str(), 1);
    // An ofstream does not create folders, so both must exist before the files below are opened.
    std::system(("mkdir -p '" + folder + "/export_win32/system' '" + folder + "/ui'").c_str());
    std::ofstream blueprints(folder + "/export_win32/system/blueprints.xml");
    // The type "P" is also the category name in the static database and in the calls that create
    // the entities.
    blueprints << "<?xml version=\"1.0\"?>\n<BluePrints><Entity type=\"P\" cppclass=\"Entity\"/></BluePrints>\n";
    std::ofstream layout(folder + "/ui/windows.xml");
    layout << "<?xml version=\"1.0\"?>\n<Layout>\n";
    for (int i = 0; i < 8; i++) {
        layout << "<Window xAlign=\"CenterX\" yAlign=\"CenterY\" title=\"" << kTypes[i] << "\" texture=\"ui/windows\">"
               << "<Canvas id=\"root\" position=\"" << (i % 4) * 200 - 300 << ", " << (i / 4) * 300 - 150
               << "\" size=\"180, 120\"><Element id=\"background\" size=\"180, 120\"/>"
               << "<Element id=\"patern\" size=\"64, 64\"/><Element id=\"text\" size=\"160, 90\"/>"
               << "<Element id=\"lefttop\" position=\"-90, -60\" size=\"16, 16\"/></Canvas></Window>\n";
    }
    layout << "</Layout>\n";
    return folder;
}

// The static database describes the category "P" and names its instance table; the game database
// holds that table, so the name _Instance_P must match in both.
void MakeDatabases(const std::string& folder) {
    sqlite3* db = nullptr;
    sqlite3_open_v2((folder + "/static.db4").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix");
    Exec(db, "CREATE TABLE _Categories (CategoryName TEXT, IsVirtualCategory INTEGER, IsSpecialCategory INTEGER, "
             "CategoryTemplateTable TEXT, CategoryInstanceTable TEXT)");
    Exec(db, "INSERT INTO _Categories VALUES ('P', 0, 0, '', '_Instance_P')");
    sqlite3_close(db);
    sqlite3_open_v2((folder + "/game.db4").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix");
    // One transaction around all the inserts; without it SQLite would commit each of the 500 rows
    // on its own.
    Exec(db, "BEGIN");
    Exec(db, "CREATE TABLE _Instance_P (_Level TEXT, Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, Name TEXT)");
    for (int r = 0; r < kEntities; r++) {
        // The mask is the last row, so every look-up walks the whole level.
        const std::string name = r == kEntities - 1 ? "character_mask" : "entity_" + std::to_string(r);
        Exec(db, "INSERT INTO _Instance_P VALUES ('hall', randomblob(16), '" + name + "')");
    }
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

// Texts of the eight window types kept in memory, the hero line 300 characters long.
class BenchTexts : public TextsManagerBase {
public:
    // Each text goes into both tables under one id, so the id leads to the words and to the window
    // type. The ids are kept in the order of kTypes, which makes ids[3] the hero line.
    BenchTexts() {
        for (int i = 0; i < 8; i++) {
            Util::Guid id;
            id.Generate();
            ids.Append(id);
            _texts.Add(id, i == 3 ? Util::String(std::string(300, 'w').c_str()) : Util::String(kTypes[i]));
            _windowTypes.Add(id, Util::String(kTypes[i]));
        }
    }
    Util::Array<Util::Guid> ids;
};

// What the baseline updates: the closable timer of an idle window.
class PlainWindow {
public:
    virtual ~PlainWindow() = default;
    // With the default values the test fails at once, so an idle window costs the virtual call and
    // little more. Only a shown window that is not yet closable does the timer's arithmetic.
    virtual void Update(double now) {
        if (shown && !closable) {
            timer += static_cast<float>(now - shownAt);
            closable = timer >= 3.5f;
        }
    }
    bool shown = false;
    bool closable = true;
    float timer = 0.0f;
    double shownAt = 0.0;
};

// The folder and databases come first because the UI scope and the database server load from them.
// The managers and entities follow, then the message manager, and the baseline runs after the
// timed frames.
void BM_MessageManagerFrame(benchmark::State& state) {
    const std::string folder = MakeFolder();
    MakeDatabases(folder);
    Bench::UIScope ui(folder);
    IO::AssignRegistry::Instance()->Setup();
    // Set after Setup, so the bench's folder is the last value given to "export".
    IO::AssignRegistry::Instance()->SetAssign(IO::Assign("export", ("file:///" + folder).c_str()));
    Ptr<Db::DbServer> dbServer = Db::DbServer::Create();
    dbServer->OpenStaticDatabase("home:static.db4");
    dbServer->OpenGameDatabase("home:game.db4");
    Ptr<FeatureUnit> unit = FeatureUnit::Create();
    unit->OnActivate();
    unit->AttachManager(FactoryManager::Create());
    unit->AttachManager(CategoryManager::Create());
    unit->AttachManager(EntityManager::Create());
    // The level must be the one written into the _Level column of the rows.
    CategoryManager::Instance()->LoadInstances("hall");
    const Ptr<Db::ValueTable> table = CategoryManager::Instance()->GetCategory("P").instanceDataset->GetValueTable();
    for (int row = 0; row < table->GetNumRows(); row++) {
        EntityManager::Instance()->AttachEntity(FactoryManager::Instance()->CreateEntityByCategory("P", table, row, false));
    }
    Ptr<GameTimeSource> time = GameTimeSource::Create();
    Ptr<W2DInputManager> input = W2DInputManager::Create();
    Ptr<BenchTexts> texts(new BenchTexts);
    Ptr<MessageManager> manager = MessageManager::Create();
    manager->OnActivate();
    // Without all eight windows and the mask entity the frames would skip the work to be measured,
    // so the run ends here with an error.
    if (manager->GetWindows().Size() != 8 || !EntityManager::Instance()->GetEntityByAttr(
                                                  Attr::Attribute(Attr::Name, Util::String("character_mask")), false)) {
        state.SkipWithError("the bench world did not load");
        return;
    }
    const Util::Guid heroLine = texts->ids[3];
    uint32_t frame = 0;
    double subject = 0.0;
    for (auto _ : state) {
        // On the first turn no text is open, so the line is opened. Once its fade has ended the
        // line is closed, and after the fade-out it is opened again. All of this happens before
        // the clock starts.
        if (!manager->IsMaskFadingIn() && !manager->IsMaskFadingOut()) {
            if (manager->GetCurrentTextId().IsValid()) {
                manager->CloseCurrentWindow();
            } else {
                manager->OpenMessageWindow(heroLine, 0.0f);
            }
        }
        // Game time moves on by 1/60 s under a new frame number, also outside the timed part.
        time->UpdateTime(1.0 / 60.0, ++frame);
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(manager->HandleMouse(Math::float2(500.0f, 400.0f), false));
        benchmark::DoNotOptimize(manager->HandleMouse(Math::float2(500.0f, 400.0f), false));
        manager->OnFrame();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        subject += seconds;
        state.SetIterationTime(seconds);
    }

    // The same names in the same order as in the database, so the plain search too finds its match
    // only at the last index, 499.
    std::vector<std::string> names;
    for (int r = 0; r < kEntities; r++) {
        names.push_back(r == kEntities - 1 ? "character_mask" : "entity_" + std::to_string(r));
    }
    std::vector<PlainWindow*> windows;
    for (int i = 0; i < 8; i++) {
        windows.push_back(new PlainWindow);
    }
    // Puts the window at the hero's index into the state in which Update has work to do; the other
    // seven stay idle.
    windows[3]->shown = true;
    windows[3]->closable = false;
    const std::string wanted = "character_mask";
    double baseline = 0.0;
    for (int64_t i = 0; i < state.iterations(); i++) {
        const Clock::time_point start = Clock::now();
        for (PlainWindow* window : windows) {
            window->Update(static_cast<double>(i) / 60.0);
        }
        int found = -1;
        for (int r = 0; r < kEntities; r++) {
            if (names[static_cast<size_t>(r)] == wanted) {
                found = r;
                break;
            }
        }
        benchmark::DoNotOptimize(found);
        baseline += std::chrono::duration<double>(Clock::now() - start).count();
        // Once the timer has reached 3.5 s, Update marks the window closable and would skip it
        // from then on. Resetting the flag after the time is taken keeps that work in every round.
        windows[3]->closable = false;
    }
    for (PlainWindow* window : windows) {
        delete window;
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["us_per_frame"] = subject / rounds * 1e6;
    // The share of a 2 ms frame: 0.06 s over 3000 frames is 20 microseconds per frame, or 1
    // percent.
    state.counters["pct_of_frame"] = subject / rounds / 0.002 * 100.0;
    state.counters["us_baseline"] = baseline / rounds * 1e6;
    state.counters["ratio"] = subject / baseline;

    // The manager is deactivated and released while the entities and the unit's managers still
    // exist. The databases are closed before the folder holding them is deleted.
    manager->OnDeactivate();
    manager = nullptr;
    EntityManager::Instance()->RemoveAllEntities();
    unit->OnDeactivate();
    dbServer->CloseAll();
    std::system(("rm -rf '" + folder + "'").c_str());
}
// Only the seconds given to SetIterationTime count, so opening and closing the line stay out of
// the result. The fixed 3000 frames cover 50 s of game time.
BENCHMARK(BM_MessageManagerFrame)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);

} // namespace MessageManagerBench
