/*
 * Runs the life of a saved world: it opens databases and managers on activation, starts or loads a
 * game, and swaps levels between frames. The level to enter travels through the CurrentLevel
 * global: the starting methods open the world, load the globals, set that name and call
 * SetupWorldFromCurrentLevel, which reads it back. A level switch saves through CleanupWorld
 * first. The starting methods need the unit active, since they use objects that OnActivate
 * creates, and NewGame, LoadGame and StartLevel also need a profile already set in the loader
 * server.
 */
#include "game/BaseGameFeatureUnit.h"

#include "db/Command.h"
#include "db/Database.h"
#include "db/DbServer.h"
#include "foundation/core/Debug.h"
#include "game/CategoryManager.h"
#include "game/EntityLoader.h"
#include "game/EntityManager.h"
#include "game/FactoryManager.h"
#include "game/GameAttributes.h"
#include "game/GameServer.h"
#include "game/GameTimeSource.h"
#include "game/GlobalAttrsManager.h"
#include "game/InterfaceSeams.h"
#include "game/LoaderServer.h"
#include "game/PlayerFiles.h"
#include "game/Win32TimeManager.h"
#include "io/IoServer.h"
#include "io/MessagePath.h"
#include "io/URI.h"

CORVANE_IMPLEMENT_CLASS(BaseGameFeatureUnit, "GAGF", FeatureUnit);

namespace {

// CleanupWorld and LoadGame do not record these two levels as PreviousLevel, so a visit to the
// menu keeps the name of the last played level.
bool BaseGameFeatureUnitIsMenuOrCredits(const Util::String& level) {
    return level == BaseGameFeatureUnit::kMenuLevel || level == BaseGameFeatureUnit::kCreditsLevel;
}

// Goes through the singleton and not the unit's member, so the static getters work without an
// active unit. An empty result can mean a missing value or one that is empty.
Util::String BaseGameFeatureUnitGlobalString(const Attr::AttrId& attrId) {
    GlobalAttrsManager* globals = GlobalAttrsManager::Instance();
    if (globals == nullptr || !globals->attributes.HasAttr(attrId)) {
        return Util::String();
    }
    return globals->attributes.GetAttr(attrId).GetString();
}

} // namespace

BaseGameFeatureUnit::BaseGameFeatureUnit() {
    CORVANE_CONSTRUCT_SINGLETON;
}

BaseGameFeatureUnit::~BaseGameFeatureUnit() {
    CORVANE_DESTRUCT_SINGLETON;
}

void BaseGameFeatureUnit::OnActivate() {
    FeatureUnit::OnActivate();
    Core::Printf("\nBaseGameFeatureUnit::OnActivate()\n");
    _dbServer = Db::DbServer::Create();
    // The databases must be open before the managers attach: CategoryManager reads its category
    // list from the static one as it activates, and without it ends in a fatal error.
    _dbServer->OpenGameDatabase(Db::DbServer::kShippedGameDatabase);
    _dbServer->OpenStaticDatabase("export:db/static.db4");

    _loaderServer = LoaderServer::Create();
    _loaderServer->Open();
    _loaderServer->AttachLoader(Ptr<EntityLoaderBase>(EntityLoader::Create()));

    _timeManager = Win32TimeManager::Create();
    if (!_factoryManager.IsValid()) {
        _factoryManager = FactoryManager::Create();
    }
    _entityManager = EntityManager::Create();
    _globalAttrsManager = GlobalAttrsManager::Create();
    _categoryManager = CategoryManager::Create();
    AttachManager(_timeManager.Cast<Game::Manager>());
    AttachManager(_factoryManager.Cast<Game::Manager>());
    AttachManager(_entityManager.Cast<Game::Manager>());
    AttachManager(_globalAttrsManager.Cast<Game::Manager>());
    AttachManager(_categoryManager.Cast<Game::Manager>());
    _timeManager->AttachTimeSource(Ptr<Win32TimeSource>(GameTimeSource::Create()));

    // The managers have read what they need of the shipped file; a game
    // works on the player's copy.
    _dbServer->CloseGameDatabase();
}

void BaseGameFeatureUnit::OnDeactivate() {
    RemoveManager(_factoryManager.Cast<Game::Manager>());
    RemoveManager(_entityManager.Cast<Game::Manager>());
    RemoveManager(_globalAttrsManager.Cast<Game::Manager>());
    RemoveManager(_categoryManager.Cast<Game::Manager>());
    _factoryManager = nullptr;
    _entityManager = nullptr;
    _globalAttrsManager = nullptr;
    _categoryManager = nullptr;

    _loaderServer->Close();
    _loaderServer = nullptr;
    _dbServer->CloseAll();
    _dbServer = nullptr;

    // The time manager was not removed above, so its reference is held until the base class has
    // finished deactivating.
    FeatureUnit::OnDeactivate();
    _timeManager = nullptr;
    // A switch still pending is dropped, so the next activation starts with none.
    _nextLevel = Util::String();
    _switchStarted = false;
    _framesWaited = 0;
}

void BaseGameFeatureUnit::OnEndFrame() {
    FeatureUnit::OnEndFrame();
    if (_nextLevel.IsEmpty()) {
        return;
    }
    const Game::InterfaceSeams& seams = Game::Interface();
    if (!_switchStarted) {
        if (seams.showLoadScreen) {
            seams.showLoadScreen("Load", _nextLevel);
        }
        _switchStarted = true;
    }
    const bool ready = !seams.isReadyForLevelSwitch || seams.isReadyForLevelSwitch();
    // For a new request the counter reads 0, 1, 2 and 3 at the first four ends of frame, so the
    // fourth is the earliest that can switch. While the view is not ready, the test repeats at the
    // following frames.
    if (_framesWaited > 2 && ready) {
        // _nextLevel must still be set here, because CleanupWorld writes it into the save as the
        // current level. It is emptied after the setup, hence the copy for the closing load screen
        // call.
        CleanupWorld();
        SetCurrentLevel(_nextLevel);
        SetupWorldFromCurrentLevel();
        const Util::String level = _nextLevel;
        _nextLevel = Util::String();
        if (seams.showLoadScreen) {
            seams.showLoadScreen("Clean", level);
        }
        _framesWaited = 0;
        _switchStarted = false;
    } else {
        _framesWaited++;
    }
}

bool BaseGameFeatureUnit::NewGame() {
    const Ptr<UserProfile>& profile = _loaderServer->GetUserProfile();
    if (!_dbServer->StartGame(profile->GetProfilePath(), profile->GetDatabasePath())) {
        return false;
    }
    // Loaded before the level is set, so that the menu name is the value
    // SetupWorldFromCurrentLevel reads.
    _globalAttrsManager->LoadAttributes();
    SetCurrentLevel(kMenuLevel);
    SetupWorldFromCurrentLevel();
    return true;
}

bool BaseGameFeatureUnit::ContinueGame() {
    // The current player's world: a player change has just made the chosen
    // player current, while the files on disk may still call another player
    // the default.
    Ptr<UserProfile> profile = _loaderServer->GetUserProfile();
    if (!profile.IsValid()) {
        profile = _loaderServer->ChooseProfile();
        _loaderServer->SetUserProfile(profile);
    }
    _dbServer->ReopenGameDatabase(profile->GetDatabasePath());
    _globalAttrsManager->LoadAttributes();
    const Util::String current = GetCurrentLevel();
    // A world saved in level "a" enters the menu with "a" as PreviousLevel; one saved in the menu
    // keeps the PreviousLevel it had.
    if (current != kMenuLevel) {
        _globalAttrsManager->SetString(Attr::PreviousLevel, current);
    }
    SetCurrentLevel(kMenuLevel);
    SetupWorldFromCurrentLevel();
    return true;
}

// The name is ignored; the save goes to the world that is open.
bool BaseGameFeatureUnit::SaveGame(const Util::String&) {
    Game::GameServer::Instance()->OnSave();
    _globalAttrsManager->SaveAttributes();
    _categoryManager->SaveInstances();
    return true;
}

bool BaseGameFeatureUnit::LoadGame(const Util::String&) {
    const Ptr<UserProfile>& profile = _loaderServer->GetUserProfile();
    const Util::String database = profile->GetDatabasePath();
    if (!HasUsableWorld(database)) {
        NewGame();
        return true;
    }
    // Comes before the reopening because it saves into the world that is open now.
    CleanupWorld();
    _dbServer->ReopenGameDatabase(database);
    _globalAttrsManager->LoadAttributes();
    const Util::String current = GetCurrentLevel();
    if (!BaseGameFeatureUnitIsMenuOrCredits(current)) {
        _globalAttrsManager->SetString(Attr::PreviousLevel, current);
    }
    SetCurrentLevel(kMenuLevel);
    SetupWorldFromCurrentLevel();
    return true;
}

bool BaseGameFeatureUnit::HasUsableWorld(const Util::String& database) {
    Util::String reason;
    const Db::DbServer::WorldState state = _dbServer->InspectWorld(database, reason);
    // A missing world gives false with nothing reported or renamed.
    if (state == Db::DbServer::WorldState::Whole || state == Db::DbServer::WorldState::Missing) {
        return state == Db::DbServer::WorldState::Whole;
    }
    // Whole or not, it is someone's world: neither set aside nor written over
    // by a new game. Only a world that opened and proved damaged or old is.
    if (state == Db::DbServer::WorldState::Busy) {
        Db::BusyError(IO::URI(database), reason);
    }
    // Like the busy case, this one must end here: the steps below rename the file.
    if (state == Db::DbServer::WorldState::CannotOpen) {
        Db::DbServer::CannotOpenError(database, reason);
    }
    const Util::String named = IO::MessagePath::Name(IO::URI(database));
    Core::Warning("BaseGameFeatureUnit: the saved world '%s' cannot be used: %s\n", named.AsCharPtr(),
                  reason.AsCharPtr());
    const PlayerFiles::Notice notice = state == Db::DbServer::WorldState::Old ? PlayerFiles::Notice::OldWorld
                                                                              : PlayerFiles::Notice::DamagedWorld;
    // A new game would write over it.
    if (PlayerFiles::SetAside(database, notice).IsEmpty()) {
        // Going on would let the caller start a new game at the same path, over the old world.
        Core::Error("BaseGameFeatureUnit: the saved world '%s' cannot be used (%s) and cannot be set aside",
                    named.AsCharPtr(), reason.AsCharPtr());
    }
    return false;
}

bool BaseGameFeatureUnit::StartLevel(const Util::String& level) {
    const Ptr<UserProfile>& profile = _loaderServer->GetUserProfile();
    _dbServer->StartGame(profile->GetProfilePath(), profile->GetDatabasePath());
    _globalAttrsManager->LoadAttributes();
    SetCurrentLevel(level);
    SetupWorldFromCurrentLevel();
    return true;
}

void BaseGameFeatureUnit::SetupWorldFromCurrentLevel() {
    const Util::String level = GetCurrentLevel();
    Core::Printf("\nSwitch to level: %s\n", level.AsCharPtr());
    Core::Printf("BaseGameFeatureUnit::SetupWorldFromCurrentLevel() 1\n");
    _loaderServer->LoadLevel(level);
    Core::Printf("\nLevel loaded!\n");
    // Follows LoadLevel so that whatever OnLoad reaches finds the level's data in place.
    Game::GameServer::Instance()->OnLoad();
}

void BaseGameFeatureUnit::CleanupWorld() {
    if (_dbServer->GetGameDatabase().IsValid()) {
        // One commit for the whole save: the world holds either the last save
        // or this one, never half of each, and the disk syncs once.
        const Ptr<Db::Database> world = _dbServer->GetGameDatabase();
        // Without the transaction every row would commit on its own: a save
        // cut short would mix two saves, and the commit at the end would fail
        // after every row was written.
        if (!world->BeginTransaction()) {
            Db::EndIfBusy(*world);
            Core::Error("BaseGameFeatureUnit::CleanupWorld(): can't begin the save (BEGIN): %s\n%s",
                        world->GetError().AsCharPtr(), Db::DatabasePlace(*world).AsCharPtr());
        }
        // Runs before the globals and instances are written, so that changes made during OnSave
        // become part of this save.
        Game::GameServer::Instance()->OnSave();
        const Util::String current = GetCurrentLevel();
        // Leaving level "a" for "b" saves PreviousLevel "a" and CurrentLevel "b", so the file
        // already names the level being entered. From the menu or the credits neither changes
        // here, and OnEndFrame sets the current level after the save.
        if (!BaseGameFeatureUnitIsMenuOrCredits(current)) {
            _globalAttrsManager->SetString(Attr::PreviousLevel, current);
            if (!_nextLevel.IsEmpty()) {
                SetCurrentLevel(_nextLevel);
            }
        }
        _globalAttrsManager->SaveAttributes();
        _entityManager->OnSave();
        _categoryManager->SaveInstances();
        if (!world->EndTransaction()) {
            Db::EndIfBusy(*world);
            Core::Error("BaseGameFeatureUnit::CleanupWorld(): can't commit the save: %s\n%s",
                        world->GetError().AsCharPtr(), Db::DatabasePlace(*world).AsCharPtr());
        }
    }
    // Comes last because the entity manager's OnSave above runs while the entities still exist.
    _entityManager->RemoveAllEntities();
}

void BaseGameFeatureUnit::SetCurrentLevel(const Util::String& level) {
    // The value reaches the world file with the next SaveAttributes.
    _globalAttrsManager->SetString(Attr::CurrentLevel, level);
}

Util::String BaseGameFeatureUnit::GetCurrentLevel() {
    return BaseGameFeatureUnitGlobalString(Attr::CurrentLevel);
}

Util::String BaseGameFeatureUnit::GetPreviousLevel() {
    return BaseGameFeatureUnitGlobalString(Attr::PreviousLevel);
}
