// A level switch's save and load passes of the levels and inventory managers
// (30 level rows, 100 inventory records, each record's picture measured on
// load) against the same rows written with Db::Writer and read with
// Db::Reader plus the same model loads, on the same world database. And the
// inventory's GetModelSize, which loads its model at every call, against one
// direct load of the same model. Named ..._Managers / ..._Plain and
// ..._Inventory / ..._Direct: the time of the first over the second is the
// ratio the goals are about (a switch within 1.3x).

#include "db/Column.h"
#include "db/Database.h"
#include "db/DbServer.h"
#include "db/Reader.h"
#include "db/Writer.h"
#include "game/FeatureUnit.h"
#include "game/GameAttributes.h"
#include "game/GlobalAttrsManager.h"
#include "io/AssignRegistry.h"
#include "io/IoServer.h"
#include "managers/InventoryManager.h"
#include "managers/LevelsManager.h"
#include "support/NumberedGuids.h"
#include "support/TempFolder.h"
#include "w2d/W2DModel.h"
#include "w2d/W2DModelLoader.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The world is seeded with this many level rows and the plain pass writes the same number, so both
// sides of the comparison move equal data.
constexpr int kLevels = 30;
// Items are numbered 1 to 100, not from 0, both in the seeded rows and in the plain pass's guids.
// The managers pass also checks its final item count against this value.
constexpr int kItems = 100;

// One 96 x 96 quad, as the model writer writes an inventory picture.
std::string PictoModel() {
    // The lambdas below append raw bytes in the machine's own byte order, with no padding between
    // fields, so the order of the calls is the file layout.
    std::string bytes;
    auto u16 = [&bytes](uint16_t v) { bytes.append(reinterpret_cast<const char*>(&v), 2); };
    auto u32 = [&bytes](uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    auto f32 = [&u32](float f) {
        // The float's bits are copied into an integer with memcpy, which avoids the undefined
        // behaviour of reading a float through an integer pointer.
        uint32_t v;
        std::memcpy(&v, &f, 4);
        u32(v);
    };
    // The parameter is a reference to an array of five chars, so only a literal of four characters
    // plus its terminator compiles.
    auto tag = [&u32](const char(&code)[5]) { u32(Util::FourCC(code).AsUInt()); };
    tag("WMDL");
    u32(1);
    tag("WPTS");
    // The point count has to match the rows of corners written below, four floats for each.
    u16(4);
    const float corners[4][2] = {{0, 0}, {96, 0}, {96, 96}, {0, 96}};
    for (const auto& c : corners) {
        f32(c[0]);
        f32(c[1]);
        f32(0.0f);
        f32(1.0f);
    }
    tag("STNM");
    // The length goes before the text and has to equal the number of bytes appended next, three
    // for "tex".
    u16(3);
    bytes += "tex";
    tag("<WMD");
    return bytes;
}

// The world of a saved game on a temp folder: 30 levels, 100 held items
// whose pictures share one model, and the database and IO servers.
class World {
public:
    // Both servers are member initializers, so they already exist when this body runs. The body
    // writes the model file, points "wmdl:" at it, fills the database through a plain SQLite
    // connection and only then opens it through the database server.
    World() {
        _folder = BenchSupport::MakeTempFolder("corvane-inventorybench");
        std::filesystem::create_directories(_folder + "/models/items");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything can load it.
        std::ofstream(_folder + "/models/items/picto.wmdl", std::ios::binary) << PictoModel();
        // With this assign "wmdl:items/picto.wmdl" leads to models/items/picto.wmdl in the temp
        // folder, the name that LoadModelSize builds from "items/picto".
        IO::AssignRegistry::Instance()->SetAssign(IO::Assign("wmdl", ("file:///" + _folder + "/models").c_str()));
        sqlite3* world = nullptr;
        sqlite3_open((_folder + "/world.db4").c_str(), &world);
        // All statements are gathered in one string, since sqlite3_exec runs a whole list
        // separated by semicolons. ON CONFLICT REPLACE makes an insert with a known Id replace the
        // old row, so writing the same 30 levels again does not add rows.
        std::string sql =
            "CREATE TABLE _Instance_Levels (Id TEXT PRIMARY KEY ON CONFLICT REPLACE, Name TEXT, EnterCount INTEGER, "
            "Textures TEXT, LevelInfo TEXT, W2DEnabled INTEGER);";
        for (int i = 0; i < kLevels; i++) {
            const std::string name = "level_" + std::to_string(i);
            sql += "INSERT INTO _Instance_Levels VALUES ('" + name + "', '" + name + "', 3, '', '', 1);";
        }
        // This key has no conflict clause, so inserting a guid that is already there would fail.
        // The plain pass asks its item writer to replace the table instead.
        sql += "CREATE TABLE _Inventory (Guid BLOB PRIMARY KEY, Name TEXT, NormalName TEXT, W2DItemPictoGraphics TEXT);";
        for (int i = 1; i <= kItems; i++) {
            // The guid text is spliced in without quotes, so NumberedGuidSql has to return a
            // complete SQL value by itself.
            sql += "INSERT INTO _Inventory VALUES (" + TestSupport::NumberedGuidSql(i) + ", 'part_" + std::to_string(i) +
                   "', 'Part " + std::to_string(i) + "', 'items/picto');";
        }
        if (sqlite3_exec(world, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::abort();
        }
        // The seeding connection is closed before the database server opens the same file, so it
        // can hold no lock on it.
        sqlite3_close(world);
        _dbServer->OpenGameDatabase((_folder + "/world.db4").c_str());
    }
    ~World() {
        // The databases are closed before their folder is deleted. The server is still alive here,
        // because members are destroyed after the destructor's body.
        _dbServer->CloseAll();
        std::filesystem::remove_all(_folder);
    }

private:
    std::string _folder;
    // Members are built in this order and destroyed in reverse, so the IO server exists before the
    // database server and outlives it.
    Ptr<IO::IoServer> _io = IO::IoServer::Create();
    Ptr<Db::DbServer> _dbServer = Db::DbServer::Create();
};

// Takes the name without scheme or extension and returns the width and height of the model's
// bounding box. Each call creates a new model object, so a caller pays for a load every time.
Math::float2 LoadModelSize(const char* name) {
    Ptr<W2D::W2DModel> model = W2D::W2DModel::Create();
    model->SetResourceId(Util::String("wmdl:") + name + ".wmdl");
    model->SetLoader(W2D::W2DModelLoader::Create());
    // With asynchronous loading off, Load has done its work when it returns, and the bounding box
    // can be read straight after it.
    model->SetAsyncEnabled(false);
    model->Load();
    const Math::bbox& box = model->GetBoundingBox();
    // The box is only a reference obtained from the model, so the size is computed into a value of
    // its own before the model is unloaded.
    const Math::float2 size(box.pmax.x() - box.pmin.x(), box.pmax.y() - box.pmin.y());
    model->SetLoader(nullptr);
    model->Unload();
    return size;
}

void BM_LevelSwitchPasses_Managers(benchmark::State& state) {
    World world;
    Ptr<FeatureUnit> unit = FeatureUnit::Create();
    Ptr<GlobalAttrsManager> globals = GlobalAttrsManager::Create();
    Ptr<LevelsManager> levels = LevelsManager::Create();
    Ptr<InventoryManager> inventory = InventoryManager::Create();
    unit->OnActivate();
    unit->AttachManager(globals.Cast<Game::Manager>());
    unit->AttachManager(levels.Cast<Game::Manager>());
    unit->AttachManager(inventory.Cast<Game::Manager>());
    globals->SetString(Attr::CurrentLevel, "level_7");
    // This first load is not timed. It fills the managers from the seeded rows, so the first timed
    // save has levels and items to write.
    levels->OnLoad();
    inventory->OnLoad();
    // Saving comes before loading, so each round reads back what it has just written and the next
    // round starts from the same data.
    for (auto _ : state) {
        levels->OnSave();
        inventory->OnSave();
        levels->OnLoad();
        inventory->OnLoad();
    }
    // The check runs once after the timed loop. A save or load that dropped or doubled records
    // would make the timing meaningless, so any count other than 100 marks the run as failed.
    if (inventory->GetItems().Size() != kItems) {
        state.SkipWithError("the inventory lost items");
    }
    // The world was declared first and is destroyed last, so its database is still open while the
    // unit shuts down.
    unit->OnDeactivate();
}

void BM_LevelSwitchPasses_Plain(benchmark::State& state) {
    World world;
    const Ptr<Db::Database> database = Db::DbServer::Instance()->GetGameDatabase();
    // The guids are made once outside the loop, so their cost stays out of the timing. Index 0
    // holds guid number 1, matching the seeded rows.
    Util::Array<Util::Guid> guids;
    for (int i = 1; i <= kItems; i++) {
        guids.Append(TestSupport::NumberedGuid(i));
    }
    for (auto _ : state) {
        Ptr<Db::Writer> levelWriter = Db::Writer::Create();
        levelWriter->SetDatabase(database);
        levelWriter->SetTableName("_Instance_Levels");
        levelWriter->AddColumn(Db::Column(Attr::Id, Db::Column::Primary));
        levelWriter->AddColumn(Db::Column(Attr::Name, Db::Column::Default));
        levelWriter->AddColumn(Db::Column(Attr::EnterCount, Db::Column::Default));
        levelWriter->AddColumn(Db::Column(Attr::W2DEnabled, Db::Column::Default));
        levelWriter->Open();
        for (int i = 0; i < kLevels; i++) {
            // These are the seeded Ids again, level_0 to level_29, so the rows meet the table's
            // replace rule.
            const Util::String name = Util::String("level_") + Util::String::FromInt(i);
            levelWriter->BeginRow();
            levelWriter->SetString(Attr::Id, name);
            levelWriter->SetString(Attr::Name, name);
            levelWriter->SetInt(Attr::EnterCount, 3);
            levelWriter->SetBool(Attr::W2DEnabled, true);
            levelWriter->EndRow();
        }
        levelWriter->Close();
        Ptr<Db::Writer> itemWriter = Db::Writer::Create();
        itemWriter->SetDatabase(database);
        itemWriter->SetTableName("_Inventory");
        itemWriter->SetReplaceTable(true);
        itemWriter->AddColumn(Db::Column(Attr::Guid, Db::Column::Primary));
        itemWriter->AddColumn(Db::Column(Attr::Name, Db::Column::Default));
        itemWriter->AddColumn(Db::Column(Attr::NormalName, Db::Column::Default));
        itemWriter->AddColumn(Db::Column(Attr::W2DItemPictoGraphics, Db::Column::Default));
        itemWriter->Open();
        for (int i = 0; i < kItems; i++) {
            itemWriter->BeginRow();
            itemWriter->SetGuid(Attr::Guid, guids[i]);
            // The texts are the same for every item here, so only the guid tells the rows apart.
            itemWriter->SetString(Attr::Name, "part");
            itemWriter->SetString(Attr::NormalName, "Part");
            itemWriter->SetString(Attr::W2DItemPictoGraphics, "items/picto");
            itemWriter->EndRow();
        }
        itemWriter->Close();

        Ptr<Db::Reader> levelReader = Db::Reader::Create();
        levelReader->SetDatabase(database);
        levelReader->SetTableName("_Instance_Levels");
        levelReader->Open();
        for (int row = 0; row < levelReader->GetNumRows(); row++) {
            // The getters below read from the current row, so the reader has to be moved before
            // them. DoNotOptimize keeps the compiler from dropping values that nothing else uses.
            levelReader->SetToRow(row);
            benchmark::DoNotOptimize(levelReader->GetString(Attr::Name).AsCharPtr());
            benchmark::DoNotOptimize(levelReader->GetInt(Attr::EnterCount));
            benchmark::DoNotOptimize(levelReader->GetString(Attr::Textures).AsCharPtr());
            benchmark::DoNotOptimize(levelReader->GetString(Attr::LevelInfo).AsCharPtr());
            benchmark::DoNotOptimize(levelReader->GetBool(Attr::W2DEnabled));
        }
        levelReader->Close();
        Ptr<Db::Reader> itemReader = Db::Reader::Create();
        itemReader->SetDatabase(database);
        itemReader->SetTableName("_Inventory");
        itemReader->Open();
        for (int row = 0; row < itemReader->GetNumRows(); row++) {
            itemReader->SetToRow(row);
            benchmark::DoNotOptimize(itemReader->GetGuid(Attr::Guid));
            benchmark::DoNotOptimize(itemReader->GetString(Attr::Name).AsCharPtr());
            benchmark::DoNotOptimize(itemReader->GetString(Attr::NormalName).AsCharPtr());
            // The model is loaded for every row although all 100 rows name the same picture, to
            // match the measuring that the inventory does per record.
            benchmark::DoNotOptimize(LoadModelSize(itemReader->GetString(Attr::W2DItemPictoGraphics).AsCharPtr()));
        }
        itemReader->Close();
    }
}

void BM_GetModelSize_Inventory(benchmark::State& state) {
    World world;
    Ptr<InventoryManager> inventory = InventoryManager::Create();
    for (auto _ : state) {
        benchmark::DoNotOptimize(inventory->GetModelSize("items/picto"));
    }
}

void BM_GetModelSize_Direct(benchmark::State& state) {
    // The loop never names this object, but it has to live as long as the loop: it owns the model
    // file and sets the "wmdl" assign that the load goes through.
    World world;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadModelSize("items/picto"));
    }
}

// Both halves of a pair use the same unit, so their times can be divided directly: 260 over 200
// microseconds would be a ratio of 1.3.
BENCHMARK(BM_LevelSwitchPasses_Managers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelSwitchPasses_Plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetModelSize_Inventory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetModelSize_Direct)->Unit(benchmark::kMicrosecond);

} // namespace
