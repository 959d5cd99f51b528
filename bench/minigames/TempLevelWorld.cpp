/*
 * Builds a small level in a temporary folder and brings the engine up on it, so that a benchmark
 * can time a mini-game against real databases and entities. The constructor writes the files
 * first, then opens them through the servers, loads the level's rows and attaches an entity for
 * each. A benchmark then fills its game from the single game row, and the destructor undoes the
 * set-up before it deletes the folder. The steps depend on each other, so their order matters.
 */
#include "minigames/TempLevelWorld.h"

#include "db/DbServer.h"
#include "db/Reader.h"
#include "game/CategoryManager.h"
#include "game/EntityManager.h"
#include "game/FactoryManager.h"
#include "game/FeatureUnit.h"
#include "game/GameAttributes.h"
#include "game/GlobalAttrsManager.h"
#include "io/AssignRegistry.h"
#include "io/IoServer.h"
#include "minigames/MiniGame.h"
#include "platform/SystemFolders.h"
#include "support/NumberedGuids.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace MiniGamesBench {

void Exec(sqlite3* db, const std::string& sql) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::abort();
    }
}

// Takes the bytes in memory order, eight hex digits a float: on a little-endian machine the single
// value 1.0f gives X'0000803F'. With n at 0 the result is the empty blob X''.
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

std::string TransformBlob(float x, float y, float z) {
    // The translation sits in elements 12 to 14, the last row of four.
    const float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
    return Blob(matrix, 16);
}

namespace {

void FillEntities(sqlite3* db, const std::vector<TempLevelWorld::Entity>& entities, const TempLevelWorld::Game& game) {
    for (size_t r = 0; r < entities.size(); r++) {
        const TempLevelWorld::Entity& e = entities[r];
        const float size[4] = {e.w, e.h, 0.0f, 0.0f};
        // Values go in by position, so they must follow the column list of the constructor below,
        // after _Level. The list index becomes the depth: the third entity gets z = 2. The table
        // replaces on a Guid conflict, so of two entities with one number only the later row
        // stays.
        Exec(db, "INSERT INTO _Instance_P VALUES ('hall', " + TestSupport::NumberedGuidSql(e.guid) + ", '" + e.name +
                     "', " + TransformBlob(e.x, e.y, static_cast<float>(r)) + ", " + Blob(size, 4) + ", 1, 1, " +
                     Blob(size, 4) + ", '" + e.model + "')");
    }
    Exec(db, "INSERT INTO _Instance_MiniGame VALUES (" + TestSupport::NumberedGuidSql(1) + ", '" + game.name + "', '" +
                 game.type + "', '" + game.status + "', 'hall', '', '', '" + game.items + "', '" + game.itemsState +
                 "')");
}

} // namespace

TempLevelWorld::TempLevelWorld(const std::string& tag, const std::vector<Entity>& entities, const Game& game)
    : TempLevelWorld(tag,
                     "Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, Name TEXT, Transform BLOB, NormalSize BLOB, "
                     "W2DEnabled INTEGER, W2DVisible INTEGER, W2DInputSize BLOB, W2DGraphics TEXT",
                     [&](sqlite3* db) { FillEntities(db, entities, game); }) {}

// The other constructor delegates here; its lambda may hold references to its arguments because
// fill runs before this body ends.
TempLevelWorld::TempLevelWorld(const std::string& tag, const std::string& columns, const Fill& fill) {
    std::string pattern = Platform::SystemFolders::TempFolder() + "/corvane-" + tag + "-XXXXXX";
    _folder = mkdtemp(pattern.data());
    // Must come before the "home:" paths are opened below, and replaces a value already set.
    setenv(Platform::SystemFolders::kHomeOverride, _folder.c_str(), 1);
    std::system(("mkdir -p '" + _folder + "/export_win32/system'").c_str());
    std::ofstream blueprints(_folder + "/export_win32/system/blueprints.xml");
    blueprints << "<?xml version=\"1.0\"?>\n<BluePrints><Entity type=\"P\" cppclass=\"Entity\"/></BluePrints>\n";
    // Closing flushes the file, so it is complete before the factory manager exists.
    blueprints.close();
    MakeDatabases(columns, fill);
    if (!IO::IoServer::HasInstance()) {
        _ioServer = IO::IoServer::Create();
    }
    IO::AssignRegistry::Instance()->Setup();
    _dbServer = Db::DbServer::Create();
    _dbServer->OpenStaticDatabase("home:static.db4");
    _dbServer->OpenGameDatabase("home:game.db4");
    _unit = FeatureUnit::Create();
    _unit->OnActivate();
    _globals = GlobalAttrsManager::Create();
    // The same level name stands in the rows FillEntities writes and in the load below; change
    // them together.
    _globals->SetString(Attr::CurrentLevel, "hall");
    _unit->AttachManager(FactoryManager::Create());
    _unit->AttachManager(CategoryManager::Create());
    _unit->AttachManager(EntityManager::Create());
    // Fills the instance dataset whose table the loop below turns into entities, one per row.
    CategoryManager::Instance()->LoadInstances("hall");
    const Ptr<Db::ValueTable> table = CategoryManager::Instance()->GetCategory("P").instanceDataset->GetValueTable();
    for (int row = 0; row < table->GetNumRows(); row++) {
        EntityManager::Instance()->AttachEntity(FactoryManager::Instance()->CreateEntityByCategory("P", table, row, false));
    }
}

// Entities go while the managers and the open databases still exist, and the databases close
// before their files are removed. The members are released after this body in reverse order of
// declaration, the IO server after the database server.
TempLevelWorld::~TempLevelWorld() {
    EntityManager::Instance()->RemoveAllEntities();
    _unit->OnDeactivate();
    _dbServer->CloseAll();
    std::system(("rm -rf '" + _folder + "'").c_str());
}

void TempLevelWorld::MakeDatabases(const std::string& columns, const Fill& fill) const {
    sqlite3* db = nullptr;
    // Naming the "unix" VFS writes a plain file even if another VFS is the default.
    sqlite3_open_v2((_folder + "/static.db4").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix");
    Exec(db, "CREATE TABLE _Categories (CategoryName TEXT, IsVirtualCategory INTEGER, IsSpecialCategory INTEGER, "
             "CategoryTemplateTable TEXT, CategoryInstanceTable TEXT)");
    Exec(db, "INSERT INTO _Categories VALUES ('P', 0, 0, '', '_Instance_P')");
    sqlite3_close(db);
    sqlite3_open_v2((_folder + "/game.db4").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix");
    // One transaction spares SQLite a commit per insert. The fill therefore must not begin or
    // commit one itself.
    Exec(db, "BEGIN");
    Exec(db, "CREATE TABLE _Instance_P (_Level TEXT, " + columns + ")");
    Exec(db, "CREATE TABLE _Instance_MiniGame (Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, Name TEXT, "
             "GameType TEXT, GameStatus TEXT, GameLevel TEXT, NormalName TEXT, Text TEXT, Items TEXT, "
             "ItemsState TEXT)");
    fill(db);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

void TempLevelWorld::SetupFromRow(const Ptr<MiniGame>& game) const {
    Ptr<Db::Reader> reader = Db::Reader::Create();
    reader->SetDatabase(_dbServer->GetGameDatabase());
    reader->SetTableName("_Instance_MiniGame");
    // Exactly one row is required, so a custom fill must write one game, no more and no fewer.
    if (!reader->Open() || reader->GetNumRows() != 1) {
        std::abort();
    }
    reader->SetToRow(0);
    game->SetupFromRow(reader);
    reader->Close();
}

// With subject 0.5 s, baseline 0.25 s and 1000 frames: 500 us a frame, 25 percent of the goal, 250
// us raw and a ratio of 2. Both frames and baseline must be above zero.
void ReportFrames(benchmark::State& state, double subject, double baseline, long frames) {
    constexpr double kFrameGoalUs = 2000.0;
    const double usPerFrame = subject * 1e6 / static_cast<double>(frames);
    state.counters["us_per_frame"] = usPerFrame;
    state.counters["share_of_2ms_percent"] = usPerFrame * 100.0 / kFrameGoalUs;
    state.counters["raw_us_per_frame"] = baseline * 1e6 / static_cast<double>(frames);
    state.counters["ratio"] = subject / baseline;
}

} // namespace MiniGamesBench
