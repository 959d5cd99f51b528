#pragma once

// A temp data root whose level "hall" holds the entities of one plain
// category "P" (the rows a benchmark writes with raw SQL), attached through
// the factory as a level load attaches them; the game database also holds
// an "_Instance_MiniGame" table for the game under test.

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

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace MiniGamesBench {

inline void Exec(sqlite3* db, const std::string& sql) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::abort();
    }
}

// The floats as an SQL blob literal, as the engine stores vectors and matrices.
inline std::string Blob(const float* values, int n) {
    std::string hex = "X'";
    const auto* bytes = reinterpret_cast<const unsigned char*>(values);
    static const char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < n * 4; i++) {
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 15];
    }
    return hex + "'";
}

// A translation matrix at (x, y, z) as a blob literal.
inline std::string TransformBlob(float x, float y, float z) {
    const float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
    return Blob(matrix, 16);
}

class BenchLevel {
public:
    // `columns`: the column list of "_Instance_P" after "_Level"; `fill`
    // writes the rows (of "_Instance_P" and "_Instance_MiniGame") in one
    // transaction.
    BenchLevel(const std::string& columns, const std::function<void(sqlite3*)>& fill) {
        std::string pattern = Platform::SystemFolders::TempFolder() + "/corvane-minigamebench-XXXXXX";
        folder = mkdtemp(pattern.data());
        setenv(Platform::SystemFolders::kHomeOverride, folder.c_str(), 1);
        std::system(("mkdir -p '" + folder + "/export_win32/system'").c_str());
        std::ofstream blueprints(folder + "/export_win32/system/blueprints.xml");
        blueprints << "<?xml version=\"1.0\"?>\n<BluePrints><Entity type=\"P\" cppclass=\"Entity\"/></BluePrints>\n";
        blueprints.close();
        MakeDatabases(columns, fill);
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
    ~BenchLevel() {
        EntityManager::Instance()->RemoveAllEntities();
        unit->OnDeactivate();
        dbServer->CloseAll();
        std::system(("rm -rf '" + folder + "'").c_str());
    }

    // The game set up from the single "_Instance_MiniGame" row.
    void SetupGame(const Ptr<MiniGame>& game) const {
        Ptr<Db::Reader> reader = Db::Reader::Create();
        reader->SetDatabase(dbServer->GetGameDatabase());
        reader->SetTableName("_Instance_MiniGame");
        if (!reader->Open() || reader->GetNumRows() != 1) {
            std::abort();
        }
        reader->SetToRow(0);
        game->SetupFromRow(reader);
        reader->Close();
    }

    std::string folder;
    Ptr<IO::IoServer> ioServer;
    Ptr<Db::DbServer> dbServer;
    Ptr<FeatureUnit> unit;
    Ptr<GlobalAttrsManager> globals;

private:
    void MakeDatabases(const std::string& columns, const std::function<void(sqlite3*)>& fill) const {
        sqlite3* db = nullptr;
        sqlite3_open_v2((folder + "/static.db4").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix");
        Exec(db, "CREATE TABLE _Categories (CategoryName TEXT, IsVirtualCategory INTEGER, IsSpecialCategory INTEGER, "
                 "CategoryTemplateTable TEXT, CategoryInstanceTable TEXT)");
        Exec(db, "INSERT INTO _Categories VALUES ('P', 0, 0, '', '_Instance_P')");
        sqlite3_close(db);
        sqlite3_open_v2((folder + "/game.db4").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix");
        Exec(db, "BEGIN");
        Exec(db, "CREATE TABLE _Instance_P (_Level TEXT, " + columns + ")");
        Exec(db, "CREATE TABLE _Instance_MiniGame (Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, Name TEXT, "
                 "GameType TEXT, GameStatus TEXT, GameLevel TEXT, NormalName TEXT, Text TEXT, Items TEXT, "
                 "ItemsState TEXT)");
        fill(db);
        Exec(db, "COMMIT");
        sqlite3_close(db);
    }
};

} // namespace MiniGamesBench
