// The parts panel on a level of 50 picture rows (each one to three models:
// normal, light, close-up) and 52 item rows, over the demo's play-screen
// layout. BM_PartsPanelLoad: the load that builds the pictures, against
// loading the same models directly, in one run (ms_panel, ms_direct; goal:
// ratio within 1.5). BM_PartsPanelFrame: one frame of the panel and the UI
// with five parts flying in and two completed items spinning out, against
// the same frame with no records, in one run (us_records, us_empty).

#include "db/DbServer.h"
#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "game/GlobalAttrsManager.h"
#include "managers/GameMessages.h"
#include "managers/LevelsManager.h"
#include "ui/UIManager.h"
#include "ui/UIRenderer.h"
#include "views/BasePartsInventoryView.h"
#include "views/BasePlayScreenView.h"
#include "views/InterfaceManagerBase.h"
#include "w2d/W2DModel.h"
#include "w2d/W2DModelLoader.h"
#include "wmdl/ModelList.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "support/TempFolder.h"
#include "support/UIBenchScope.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using PartsBenchClock = std::chrono::steady_clock;

// With 50 rows the names run from p0_1 to p47_1, then c0_1 and c1_1.
constexpr int kPartsBenchRows = 50;
// Keep this at 48 or below: rows 0 to kPartsBenchFlights - 1 are announced as flying parts, while
// rows 48 and 49 are announced on their own as the completing ones.
constexpr int kPartsBenchFlights = 5;
constexpr const char* kPartsBenchLevel = "bench";

double PartsBenchSeconds(PartsBenchClock::time_point start) {
    return std::chrono::duration<double>(PartsBenchClock::now() - start).count();
}

// Row i's part: the last two rows are sets of their own whose completed
// items wait in the level.
std::string PartsBenchName(int i) {
    // Row 48 gives c0_1 and row 49 gives c1_1. These must match the c0_complete and c1_complete
    // rows the constructor adds and the two names BM_PartsPanelFrame announces last.
    if (i >= kPartsBenchRows - 2) {
        return "c" + std::to_string(i - (kPartsBenchRows - 2)) + "_1";
    }
    return "p" + std::to_string(i) + "_1";
}

// A temp folder with the models below "wmdl:" and the world database open,
// the UI over the demo's layouts, and the play screen on the level "bench".
struct PartsBenchScope : Bench::UIScope {
    PartsBenchScope() : Bench::UIScope(CORVANE_DEMO_DATA) {
        folder = BenchSupport::MakeTempFolder("corvane-partsbench");
        // An ofstream does not create directories, so this has to exist before the first
        // WriteModel.
        std::filesystem::create_directories(folder + "/wmdl/bench");
        // From here on wmdl:bench/n0.wmdl names wmdl/bench/n0.wmdl in the temp folder, the path
        // WriteModel writes to.
        IO::AssignRegistry::Instance()->SetAssign(IO::Assign("wmdl", ("file:///" + folder + "/wmdl").c_str()));
        std::string sql =
            "CREATE TABLE _Instance_Levels (Id TEXT PRIMARY KEY, Name TEXT, EnterCount INTEGER, Textures TEXT, "
            "LevelInfo TEXT, W2DEnabled INTEGER);"
            "INSERT INTO _Instance_Levels VALUES ('bench', 'bench', 0, '', '', 1);"
            "CREATE TABLE _Instance_Picto (_Level TEXT, Name TEXT, W2DGraphics TEXT, "
            "W2DGraphicsEnd TEXT, W2DGraphicsCloseUp TEXT, W2DVisible INTEGER);"
            "CREATE TABLE _Instance_Item (Guid BLOB, _Level TEXT, Name TEXT, W2DEnabled INTEGER, NormalName TEXT, "
            "W2DItemPictoGraphics TEXT);";
        for (int i = 0; i < kPartsBenchRows; i++) {
            // The row number modulo 3 picks the models: 0 has the normal one only, 1 adds the
            // light one, 2 adds light and close-up. That is 17, 17 and 16 rows, so 17 + 34 + 48 =
            // 99 models. A missing one is stored as empty text and gets no file.
            const std::string n = std::to_string(i);
            const std::string light = i % 3 >= 1 ? "bench/l" + n : "";
            const std::string closeUp = i % 3 == 2 ? "bench/c" + n : "";
            sql += "INSERT INTO _Instance_Picto VALUES ('bench', '" + PartsBenchName(i) + "', 'bench/n" + n +
                   "', '" + light + "', '" + closeUp + "', 1);";
            // The part's name is the same in both tables. randomblob(16) gives each row its own
            // 16-byte Guid.
            sql += "INSERT INTO _Instance_Item VALUES (randomblob(16), 'bench', '" + PartsBenchName(i) +
                   "', 1, '', 'bench/picto');";
            for (const std::string& model : {"bench/n" + n, light, closeUp}) {
                if (!model.empty()) {
                    WriteModel(model, 64.0f);
                    models.push_back(model);
                }
            }
        }
        // bench/done is listed twice per set, so LoadDirect loads it four times and its list comes
        // to 99 + 4 = 103 entries. bench/picto and bench/big are written below but stay off the
        // list.
        for (const char* set : {"c0", "c1"}) {
            sql += std::string("INSERT INTO _Instance_Item VALUES (randomblob(16), 'bench', '") + set +
                   "_complete', 1, '', 'bench/done');";
            // An element and an animated record each.
            models.push_back("bench/done");
            models.push_back("bench/done");
        }
        for (const char* model : {"bench/done", "bench/picto", "bench/big"}) {
            WriteModel(model, 96.0f);
        }
        sqlite3* world = nullptr;
        sqlite3_open((folder + "/world.db4").c_str(), &world);
        // Without its tables the benchmark would time an empty level, so a failed setup ends the
        // process.
        if (sqlite3_exec(world, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::abort();
        }
        // This connection is done before the database server opens the same file.
        sqlite3_close(world);
        db->OpenGameDatabase((folder + "/world.db4").c_str());
        globals->SetString(Attr::CurrentLevel, kPartsBenchLevel);
        levels->OnActivate();
        levels->OnLoad();
        screen->SetLayoutFile("playscreen.xml");
        screen->OnActivate();
        screen->Show();
    }
    // The body runs before the members are destroyed, so the screen and the levels shut down while
    // the servers still exist. The database is closed before its file is deleted.
    ~PartsBenchScope() {
        screen->OnDeactivate();
        levels->OnDeactivate();
        db->CloseAll();
        std::error_code ignored;
        // The error_code overload reports a failed delete instead of throwing, and an exception
        // leaving a destructor would end the program.
        std::filesystem::remove_all(folder, ignored);
    }

    void WriteModel(const std::string& model, float size) const {
        Wmdl::ModelSource source;
        source.name = model;
        source.texture = "bench/parts";
        const float corners[4][2] = {{0, 0}, {size, 0}, {size, size}, {0, size}};
        for (int i = 0; i < 4; i++) {
            source.points[i][0] = corners[i][0];
            source.points[i][1] = corners[i][1];
            // Texture coordinates count in units of 128 pixels: a 64 pixel model reaches 0.5, a 96
            // pixel one 0.75.
            source.uvs[i][0] = corners[i][0] / 128.0f;
            source.uvs[i][1] = corners[i][1] / 128.0f;
        }
        // The temporary stream closes at the end of the statement, so the file is complete when
        // WriteModel returns. Binary mode keeps newline bytes unchanged.
        std::ofstream(folder + "/wmdl/" + model + ".wmdl", std::ios::binary) << Wmdl::WriteModel(source);
    }

    // A load of the level that builds the pictures anew.
    double Load() {
        BasePartsInventoryView& panel = *screen->GetPartsPanel();
        // The reset runs while another level is current, and the bench level is put back before
        // the clock starts. Only OnLoad is timed.
        globals->SetString(Attr::CurrentLevel, "menu_final");
        panel.OnReset();
        globals->SetString(Attr::CurrentLevel, kPartsBenchLevel);
        const PartsBenchClock::time_point start = PartsBenchClock::now();
        panel.OnLoad();
        return PartsBenchSeconds(start);
    }
    // The same models loaded and let go, as the panel does, without elements.
    double LoadDirect() const {
        const PartsBenchClock::time_point start = PartsBenchClock::now();
        for (const std::string& name : models) {
            Ptr<W2D::W2DModel> model = W2D::W2DModel::Create();
            model->SetResourceId(("wmdl:" + name + ".wmdl").c_str());
            model->SetLoader(W2D::W2DModelLoader::Create());
            // Set before Load, so that the loading is done inside the timed loop and not left to
            // run later.
            model->SetAsyncEnabled(false);
            benchmark::DoNotOptimize(model->Load());
            benchmark::DoNotOptimize(model->GetTextureName());
            model->SetLoader(nullptr);
            model->Unload();
        }
        return PartsBenchSeconds(start);
    }
    // One frame in which almost no game time passes: the animations stay
    // under way for every frame measured.
    double Frame() {
        const PartsBenchClock::time_point start = PartsBenchClock::now();
        // The step is 0.1 microseconds of game time: a million measured frames add up to only 0.1
        // s. The frame number still rises by one per call, across warm-up, empty and measured
        // frames alike.
        time->UpdateTime(1.0e-7, ++frame);
        screen->GetPartsPanel()->OnFrame();
        manager->Update();
        manager->Render();
        renderer->Flush();
        return PartsBenchSeconds(start);
    }
    // Each call makes a new Guid, so two calls are two items even under one name. An empty big
    // picture marks a part that does not fly. The message goes straight to the panel's handler, so
    // the caller can check the records right afterwards.
    void Announce(const std::string& name, bool flies) {
        Ptr<W2DGameFeature::StartAddingItemToInventoryMsg> message =
            W2DGameFeature::StartAddingItemToInventoryMsg::Create();
        message->guid.Generate();
        message->name = name.c_str();
        message->kind = "Item";
        message->picto = "bench/picto";
        message->big = flies ? "bench/big" : "";
        message->position = Math::float4(100.0f, 100.0f, 0.0f, 1.0f);
        message->pictoSize = Math::float2(48.0f, 48.0f);
        message->bigSize = Math::float2(96.0f, 96.0f);
        screen->GetPartsPanel()->HandleMessage(message.Cast<Messaging::Message>());
    }

    std::string folder;
    std::vector<std::string> models;
    // Members are created in this order and destroyed in reverse, so the screen goes first and the
    // database server after everything that was created on top of it.
    Ptr<Db::DbServer> db = Db::DbServer::Create();
    Ptr<GlobalAttrsManager> globals = GlobalAttrsManager::Create();
    Ptr<GameTimeSource> time = GameTimeSource::Create();
    Ptr<InterfaceManagerBase> interface = InterfaceManagerBase::Create();
    Ptr<LevelsManager> levels = LevelsManager::Create();
    Ptr<BasePlayScreenView> screen = BasePlayScreenView::Create();
    uint32_t frame = 0;
};

void BM_PartsPanelLoad(benchmark::State& state) {
    PartsBenchScope scope;
    // One untimed round of each kind, so that neither side pays for first use in the figures.
    scope.Load();
    scope.LoadDirect();
    double panelSeconds = 0.0;
    for (auto _ : state) {
        const double seconds = scope.Load();
        panelSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    benchmark::DoNotOptimize(scope.screen->GetPartsPanel()->GetPictures().Size());
    double directSeconds = 0.0;
    // state.iterations() is final once the loop above has ended, so both sums cover the same
    // number of rounds and their quotient is a fair ratio.
    for (int64_t i = 0; i < state.iterations(); i++) {
        directSeconds += scope.LoadDirect();
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["ms_panel"] = panelSeconds / rounds * 1e3;
    state.counters["ms_direct"] = directSeconds / rounds * 1e3;
    state.counters["ratio"] = panelSeconds / directSeconds;
    state.counters["pictures"] = scope.screen->GetPartsPanel()->GetPictures().Size();
}
BENCHMARK(BM_PartsPanelLoad)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PartsPanelFrame(benchmark::State& state) {
    PartsBenchScope scope;
    scope.Load();
    scope.screen->ShowPartsPanel();
    // Set before the warm-up, so the empty and the measured frames run with the panel in the same
    // state.
    scope.screen->GetPartsPanel()->SetKeepOpen(true);
    for (int i = 0; i < 30; i++) {
        scope.Frame();
    }
    // The empty frames first, then the same with the records under way.
    double emptySeconds = 0.0;
    // A fixed count, because this part runs outside the state loop. Its sum is therefore divided
    // by emptyRounds and the records' sum by state.iterations().
    const int64_t emptyRounds = 2000;
    for (int64_t i = 0; i < emptyRounds; i++) {
        emptySeconds += scope.Frame();
    }
    for (int i = 0; i < kPartsBenchFlights; i++) {
        scope.Announce(PartsBenchName(i), true);
    }
    // Each set has a single part, so announcing it completes the set and starts the completed
    // item.
    scope.Announce("c0_1", false);
    scope.Announce("c1_1", false);
    const BasePartsInventoryView& panel = *scope.screen->GetPartsPanel();
    // Five flights and two completing parts make 7 records, with 2 completed items. Any other
    // count would time the wrong work, so the run is reported as an error.
    if (panel.GetPartRecords().Size() != kPartsBenchFlights + 2 || panel.GetCompletedItems().Size() != 2) {
        state.SkipWithError("the records did not start");
        return;
    }
    double recordSeconds = 0.0;
    for (auto _ : state) {
        const double seconds = scope.Frame();
        recordSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    // Checked after the loop, since a finished flight would have made the later frames cheaper.
    // Returning here leaves the counters unset.
    if (panel.GetPartRecords()[0].done) {
        state.SkipWithError("the flights ended while measured");
        return;
    }
    state.counters["us_records"] = recordSeconds / static_cast<double>(state.iterations()) * 1e6;
    state.counters["us_empty"] = emptySeconds / static_cast<double>(emptyRounds) * 1e6;
}
BENCHMARK(BM_PartsPanelFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
