#include "game/BaseGameFeatureUnit.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "db/DbServer.h"
#include "db/OtherProcess.h"
#include "db/RawDb.h"
#include "db/Sqlite3Database.h"
#include "foundation/util/StringPrinter.h"
#include "game/EntityLoaderBase.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "game/GameServer.h"
#include "game/InterfaceSeams.h"
#include "game/LoaderServer.h"
#include "game/PlayerFiles.h"
#include "io/IoSandbox.h"
#include "io/IoServer.h"
#include "platform/FileSystem.h"
#include "support/FileContents.h"

namespace {

using Log = std::vector<std::string>;

// Counts the level loads the loader server hands on.
class CountingLoader : public EntityLoaderBase {
public:
    bool Load(const Util::Array<Util::String>&) override {
        loads++;
        return true;
    }
    int loads = 0;
};

// A shipped game of levels and items made in the test, the thread's IO
// server, a game server with the base game unit attached (which opens the
// databases and chooses "player_1"), and a recording loading screen.
class BaseGameFeatureUnitTest : public ::testing::Test {
protected:
    BaseGameFeatureUnitTest() {
        Platform::FileSystem::CreateDirectories(Path("export/db").c_str());
        Platform::FileSystem::CreateDirectories(Path("export_win32/system").c_str());
        {
            DbTest::RawDb staticDb(Path("export/db/static.db4"));
            staticDb.Exec(
                "CREATE TABLE _Categories (CategoryName TEXT, IsVirtualCategory INTEGER, IsSpecialCategory INTEGER, "
                "CategoryTemplateTable TEXT, CategoryInstanceTable TEXT);"
                "INSERT INTO _Categories VALUES ('Item', 0, 0, '', '_Instance_Item');"
                "INSERT INTO _Categories VALUES ('Tree', 0, 0, '', '_Instance_Tree');");
            DbTest::RawDb gameDb(Path("export/db/game.db4"));
            gameDb.Exec(
                "CREATE TABLE _Instance_Levels (Id TEXT, _Layers TEXT);"
                "INSERT INTO _Instance_Levels VALUES ('menu_final', ''), ('hall', 'base;;night'), "
                "('study', ''), ('credits', ''), ('twice', ''), ('twice', '');");
            for (const char* table : {"_Instance_Item", "_Instance_Tree"}) {
                gameDb.Exec(std::string("CREATE TABLE ") + table +
                            " (_Level TEXT, Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, _Layers TEXT, Name TEXT)");
            }
            gameDb.Exec(
                "INSERT INTO _Instance_Item VALUES ('hall', randomblob(16), '', 'plain');"
                "INSERT INTO _Instance_Item VALUES ('hall', randomblob(16), 'base', 'base');"
                "INSERT INTO _Instance_Item VALUES ('hall', randomblob(16), 'night;base', 'both');"
                "INSERT INTO _Instance_Item VALUES ('hall', randomblob(16), 'day', 'day');"
                "INSERT INTO _Instance_Item VALUES ('hall', randomblob(16), 'base ', 'blank');"
                "INSERT INTO _Instance_Item VALUES ('hall', randomblob(16), 'Base', 'case');"
                "INSERT INTO _Instance_Item VALUES ('study', randomblob(16), '', 'pen');"
                "INSERT INTO _Instance_Tree VALUES ('hall', randomblob(16), '', 'root');");
        }
        EXPECT_TRUE(TestSupport::WriteFile(Path("export_win32/system/blueprints.xml"),
                                           "<BluePrints><Entity type=\"Item\" cppclass=\"Entity\"/></BluePrints>"));
        _shippedBefore = TestSupport::ReadFile(Path("export/db/game.db4"));

        Game::InterfaceSeams& seams = Game::Interface();
        seams.showLoadScreen = [this](const Util::String& mode, const Util::String& level) {
            _screens.push_back(std::string(mode.AsCharPtr()) + " " + level.AsCharPtr());
        };
        seams.isReadyForLevelSwitch = [this] { return _ready; };

        _gameServer->Open();
        _gameServer->AttachGameFeature(_unit.Cast<FeatureUnit>());
        LoaderServer::Instance()->AttachLoader(_counter.Cast<EntityLoaderBase>());
    }
    ~BaseGameFeatureUnitTest() override {
        _gameServer->Close();
        Game::Interface() = Game::InterfaceSeams();
        EXPECT_EQ(TestSupport::ReadFile(Path("export/db/game.db4")), _shippedBefore);
        Attr::AttributeDefinition::DestroyDynamicAttributes();
    }

    std::string Path(const std::string& name) const { return _sandbox / name; }
    std::string WorldPath() const { return Path("appdata/Quellant/Corvane/player_1/world.db4"); }

    std::set<std::string> EntityNames() const {
        std::set<std::string> names;
        for (const Ptr<Game::Entity>& entity : EntityManager::Instance()->GetEntities()) {
            if (entity.IsValid()) {
                names.insert(entity->GetString(Attr::Name).AsCharPtr());
            }
        }
        return names;
    }
    // Runs frames until the switch is done or the limit is reached; the number of frames run.
    int FramesUntilSwitched(int limit = 20) {
        for (int frame = 1; frame <= limit; frame++) {
            _gameServer->OnFrame();
            if (_unit->GetNextLevel().IsEmpty()) {
                return frame;
            }
        }
        return -1;
    }
    void SwitchTo(const char* level) {
        _unit->SetNextLevel(level);
        ASSERT_GT(FramesUntilSwitched(), 0);
        ASSERT_EQ(_unit->GetCurrentLevel(), Util::String(level));
    }
    // What the world database holds, read while the game has let go of it.
    std::string StoredGlobal(const char* column) {
        Db::DbServer::Instance()->CloseGameDatabase();
        std::string value;
        {
            DbTest::RawDb raw(WorldPath());
            value = raw.Text(std::string("SELECT \"") + column + "\" FROM _Globals");
        }
        Db::DbServer::Instance()->ReopenGameDatabase("user:Quellant/Corvane/player_1/world.db4");
        return value;
    }

    IoTest::Sandbox _sandbox;
    Ptr<IO::IoServer> _ioServer = IO::IoServer::Create();
    Ptr<Game::GameServer> _gameServer = Game::GameServer::Create();
    Ptr<BaseGameFeatureUnit> _unit = BaseGameFeatureUnit::Create();
    Ptr<CountingLoader> _counter = new CountingLoader();
    Log _screens;
    bool _ready = true;
    std::string _shippedBefore;
};

TEST_F(BaseGameFeatureUnitTest, NewGameStartsAtTheMenuOnAFreshWorld) {
    EXPECT_TRUE(_unit->GetCurrentLevel().IsEmpty());
    EXPECT_FALSE(Db::DbServer::Instance()->GetGameDatabase().IsValid());  // the shipped file is closed again
    EXPECT_EQ(LoaderServer::Instance()->GetUserProfile()->GetName(), Util::String("player_1"));

    ASSERT_TRUE(_unit->NewGame());
    EXPECT_EQ(_unit->GetCurrentLevel(), Util::String("menu_final"));
    EXPECT_TRUE(_unit->GetPreviousLevel().IsEmpty());
    EXPECT_EQ(_counter->loads, 1);
    EXPECT_TRUE(Platform::FileSystem::FileExists(WorldPath().c_str()));
}

TEST_F(BaseGameFeatureUnitTest, NewGameForAnUnsafeProfileNameTouchesNothing) {
    LoaderServer::Instance()->GetUserProfile()->SetName("..");
    EXPECT_FALSE(_unit->NewGame());
    EXPECT_EQ(_counter->loads, 0);
    EXPECT_TRUE(Platform::FileSystem::ListDirectories(Path("appdata").c_str(), "*").empty());
}

TEST_F(BaseGameFeatureUnitTest, OnlyRowsOfActiveLayersBecomeEntities) {
    ASSERT_TRUE(_unit->StartLevel("hall"));
    // No layers, "base", "night;base" load; "day", "base " and "Base" do not;
    // the "Tree" row never does.
    EXPECT_EQ(EntityNames(), (std::set<std::string>{"plain", "base", "both"}));
}

TEST(EntityLoaderBaseTest, LayerListsSplitAtSemicolonsAndCompareExactly) {
    Util::Array<Util::String> active = Util::String("A;;B").ExtractTokens(";");
    ASSERT_EQ(active.Size(), 2);
    struct Case {
        const char* layers;
        bool loads;
    };
    const Case cases[] = {
        {"B;C", true}, {"C", false}, {"a", false}, {"A ", false}, {";;A;", true}, {" A", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layers);
        EXPECT_EQ(EntityLoaderBase::HasActiveLayer(c.layers, active), c.loads);
    }
    EXPECT_FALSE(EntityLoaderBase::HasActiveLayer("A", Util::Array<Util::String>()));
}

TEST_F(BaseGameFeatureUnitTest, TheSwitchRunsAtTheFourthEndOfFrameAndLoadsTheLastName) {
    ASSERT_TRUE(_unit->NewGame());
    _unit->SetNextLevel("study");
    _unit->SetNextLevel("hall");
    for (int frame = 1; frame <= 3; frame++) {
        SCOPED_TRACE(frame);
        _gameServer->OnFrame();
        EXPECT_EQ(_unit->GetCurrentLevel(), Util::String("menu_final"));
        EXPECT_EQ(_screens, (Log{"Load hall"}));
    }
    _gameServer->OnFrame();
    EXPECT_EQ(_unit->GetCurrentLevel(), Util::String("hall"));
    EXPECT_EQ(_screens, (Log{"Load hall", "Clean hall"}));
    EXPECT_EQ(_counter->loads, 2);
    EXPECT_EQ(EntityNames(), (std::set<std::string>{"plain", "base", "both"}));

    // The next switch counts from zero again.
    _unit->SetNextLevel("study");
    EXPECT_EQ(FramesUntilSwitched(), 4);
    EXPECT_EQ(EntityNames(), (std::set<std::string>{"pen"}));
}

TEST_F(BaseGameFeatureUnitTest, ALoadingViewThatIsNotReadyHoldsTheSwitch) {
    ASSERT_TRUE(_unit->NewGame());
    _ready = false;
    _unit->SetNextLevel("hall");
    EXPECT_EQ(FramesUntilSwitched(10), -1);
    EXPECT_EQ(_screens, (Log{"Load hall"}));
    _ready = true;
    EXPECT_EQ(FramesUntilSwitched(), 1);
}

TEST_F(BaseGameFeatureUnitTest, LeavingAnOrdinaryLevelRecordsItAndTheMenuAndCreditsDoNot) {
    ASSERT_TRUE(_unit->NewGame());
    SwitchTo("hall");
    EXPECT_TRUE(_unit->GetPreviousLevel().IsEmpty());  // left the menu
    SwitchTo("study");
    EXPECT_EQ(_unit->GetPreviousLevel(), Util::String("hall"));
    SwitchTo("credits");
    EXPECT_EQ(_unit->GetPreviousLevel(), Util::String("study"));
    // Leaving "study" already stored "credits" as the current level.
    EXPECT_EQ(StoredGlobal("CurrentLevel"), "credits");
    SwitchTo("menu_final");
    EXPECT_EQ(_unit->GetPreviousLevel(), Util::String("study"));
}

TEST_F(BaseGameFeatureUnitTest, LoadGameContinuesTheSavedWorldFromTheMenu) {
    ASSERT_TRUE(_unit->NewGame());
    SwitchTo("study");
    _unit->CleanupWorld();

    ASSERT_TRUE(_unit->LoadGame(Util::String()));
    EXPECT_EQ(_unit->GetCurrentLevel(), Util::String("menu_final"));
    EXPECT_EQ(_unit->GetPreviousLevel(), Util::String("study"));

    // A world saved in the credits remembers the level before them.
    SwitchTo("hall");
    SwitchTo("credits");
    _unit->CleanupWorld();
    ASSERT_TRUE(_unit->LoadGame(Util::String()));
    EXPECT_EQ(_unit->GetCurrentLevel(), Util::String("menu_final"));
    EXPECT_EQ(_unit->GetPreviousLevel(), Util::String("hall"));
}

// A save is one commit: a save cut short leaves the last whole save, never
// half of each, and the disk syncs once instead of once a table.
TEST_F(BaseGameFeatureUnitTest, ASaveCommitsTheWorldOnce) {
    ASSERT_TRUE(_unit->NewGame());
    SwitchTo("hall");
    sqlite3* world = Db::DbServer::Instance()->GetGameDatabase().Cast<Db::Sqlite3Database>()->GetHandle();
    int commits = 0;
    sqlite3_commit_hook(
        world,
        [](void* count) {
            ++*static_cast<int*>(count);
            return 0;
        },
        &commits);
    _unit->CleanupWorld();
    sqlite3_commit_hook(world, nullptr, nullptr);
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(StoredGlobal("CurrentLevel"), "hall");
}

// A level switch (the save of the level left, then the next level's loads)
// compiles its statements once while the world stays open: its save rewrote
// the globals by dropping and creating their table, so every switch compiled
// every statement again. A world opened again compiles them afresh.
TEST_F(BaseGameFeatureUnitTest, ALevelSwitchCompilesItsStatementsOncePerOpenWorld) {
    const auto world = [] { return Db::DbServer::Instance()->GetGameDatabase().Cast<Db::Sqlite3Database>(); };
    ASSERT_TRUE(_unit->NewGame());
    for (const char* level : {"hall", "study", "hall"}) {
        SwitchTo(level);
    }
    const int64_t warm = world()->GetNumCompiles();
    for (const char* level : {"study", "hall", "study"}) {
        SCOPED_TRACE(level);
        SwitchTo(level);
        EXPECT_EQ(world()->GetNumCompiles(), warm);
    }

    _unit->CleanupWorld();
    ASSERT_TRUE(_unit->LoadGame(Util::String()));
    const int64_t reopened = world()->GetNumCompiles();
    SwitchTo("hall");
    EXPECT_GT(world()->GetNumCompiles(), reopened);
    SwitchTo("study");
    SwitchTo("hall");
    const int64_t warmAgain = world()->GetNumCompiles();
    SwitchTo("study");
    EXPECT_EQ(world()->GetNumCompiles(), warmAgain);
}

// A save whose transaction cannot begin stops before its first row: row by
// row it would mix two saves and end on a commit with nothing to commit.
TEST_F(BaseGameFeatureUnitTest, ASaveWhoseTransactionCannotBeginIsFatalBeforeAnyRow) {
    ASSERT_TRUE(_unit->NewGame());
    SwitchTo("hall");
    sqlite3* world = Db::DbServer::Instance()->GetGameDatabase().Cast<Db::Sqlite3Database>()->GetHandle();
    EXPECT_EXIT(
        {
            // SQLite compiles BEGIN anew (the statements expire) and refuses it.
            sqlite3_set_authorizer(
                world,
                [](void*, int action, const char* what, const char*, const char*, const char*) {
                    return action == SQLITE_TRANSACTION && std::string(what) == "BEGIN" ? SQLITE_DENY : SQLITE_OK;
                },
                nullptr);
            // A row written after all ends with another code.
            sqlite3_update_hook(
                world, [](void*, int, const char*, const char*, sqlite3_int64) { _exit(4); }, nullptr);
            _unit->SetCurrentLevel("study");
            _unit->CleanupWorld();
        },
        ::testing::ExitedWithCode(3),
        "CleanupWorld\\(\\): can't begin the save \\(BEGIN\\): not authorized\nDatabase file: '.*/player_1/world.db4'");
}

// A world of another build, or one that cannot be read, never stops the game
// and is never deleted: it is renamed aside, the player is told, and a new
// game starts.
TEST_F(BaseGameFeatureUnitTest, LoadGameSetsAnUnusableWorldAsideAndStartsANewGame) {
    struct Case {
        const char* name;
        std::function<void(const std::string& world)> damage;
        const char* reason;
        PlayerFiles::Notice notice;
    };
    const Case cases[] = {
        {"another build",
         [](const std::string& world) { DbTest::RawDb(world).Exec("UPDATE _Version_ SET Version = 'an older build'"); },
         "old", PlayerFiles::Notice::OldWorld},
        {"empty", [](const std::string& world) { TestSupport::WriteFile(world, ""); }, "damaged",
         PlayerFiles::Notice::DamagedWorld},
        {"scribbled inside",
         [](const std::string& world) {
             std::string bytes = TestSupport::ReadFile(world);
             for (size_t i = 4096; i < bytes.size(); i++) {
                 bytes[i] = static_cast<char>(i * 131 + 7);
             }
             TestSupport::WriteFile(world, bytes);
         },
         "damaged", PlayerFiles::Notice::DamagedWorld},
    };
    const std::string folder = Path("appdata/Quellant/Corvane/player_1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerFiles::ClearNotices();
        ASSERT_TRUE(_unit->NewGame());
        SwitchTo("hall");
        SwitchTo("study");
        _unit->CleanupWorld();
        Db::DbServer::Instance()->CloseGameDatabase();
        c.damage(WorldPath());
        const std::string before = TestSupport::ReadFile(WorldPath());

        ASSERT_TRUE(_unit->LoadGame(Util::String()));
        EXPECT_EQ(_unit->GetCurrentLevel(), Util::String("menu_final"));
        EXPECT_TRUE(_unit->GetPreviousLevel().IsEmpty());
        EXPECT_TRUE(Db::DbServer::Instance()->CheckVersion("user:Quellant/Corvane/player_1/world.db4"));
        const std::vector<std::string> aside = Platform::FileSystem::ListFiles(folder.c_str(), "world.db4.*");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0].rfind(std::string("world.db4.") + c.reason + "-", 0), 0u) << aside[0];
        EXPECT_EQ(TestSupport::ReadFile(folder + "/" + aside[0]), before);
        const Util::Array<PlayerFiles::Filed> notices = PlayerFiles::TakeNotices();
        ASSERT_EQ(notices.Size(), 1);
        EXPECT_EQ(notices[0].notice, c.notice);
        Platform::FileSystem::DeleteFile((folder + "/" + aside[0]).c_str());
    }
}

// A world that another program holds is busy, not damaged: the game says so
// and ends, and the world is neither set aside nor written over by a new
// game. A second copy of the game, started while the first was saving, took
// the world for damaged and began a new one.
TEST_F(BaseGameFeatureUnitTest, LoadGameEndsOnAWorldAnotherProgramHoldsAndLeavesItAsItIs) {
    ASSERT_TRUE(_unit->NewGame());
    SwitchTo("hall");
    _unit->CleanupWorld();
    Db::DbServer::Instance()->CloseGameDatabase();
    const std::string before = TestSupport::ReadFile(WorldPath());
    DbTest::OtherProcess other(WorldPath(), [](DbTest::OtherProcess& self, sqlite3* db) {
        if (!DbTest::OtherProcess::Exec(db, "BEGIN EXCLUSIVE")) {
            return 1;
        }
        self.Tell();
        self.Await();
        return DbTest::OtherProcess::Exec(db, "ROLLBACK") ? 0 : 2;
    });
    other.AwaitChild();
    const std::string report = Path("report.txt");
    const int exitCode = DbTest::RunWithin(60.0, [&report, this] {
        const int file = open(report.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, 2);
        _unit->LoadGame(Util::String());
        return 0;
    });
    other.Go();
    EXPECT_EQ(other.Wait(), 0);
    EXPECT_EQ(exitCode, 3);
    const std::string said = TestSupport::ReadFile(report);
    EXPECT_NE(said.find("/player_1/world.db4' is in use by another program (database is locked)"), std::string::npos)
        << said;
    const std::string folder = Path("appdata/Quellant/Corvane/player_1");
    EXPECT_TRUE(Platform::FileSystem::ListFiles(folder.c_str(), "world.db4.*").empty());
    EXPECT_TRUE(TestSupport::ReadFile(WorldPath()) == before) << "the world was written";
}

TEST_F(BaseGameFeatureUnitTest, CleanupWithoutAGameDatabaseStillRemovesTheEntities) {
    ASSERT_TRUE(_unit->StartLevel("hall"));
    ASSERT_EQ(EntityNames().size(), 3u);
    Db::DbServer::Instance()->CloseGameDatabase();
    _unit->CleanupWorld();
    EXPECT_TRUE(EntityNames().empty());
}

TEST_F(BaseGameFeatureUnitTest, ALevelMissingOrListedTwiceIsFatal) {
    EXPECT_EXIT(_unit->StartLevel("nowhere"), ::testing::ExitedWithCode(3),
                "level 'nowhere' not found in world database!");
    EXPECT_EXIT(_unit->StartLevel("twice"), ::testing::ExitedWithCode(3),
                "more then one level 'twice' in world database!");
}

} // namespace
