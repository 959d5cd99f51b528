#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/Singleton.h"
#include "foundation/util/String.h"
#include "game/FeatureUnit.h"

namespace Db {
class DbServer;
}
class CategoryManager;
class EntityManager;
class FactoryManager;
class GlobalAttrsManager;
class LoaderServer;
class Win32TimeManager;

// Owns the game's world data: it opens the databases, creates the data
// managers and the loader server, starts, continues and loads games on the
// current player's world database ("world.db4" in the profile folder), and
// switches levels at the end of a frame behind the loading screen. The
// current and previous level are the globals "CurrentLevel" and
// "PreviousLevel". The thread's singleton, on the main thread.
//
// The shipped game database is open only while the managers activate; a
// game works on its own copy from then on.
class BaseGameFeatureUnit : public FeatureUnit {
    CORVANE_DECLARE_CLASS(BaseGameFeatureUnit);
    CORVANE_DECLARE_SINGLETON(BaseGameFeatureUnit)

public:
    static constexpr const char* kMenuLevel = "menu_final";
    static constexpr const char* kCreditsLevel = "credits";

    BaseGameFeatureUnit();

    void OnActivate() override;
    void OnDeactivate() override;
    // The managers' end of frame, then the pending level switch: the load
    // screen is asked for at the first end of frame, and the switch runs once
    // more than two frames have passed and the loading view is ready.
    void OnEndFrame() override;

    // A fresh world for the current profile at "menu_final"; false when the
    // world database could not be made (nothing else happens then).
    virtual bool NewGame();
    // The current profile's saved world from "menu_final".
    virtual bool ContinueGame();
    // Nothing calls it: saving takes the level's triggers apart.
    virtual bool SaveGame(const Util::String& name);
    // The profile's saved world when it is whole and of this build, else a
    // new game; a world that cannot be used is set aside first.
    virtual bool LoadGame(const Util::String& name);
    // True when the world file is whole and of this build. A damaged world,
    // or one another build saved, is renamed aside (PlayerFiles), never
    // deleted, and the player is told; then, as for a missing world, false.
    // A world that can be neither used nor set aside ends the process, and so
    // does one that another program holds: it is busy, not damaged.
    bool HasUsableWorld(const Util::String& database);
    virtual bool StartLevel(const Util::String& level);
    virtual void SetupWorldFromCurrentLevel();
    // Saves the world when a game database is open; removes the entities always.
    virtual void CleanupWorld();

    void SetCurrentLevel(const Util::String& level);
    // The globals' values, empty when they do not hold them (or there are no
    // globals): readable from everywhere, with or without the unit.
    static Util::String GetCurrentLevel();
    static Util::String GetPreviousLevel();
    // A later call before the switch replaces the name.
    void SetNextLevel(const Util::String& level) { _nextLevel = level; }
    const Util::String& GetNextLevel() const { return _nextLevel; }

protected:
    ~BaseGameFeatureUnit() override;

private:
    Ptr<FactoryManager> _factoryManager;
    Ptr<EntityManager> _entityManager;
    Ptr<GlobalAttrsManager> _globalAttrsManager;
    Ptr<CategoryManager> _categoryManager;
    Ptr<Win32TimeManager> _timeManager;
    Ptr<LoaderServer> _loaderServer;
    Ptr<Db::DbServer> _dbServer;
    Util::String _nextLevel;
    bool _switchStarted = false;
    int _framesWaited = 0;
};

CORVANE_REGISTER_CLASS(BaseGameFeatureUnit);
