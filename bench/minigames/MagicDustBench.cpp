// The magic-dust game's frame with ten motes, five of them caught and riding
// with the item, and a click in every frame that tests the free ones under
// the item, against a raw loop moving, bouncing and testing ten plain mote
// records in the same run. Reports us_per_frame, its share of the 2 ms
// frame-time goal (goal: under 2 %) and the ratio to the raw loop.

#include "db/DbServer.h"
#include "db/Reader.h"
#include "game/CategoryManager.h"
#include "game/EntityManager.h"
#include "game/FactoryManager.h"
#include "game/FeatureUnit.h"
#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "game/GlobalAttrsManager.h"
#include "gameplay/W2DInputManager.h"
#include "graphics/input/InputEvent.h"
#include "graphics/input/InputServer.h"
#include "io/AssignRegistry.h"
#include "io/IoServer.h"
#include "minigames/MagicDust.h"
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

namespace MagicDustBench {

using Clock = Bench::ThreadCpuClock;

constexpr int kCaught = 5;
constexpr double kFrameGoalUs = 2000.0;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kArea[4] = {100.0f, 100.0f, 600.0f, 400.0f};
constexpr float kMouse = 900.0f;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Exec(sqlite3* db, const std::string& sql) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::abort();
    }
}

// A float blob in the engine's byte order (the host's).
std::string Floats(std::initializer_list<float> values) {
    std::string hex = "X'";
    static const char digits[] = "0123456789ABCDEF";
    for (const float value : values) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (int i = 0; i < 4; i++) {
            hex += digits[bytes[i] >> 4];
            hex += digits[bytes[i] & 15];
        }
    }
    return hex + "'";
}

// A temp data root whose level "hall" holds the game's entities: ten motes
// spread over the area, the area and the item.
struct World {
    std::string folder;
    Ptr<IO::IoServer> ioServer;
    Ptr<Db::DbServer> dbServer;
    Ptr<FeatureUnit> unit;
    Ptr<GlobalAttrsManager> globals;

    World() {
        std::string pattern = Platform::SystemFolders::TempFolder() + "/corvane-magicdustbench-XXXXXX";
        folder = mkdtemp(pattern.data());
        setenv(Platform::SystemFolders::kHomeOverride, folder.c_str(), 1);
        std::system(("mkdir -p '" + folder + "/export_win32/system'").c_str());
        std::ofstream(folder + "/export_win32/system/blueprints.xml")
            << "<?xml version=\"1.0\"?>\n<BluePrints><Entity type=\"P\" cppclass=\"Entity\"/></BluePrints>\n";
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

    void Row(sqlite3* db, int guid, const std::string& name, float x, float y, float w, float h) {
        Exec(db, "INSERT INTO _Instance_P VALUES ('hall', " + TestSupport::NumberedGuidSql(guid) + ", '" + name +
                     "', " + Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, 0, 1}) + ", " + Floats({w, h, 0, 0}) +
                     ", 1, " + Floats({w, h, 0, 0}) + ")");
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
                 "Transform BLOB, NormalSize BLOB, W2DVisible INTEGER, W2DInputSize BLOB)");
        Exec(db, "CREATE TABLE _Instance_MiniGame (Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, Name TEXT, "
                 "GameType TEXT, GameStatus TEXT, GameLevel TEXT, NormalName TEXT, Text TEXT, Items TEXT, "
                 "ItemsState TEXT)");
        for (int i = 0; i < MagicDust::kMotes; i++) {
            Row(db, 100 + i, "magic_dust_" + std::to_string(i), 150.0f + 50.0f * i, 150.0f + 30.0f * i, 10.0f, 10.0f);
        }
        Row(db, 200, "magicdust_area", kArea[0], kArea[1], kArea[2], kArea[3]);
        Row(db, 201, "magicdust_item", 0.0f, 0.0f, 40.0f, 40.0f);
        Exec(db, "INSERT INTO _Instance_MiniGame VALUES (" + TestSupport::NumberedGuidSql(1) +
                     ", 'magicDust', 'default', 'running', 'hall', '', '', '" + TestSupport::NumberedGuidText(201) +
                     "', '')");
        Exec(db, "COMMIT");
        sqlite3_close(db);
    }
};

// The raw loop's mote.
struct PlainMote {
    float vx, vy, x, y;
    bool caught;
};

void Click(const Ptr<Input::InputServer>& input) {
    input->BeginFrame();
    for (const auto type : {Input::InputEvent::MouseButtonUp, Input::InputEvent::MouseButtonDown}) {
        Input::InputEvent event(type);
        event.SetMouseButton(0);
        event.SetPixelPosition(Math::float2(kMouse, kMouse));
        input->PutEvent(event);
    }
}

void BM_MagicDustFrame(benchmark::State& state) {
    World world;
    Ptr<Input::InputServer> input = Input::InputServer::Create();
    input->Open();
    Ptr<W2DInputManager> picker = W2DInputManager::Create();
    Ptr<GameTimeSource> clock = GameTimeSource::Create();
    Ptr<MagicDust> game = MagicDust::Create();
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
    // Without a play screen the game has no bar: the frame is the motes' work.
    game->Start();
    std::vector<PlainMote> plain;
    for (int i = 0; i < game->GetMotes().Size(); i++) {
        MagicDust::Mote& mote = game->GetMotes()[i];
        mote.caught = i < kCaught;
        plain.push_back({mote.vx, mote.vy, mote.x, mote.y, mote.caught});
    }
    if (plain.size() != static_cast<size_t>(MagicDust::kMotes)) {
        std::abort();
    }
    double subject = 0.0;
    double baseline = 0.0;
    long frames = 0;
    float sink = 0.0f;
    uint32_t frameId = 0;
    for (auto _ : state) {
        clock->UpdateTime(kDt, ++frameId);
        Click(input);
        Clock::time_point start = Clock::now();
        game->OnFrame();
        subject += Seconds(start);
        start = Clock::now();
        // The same work on plain records: move, bounce or follow, then the
        // catch test of the free ones.
        for (PlainMote& mote : plain) {
            mote.x += mote.vx * kDt;
            mote.y += mote.vy * kDt;
            if (!mote.caught) {
                if (mote.x < kArea[0]) {
                    mote.x = kArea[0];
                    mote.vx = -mote.vx;
                }
                if (mote.y < kArea[1]) {
                    mote.y = kArea[1];
                    mote.vy = -mote.vy;
                }
                if (mote.x > kArea[0] + kArea[2]) {
                    mote.x = kArea[0] + kArea[2];
                    mote.vx = -mote.vx;
                }
                if (mote.y > kArea[1] + kArea[3]) {
                    mote.y = kArea[1] + kArea[3];
                    mote.vy = -mote.vy;
                }
                sink += MagicDust::IsUnder(Math::float2(mote.x, mote.y), Math::float2(kMouse, kMouse),
                                           Math::float2(40.0f, 40.0f))
                            ? 1.0f
                            : 0.0f;
            } else if (std::fabs(mote.x - 20.0f) + std::fabs(mote.y - 20.0f) > 20.0f) {
                mote.vx = -mote.vx;
                mote.vy = -mote.vy;
            }
            sink += mote.x + mote.y;
        }
        benchmark::DoNotOptimize(sink);
        baseline += Seconds(start);
        frames++;
    }
    if (game->GetProgress() != 0.0f) {
        // A free mote reached the mouse: the frames no longer measure five caught.
        std::abort();
    }
    input->Close();
    const double usPerFrame = subject * 1e6 / static_cast<double>(frames);
    state.counters["us_per_frame"] = usPerFrame;
    state.counters["share_of_2ms_percent"] = usPerFrame * 100.0 / kFrameGoalUs;
    state.counters["raw_us_per_frame"] = baseline * 1e6 / static_cast<double>(frames);
    state.counters["ratio"] = subject / baseline;
}
BENCHMARK(BM_MagicDustFrame)->Unit(benchmark::kMicrosecond);

} // namespace MagicDustBench
