/*
 * Loads a level in two stages once its name is confirmed by exactly one row of the world database.
 * The category manager first loads the level's instances, then the loader server passes the active
 * layer names to its loaders. Both singletons must exist on the calling thread, and the game
 * database must already be open.
 */
#include "game/LevelLoader.h"

#include "db/Database.h"
#include "db/Reader.h"
#include "foundation/core/Debug.h"
#include "game/CategoryManager.h"
#include "game/GameAttributes.h"
#include "game/LoaderServer.h"
#include "game/Manager.h"

bool LevelLoader::Load(const Util::String& level) {
    Core::Printf("LevelLoader::Load 1\n");
    Core::Printf("LevelLoader::Load 2\n");
    Core::Printf("LevelLoader::Load 3\n");
    const Ptr<Db::Database> database = Game::Manager::GetGameDatabase();
    if (!database.IsValid()) {
        Core::Error("LevelLoader::Load(): no world database open to load level '%s' from!", level.AsCharPtr());
    }
    Ptr<Db::Reader> reader = Db::Reader::Create();
    reader->SetDatabase(database);
    reader->SetTableName("_Instance_Levels");
    reader->AddFilterAttr(Attr::Attribute(Attr::Id, level));
    reader->Open();
    Core::Printf("LevelLoader::Load 2\n");
    if (reader->GetNumRows() == 0) {
        Core::Error("LevelLoader::Load(): level '%s' not found in world database!", level.AsCharPtr());
    }
    if (reader->GetNumRows() > 1) {
        Core::Error("LevelLoader::Load(): more then one level '%s' in world database!", level.AsCharPtr());
    }
    Core::Printf("LevelLoader::Load 3\n");
    reader->SetToRow(0);
    // A missing layers column counts as an empty string; "a;b" gives the two layers a and b.
    const Util::String layers = reader->HasAttr(Attr::Layers) ? reader->GetString(Attr::Layers) : Util::String();
    const Util::Array<Util::String> activeLayers = layers.ExtractTokens(";");
    CategoryManager::Instance()->LoadInstances(level);
    Core::Printf("LevelLoader::Load 4\n");
    // Comes after LoadInstances, so the loaders find the level's instances in place.
    LoaderServer::Instance()->NotifyLoaders(activeLayers);
    return true;
}
