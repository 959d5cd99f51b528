// The invisible-items game's frame with 20 items on a level of 200 entities:
// two picks at the mouse, a look-up of every item by its Guid, a colour and a
// visibility message to each, against a raw loop computing the same distances
// and alphas over 20 plain records in the same run. Reports us_per_frame, its
// share of the 2 ms frame-time goal (goal: under 5 %) and the ratio to the
// raw loop.

#include "db/DbServer.h"
#include "db/Reader.h"
#include "game/CategoryManager.h"
#include "game/EntityManager.h"
#include "game/FactoryManager.h"
#include "game/FeatureUnit.h"
#include "game/GameAttributes.h"
#include "game/GlobalAttrsManager.h"
#include "gameplay/W2DInputManager.h"
#include "graphics/input/InputServer.h"
#include "io/AssignRegistry.h"
#include "io/IoServer.h"
#include "minigames/InvisibleItems.h"
#include "platform/SystemFolders.h"
#include "support/NumberedGuids.h"
#include "support/ThreadCpuClock.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace InvisibleItemsBench {

using Clock = Bench::ThreadCpuClock;

constexpr int kEntities = 200;
constexpr int kItems = 20;
constexpr double kFrameGoalUs = 2000.0;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Exec(sqlite3* db, const std::string& sql) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::abort();
    }
}

std::string Blob(const float* values, int n) {
    std::string hex = "X'";
    const auto* bytes = reinterpret_cast<const unsigned char*>(values);
    static const char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < n * 4; i++) {
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 15];
    }
    return hex + "'";
}

float ItemX(int r) {
    return static_cast<float>((r * 37) % 924);
}

float ItemY(int r) {
    return static_cast<float>((r * 53) % 668);
}

// A temp data root whose level "hall" holds the entities of the category
// "P", 40 x 40 each; the first 20 are the game's items.
struct World {
    std::string folder;
    Ptr<IO::IoServer> ioServer;
    Ptr<Db::DbServer> dbServer;
    Ptr<FeatureUnit> unit;
    Ptr<GlobalAttrsManager> globals;

    World() {
        std::string pattern = Platform::SystemFolders::TempFolder() + "/corvane-invisiblebench-XXXXXX";
        folder = mkdtemp(pattern.data());
        setenv(Platform::SystemFolders::kHomeOverride, folder.c_str(), 1);
        std::system(("mkdir -p '" + folder + "/export_win32/system'").c_str());
        std::ofstream blueprints(folder + "/export_win32/system/blueprints.xml");
        blueprints << "<?xml version=\"1.0\"?>\n<BluePrints><Entity type=\"P\" cppclass=\"Entity\"/></BluePrints>\n";
        blueprints.close();
        MakeDatabases();
        ioServer = IO::IoServer::Create();
        IO::AssignRegistry::Instance()->Setup();
        dbServer = Db::DbServer::Create();
        dbServer->OpenStaticDatabase("home:static.db4");
        dbServer->OpenGameDatabase("home:game.db4");
        unit = FeatureUnit::Create();
        unit->OnActivate();
        globals = GlobalAttrsManager::Create();
        globals->SetString(Attr::CurrentLevel, "hall");
        unit->AttachManager(FactoryManager::Create());
        unit->AttachManager(CategoryManager::Create());
        unit->AttachManager(EntityManager::Create());
        CategoryManager::Instance()->LoadInstances("hall");
        const Ptr<Db::ValueTable> table = CategoryManager::Instance()->GetCategory("P").instanceDataset->GetValueTable();
        for (int row = 0; row < table->GetNumRows(); row++) {
            EntityManager::Instance()->AttachEntity(
                FactoryManager::Instance()->CreateEntityByCategory("P", table, row, false));
        }
    }
    ~World() {
        EntityManager::Instance()->RemoveAllEntities();
        unit->OnDeactivate();
        dbServer->CloseAll();
        std::system(("rm -rf '" + folder + "'").c_str());
    }

    void MakeDatabases() {
        sqlite3* db = nullptr;
        sqlite3_open_v2((folder + "/static.db4").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix");
        Exec(db, "CREATE TABLE _Categories (CategoryName TEXT, IsVirtualCategory INTEGER, IsSpecialCategory INTEGER, "
                 "CategoryTemplateTable TEXT, CategoryInstanceTable TEXT)");
        Exec(db, "INSERT INTO _Categories VALUES ('P', 0, 0, '', '_Instance_P')");
        sqlite3_close(db);
        sqlite3_open_v2((folder + "/game.db4").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix");
        Exec(db, "BEGIN");
        Exec(db, "CREATE TABLE _Instance_P (_Level TEXT, Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, Name TEXT, "
                 "Transform BLOB, NormalSize BLOB, W2DEnabled INTEGER, W2DVisible INTEGER, W2DInputSize BLOB)");
        Exec(db, "CREATE TABLE _Instance_MiniGame (Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, Name TEXT, "
                 "GameType TEXT, GameStatus TEXT, GameLevel TEXT, NormalName TEXT, Text TEXT, Items TEXT, "
                 "ItemsState TEXT)");
        const float size[4] = {40.0f, 40.0f, 0.0f, 0.0f};
        std::string items;
        for (int r = 0; r < kEntities; r++) {
            const float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, ItemX(r), ItemY(r), static_cast<float>(r), 1};
            Exec(db, "INSERT INTO _Instance_P VALUES ('hall', " + TestSupport::NumberedGuidSql(1000 + r) + ", 'n" +
                         std::to_string(r) + "', " + Blob(matrix, 16) + ", " + Blob(size, 4) + ", 1, 1, " +
                         Blob(size, 4) + ")");
            if (r < kItems) {
                items += (items.empty() ? "" : ";") + TestSupport::NumberedGuidText(1000 + r);
            }
        }
        Exec(db, "INSERT INTO _Instance_MiniGame VALUES (" + TestSupport::NumberedGuidSql(1) +
                     ", 'things', 'invisibleitems', 'running', 'hall', '', '', '" + items + "', '')");
        Exec(db, "COMMIT");
        sqlite3_close(db);
    }
};

// The raw loop's record of an item.
struct PlainItem {
    float x, y, w, h;
    bool enabled;
};

void BM_InvisibleItemsFrame(benchmark::State& state) {
    World world;
    Ptr<Input::InputServer> input = Input::InputServer::Create();
    input->Open();
    Ptr<W2DInputManager> picker = W2DInputManager::Create();
    Ptr<InvisibleItems> game = InvisibleItems::Create();
    {
        Ptr<Db::Reader> reader = Db::Reader::Create();
        reader->SetDatabase(world.dbServer->GetGameDatabase());
        reader->SetTableName("_Instance_MiniGame");
        if (!reader->Open() || reader->GetNumRows() != 1) {
            std::abort();
        }
        reader->SetToRow(0);
        game->SetupFromRow(reader);
        reader->Close();
    }
    std::vector<PlainItem> plain;
    for (int r = 0; r < kItems; r++) {
        plain.push_back({ItemX(r), ItemY(r), 40.0f, 40.0f, true});
    }
    double subject = 0.0;
    double baseline = 0.0;
    long frames = 0;
    float sink = 0.0f;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        game->OnFrame();
        subject += Seconds(start);
        start = Clock::now();
        // The same work on plain records: nearest distance, alpha per item.
        const float mx = 0.0f;
        const float my = 0.0f;
        float nearest = 200.0f;
        for (const PlainItem& item : plain) {
            if (!item.enabled) {
                continue;
            }
            const float dx = mx - (item.x + item.w / 2.0f);
            const float dy = my - (item.y + item.h / 2.0f);
            const float d = std::sqrt(dx * dx + dy * dy);
            nearest = d < nearest ? d : nearest;
            sink += InvisibleItems::AlphaAt(d);
        }
        sink += static_cast<float>(InvisibleItems::RadarLevel(10, nearest, 200.0f));
        benchmark::DoNotOptimize(sink);
        baseline += Seconds(start);
        frames++;
    }
    input->Close();
    const double usPerFrame = subject * 1e6 / static_cast<double>(frames);
    state.counters["us_per_frame"] = usPerFrame;
    state.counters["share_of_2ms_percent"] = usPerFrame * 100.0 / kFrameGoalUs;
    state.counters["raw_us_per_frame"] = baseline * 1e6 / static_cast<double>(frames);
    state.counters["ratio"] = subject / baseline;
}
BENCHMARK(BM_InvisibleItemsFrame)->Unit(benchmark::kMicrosecond);

} // namespace InvisibleItemsBench
