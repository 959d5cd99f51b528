/*
 * Checks how players are listed, made, chosen and deleted, and what a change of player does to the
 * running game. Each player is a folder player_N with a profile file and a world database. The
 * fixture builds a small shipped game in a sandbox and runs a real game server on it. A recording
 * manager and a recording loading screen write to one log, so a test can compare the whole order
 * of a change: screen, save, reset, load, screen. Tests write profiles to disk, start as one of
 * them, act, and then read the files back.
 */
#include "managers/ChangePlayerManager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "db/Database.h"
#include "db/DbServer.h"
#include "db/OtherProcess.h"
#include "db/RawDb.h"
#include "game/BaseGameFeatureUnit.h"
#include "game/GameAttributes.h"
#include "game/GameServer.h"
#include "game/GlobalAttrsManager.h"
#include "game/InterfaceSeams.h"
#include "game/LoaderServer.h"
#include "game/UserProfile.h"
#include "game/W2DGameFeatureUnit.h"
#include "io/IoSandbox.h"
#include "io/IoServer.h"
#include "managers/ConfigManager.h"
#include "platform/FileSystem.h"
#include "render/coreaudio/SetVolumeByCategory.h"
#include "support/FailingDisks.h"
#include "support/FileContents.h"
#include "support/ClassRegistration.h"

namespace {

using Log = std::vector<std::string>;

// A game manager that notes what a change of player does to the managers:
// the old world saved, the managers reset, the new world loaded.
class RecordingManager : public Game::Manager {
public:
    // The log belongs to the fixture, which also notes the loading screen in it, so that events of
    // both kinds stand in the order they happened.
    explicit RecordingManager(Log* log) : _log(log) {}
    // The world is looked up at the moment of the call, so the entry tells which player's database
    // was open then, not just that a save took place.
    void OnSave() override { _log->push_back("save " + World()); }
    void OnReset() override { _log->push_back("reset"); }
    void OnLoad() override { _log->push_back("load " + World()); }

private:
    // The profile folder whose world is open.
    static std::string World() {
        const Ptr<Db::Database> db = Db::DbServer::Instance()->GetGameDatabase();
        // The characters are copied into the string within this statement, before the temporary
        // URI they come from is gone.
        const std::string uri = db.IsValid() ? db->GetURI().AsString().AsCharPtr() : "";
        // Takes the folder between the last two slashes: a URI ending in "/player_2/world.db4"
        // gives "player_2". Without an open database the text is empty, no slash is found, and the
        // result is "none".
        const size_t end = uri.rfind('/');
        const size_t begin = uri.rfind('/', end - 1);
        return end == std::string::npos ? "none" : uri.substr(begin + 1, end - begin - 1);
    }
    Log* _log;
};

// A shipped game with the menu level, the game server with the base and the
// 2D game units (the manager under test and a recording one on the latter),
// the profiles folder in a sandbox, and a recording loading screen.
class ChangePlayerManagerTest : public ::testing::Test {
protected:
    // The members are already made when this body runs, so the sandbox can give paths. The files
    // are written before the server opens and the units are attached.
    ChangePlayerManagerTest() {
        Platform::FileSystem::CreateDirectories(Path("export/db").c_str());
        Platform::FileSystem::CreateDirectories(Path("export_win32/system").c_str());
        {
            // The block closes both databases before the game server is opened on the same files.
            DbTest::RawDb staticDb(Path("export/db/static.db4"));
            staticDb.Exec(
                "CREATE TABLE _Categories (CategoryName TEXT, IsVirtualCategory INTEGER, IsSpecialCategory INTEGER, "
                "CategoryTemplateTable TEXT, CategoryInstanceTable TEXT)");
            DbTest::RawDb gameDb(Path("export/db/game.db4"));
            // The game database that new worlds are compared with and that WritePlayer copies;
            // "menu_final" is the level a new game is expected to open.
            gameDb.Exec("CREATE TABLE _Instance_Levels (Id TEXT, _Layers TEXT);"
                        "INSERT INTO _Instance_Levels VALUES ('menu_final', ''), ('hall', '');");
        }
        EXPECT_TRUE(TestSupport::WriteFile(Path("export_win32/system/blueprints.xml"), "<BluePrints/>"));
        // Notes the mode of each call, which shows up as "Load" before a change of player and
        // "Clean" after it.
        Game::Interface().showLoadScreen = [this](const Util::String& mode, const Util::String&) {
            _log.push_back(mode.AsCharPtr());
        };
        _gameServer->Open();
        _gameServer->AttachGameFeature(_base.Cast<FeatureUnit>());
        _gameServer->AttachGameFeature(_unit.Cast<FeatureUnit>());
        _unit->AttachManager(_players.Cast<Game::Manager>());
        _unit->AttachManager(Ptr<Game::Manager>(new RecordingManager(&_log)));
    }
    ~ChangePlayerManagerTest() override {
        // Closed while the loading screen hook is still in place. The hook captures this fixture,
        // so it has to be replaced before the fixture is gone.
        _gameServer->Close();
        Game::Interface() = Game::InterfaceSeams();
    }

    std::string Path(const std::string& name) const { return _sandbox / name; }
    std::string Folder(const std::string& name) const { return Path("appdata/Quellant/Corvane/" + name); }
    // The file carries the name of its folder, as in player_2/player_2.xml.
    std::string File(const std::string& name) const { return Folder(name) + "/" + name + ".xml"; }
    // An empty nickname or an index of 0 leaves that attribute out of the file altogether, which
    // is how tests make unnamed players and players without a number. The default flag is written
    // either way.
    void WriteProfile(const std::string& name, const std::string& nickname, int index, bool isDefault = false) {
        Platform::FileSystem::CreateDirectories(Folder(name).c_str());
        std::string children;
        if (!nickname.empty()) {
            children += "<attrName title=\"nickname\" type=\"string\" value=\"" + nickname + "\"/>\n";
        }
        if (index > 0) {
            children += "<attrName title=\"nickname_index\" type=\"int\" value=\"" + std::to_string(index) + "\"/>\n";
        }
        children += std::string("<attrName title=\"default\" type=\"bool\" value=\"") +
                    (isDefault ? "true" : "false") + "\"/>\n";
        ASSERT_TRUE(TestSupport::WriteFile(File(name), "<?xml version=\"1.0\"?>\n<Profile>\n" + children +
                                                           "</Profile>\n"));
    }
    // A saved player with a world of its own.
    void WritePlayer(int n, const std::string& nickname, bool isDefault = false) {
        const std::string name = "player_" + std::to_string(n);
        WriteProfile(name, nickname, n, isDefault);
        // The world is a copy of the shipped game database, so StartAs finds a file to continue
        // from.
        ASSERT_TRUE(TestSupport::WriteFile(Folder(name) + "/world.db4",
                                           TestSupport::ReadFile(Path("export/db/game.db4"))));
    }
    // The loader server chooses the profile again, as at start-up, and the
    // game continues from its world, or starts one.
    void StartAs(const char* name) {
        // The choice is made from the profiles on disk, so a test has to write them before this
        // call.
        LoaderServer::Instance()->SetUserProfile(LoaderServer::Instance()->ChooseProfile());
        ASSERT_EQ(LoaderServer::Instance()->GetUserProfile()->GetName(), Util::String(name));
        const std::string world = Folder(name) + "/world.db4";
        ASSERT_TRUE(Platform::FileSystem::FileExists(world.c_str()) ? _base->ContinueGame() : _base->NewGame());
        // Forgets what the start itself logged, so that tests compare only what they set off.
        _log.clear();
    }
    // Reads the file into a new profile object, so a check sees what was really saved and not the
    // state the current profile has in memory.
    Ptr<UserProfile> Saved(const char* name) const {
        Ptr<UserProfile> profile = UserProfile::Create();
        profile->SetName(name);
        profile->Load(Util::String());
        return profile;
    }
    Util::String CurrentName() const { return LoaderServer::Instance()->GetUserProfile()->GetName(); }

    IoTest::Sandbox _sandbox;
    Ptr<IO::IoServer> _ioServer = IO::IoServer::Create();
    Ptr<Game::GameServer> _gameServer = Game::GameServer::Create();
    Ptr<BaseGameFeatureUnit> _base = BaseGameFeatureUnit::Create();
    Ptr<W2DGameFeatureUnit> _unit = W2DGameFeatureUnit::Create();
    Ptr<ChangePlayerManager> _players = ChangePlayerManager::Create();
    Log _log;
};

TEST_F(ChangePlayerManagerTest, ClassAndSingleton) {
    TestSupport::ExpectRegistered({"ChangePlayerManager", "CHAN", "Game::Manager"});
    EXPECT_EQ(ChangePlayerManager::Instance(), _players.Get());
    EXPECT_EQ(_players->GetAllowedCharacters()[ChangePlayerManager::kLanguage].Length(), 238);
}

TEST_F(ChangePlayerManagerTest, OnlyNumberedFoldersAreListedAndTheFreeNumberSkipsNamedOnes) {
    WritePlayer(1, "Ann");
    WritePlayer(2, "Ben");
    WritePlayer(4, "Cid");
    WriteProfile("player_12", "Dee", 12);
    // An empty folder is among the ids, but it is not listed as a player and its number can still
    // be given out.
    Platform::FileSystem::CreateDirectories(Folder("player_5").c_str());  // no profile file
    WriteProfile("player_abc", "Eve", 3);
    WriteProfile("player_", "Fay", 3);
    WriteProfile("player_6", "", 6);     // a number without a nickname: an empty name
    WriteProfile("player_7", "Gus", 1);  // claims another folder's number: not listed

    const Util::Array<Util::String> ids = _players->GetProfileIds();
    // The ids are in text order, which puts "12" before "2". The folders player_abc and player_
    // are left out because no number follows the underscore.
    EXPECT_EQ(ids, (Util::Array<Util::String>{"1", "12", "2", "4", "5", "6", "7"}));
    const Util::Dictionary<int, Util::String> profiles = _players->GetProfiles();
    // These are players 1, 2, 4, 6 and 12. Folder 5 has no profile, and folder 7 states number 1,
    // which must not replace Ann.
    ASSERT_EQ(profiles.Size(), 5);
    EXPECT_EQ(profiles[1], Util::String("Ann"));
    EXPECT_EQ(profiles[4], Util::String("Cid"));
    EXPECT_EQ(profiles[6], Util::String());
    EXPECT_EQ(profiles[12], Util::String("Dee"));
    // 1 and 2 are taken. The two folders without a number both state 3 in their files, which does
    // not make 3 taken.
    EXPECT_EQ(_players->GetFreeProfileIndex(), 3);

    // A named player without its number still holds its folder.
    WriteProfile("player_3", "Hal", 0);
    // Now 3 is held by its nickname alone and 4 by Cid, so the empty folder 5 is next.
    EXPECT_EQ(_players->GetFreeProfileIndex(), 5);
    WritePlayer(5, "Ivy");
    // With 5 taken as well the answer is -1, although no folder player_8 exists: the numbers on
    // offer are limited.
    EXPECT_EQ(_players->GetFreeProfileIndex(), -1);
}

// A player's folder the game cannot enter (no permissions; no search
// permission) hides its player's name, but it is that player's all the same:
// its number is never offered to a new player, and a new player is never
// made in it. Such a folder counted as no player: its number was the first
// free one, and a new player there ended the game in a crash.
TEST_F(ChangePlayerManagerTest, AFolderThatCannotBeEnteredIsNeverOfferedToANewPlayer) {
    WritePlayer(1, "Ann", true);
    WritePlayer(2, "Ben");
    LoaderServer::Instance()->SetUserProfile(Saved("player_1"));
    const std::string ben = TestSupport::ReadFile(File("player_2"));
    const std::string said = Path("said.txt");
    // 0000 takes away every right. 0666 leaves reading and writing but no search permission, so
    // files in the folder cannot be reached by name.
    for (const mode_t mode : {0000, 0666}) {
        SCOPED_TRACE(mode);
        chmod(Folder("player_2").c_str(), mode);
        // As a player, to whom the permission bits hold.
        DbTest::RunWithin(60.0, [&] {
            // Root passes over permission bits, so the calls under test must come after this one
            // for the modes to matter.
            TestSupport::BecomeUnprivileged();
            std::string found = "free " + std::to_string(_players->GetFreeProfileIndex()) + ", listed";
            const Util::Dictionary<int, Util::String> listed = _players->GetProfiles();
            for (int i = 0; i < listed.Size(); i++) {
                found += std::string(" ") + listed.ValueAtIndex(i).AsCharPtr();
            }
            // Written once before CreateProfile and again after it: should that call end the run,
            // the file still tells what was free and listed.
            TestSupport::WriteFile(said, found);
            found += _players->CreateProfile(2, "Zed") ? ", made" : ", refused";
            TestSupport::WriteFile(said, found);
            return 0;
        });
        // Ben's name cannot be read and so is not listed, yet 2 is passed over as taken, and
        // making a player in it is refused.
        EXPECT_EQ(TestSupport::ReadFile(said), "free 3, listed Ann, refused");
        // The rights are given back first, because the checks below have to list and read the
        // folder.
        chmod(Folder("player_2").c_str(), 0755);
        // The refused attempt must have left the folder as it was: the same two files, and the
        // same profile text.
        EXPECT_EQ(Platform::FileSystem::ListFiles(Folder("player_2").c_str(), "*"),
                  std::vector<std::string>({"player_2.xml", "world.db4"}));
        EXPECT_EQ(TestSupport::ReadFile(File("player_2")), ben);
        EXPECT_FALSE(Platform::FileSystem::DirectoryExists(Folder("player_3").c_str()));
    }
}

TEST_F(ChangePlayerManagerTest, TheUnnamedStartUpProfileLeavesItsNumberFree) {
    WriteProfile("player_1", "", 0, true);
    // A profile without nickname and number does not hold its folder, so the first player can be
    // made in player_1, the one the game started with.
    EXPECT_EQ(_players->GetFreeProfileIndex(), 1);
    EXPECT_EQ(_players->GetCurrentProfileIndex(), -1);
    EXPECT_EQ(_players->GetCurrentNickname(), Util::String());
}

TEST_F(ChangePlayerManagerTest, NicknameCharactersAreReadAsWindows1252) {
    struct Case {
        const char* text;
        bool has;
    };
    // Each byte is one character. Digits, the listed punctuation and control characters do not
    // count by themselves, but one letter among them is enough, as in "7a". 0xe9 alone would not
    // be valid UTF-8, yet it counts as a letter here.
    const Case cases[] = {
        {"", false},         {"0123456789", false}, {"!?.,-", false}, {"\x01\x1b\x08", false},
        {"7a", true},        {" ", true},           {"Z", true},      {"\xe9", true},  // e acute
        {"\xc0\xdf", true},  {"\xb3", true},        {"\x80", false},  {"\xd7", true},  // as listed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(_players->HasNicknameCharacter(c.text), c.has);
    }
}

TEST_F(ChangePlayerManagerTest, TheFirstPlayerTakesTheStartUpProfileAndKeepsItsWorld) {
    // No profile has been written, so the loader server comes up with player_1 itself, and without
    // a world file the game is started new.
    StartAs("player_1");
    ASSERT_EQ(_players->GetFreeProfileIndex(), 1);
    // The nickname ends in a letter of two UTF-8 bytes, and must come back unchanged from the
    // profile, the global attributes and the saved file.
    ASSERT_TRUE(_players->CreateProfile(1, "Ann \xc3\xa9"));
    // No loading screen, no reset, no new world.
    EXPECT_EQ(_log, Log{});
    EXPECT_EQ(CurrentName(), Util::String("player_1"));
    EXPECT_EQ(_players->GetCurrentNickname(), Util::String("Ann \xc3\xa9"));
    EXPECT_EQ(_players->GetCurrentProfileIndex(), 1);
    EXPECT_EQ(GlobalAttrsManager::Instance()->attributes.GetAttr(Attr::Name).GetString(),
              Util::String("Ann \xc3\xa9"));
    const Ptr<UserProfile> saved = Saved("player_1");
    ASSERT_TRUE(saved->IsLoaded());
    EXPECT_EQ(saved->GetString("nickname"), Util::String("Ann \xc3\xa9"));
    EXPECT_EQ(saved->GetInt("nickname_index"), 1);
    EXPECT_TRUE(saved->IsDefault());
}

TEST_F(ChangePlayerManagerTest, ANewPlayerGetsANewWorldAfterTheOldOneIsSavedAndEveryManagerReset) {
    WritePlayer(1, "Ann", true);
    StartAs("player_1");
    ASSERT_TRUE(_players->CreateProfile(2, "Ben"));
    // The save must come while player_1's world is still open and the reset before player_2's is
    // loaded. Otherwise the old state would be lost or carried into the new world.
    EXPECT_EQ(_log, (Log{"Load", "save player_1", "reset", "load player_2", "Clean"}));
    EXPECT_EQ(CurrentName(), Util::String("player_2"));
    // The default flag moves to the new player in both files, so that the next start has one
    // player to choose.
    EXPECT_FALSE(Saved("player_1")->IsDefault());
    EXPECT_TRUE(Saved("player_2")->IsDefault());
    EXPECT_TRUE(Platform::FileSystem::FileExists((Folder("player_2") + "/world.db4").c_str()));
    EXPECT_EQ(_base->GetCurrentLevel(), Util::String("menu_final"));

    // A folder that holds a named player is never written over.
    _log.clear();
    EXPECT_FALSE(_players->CreateProfile(1, "Eve"));
    // -1 is what GetFreeProfileIndex gives when no number is left, so passing its result straight
    // on must make no player.
    EXPECT_FALSE(_players->CreateProfile(-1, "Eve"));
    EXPECT_EQ(_log, Log{});
    EXPECT_EQ(Saved("player_1")->GetString("nickname"), Util::String("Ann"));
    EXPECT_EQ(CurrentName(), Util::String("player_2"));
}

TEST_F(ChangePlayerManagerTest, SelectingContinuesThatPlayersWorldAndNothingForTheCurrentOrAMissingOne) {
    WritePlayer(1, "Ann", true);
    WritePlayer(2, "Ben");
    StartAs("player_1");

    // Player 1 is already the current one and player 3 has no folder; neither may bring up a
    // loading screen or touch the world.
    _players->SelectProfile(1);
    _players->SelectProfile(3);
    EXPECT_EQ(_log, Log{});
    EXPECT_EQ(CurrentName(), Util::String("player_1"));

    _players->SelectProfile(2);
    EXPECT_EQ(_log, (Log{"Load", "save player_1", "reset", "load player_2", "Clean"}));
    EXPECT_EQ(CurrentName(), Util::String("player_2"));
    EXPECT_EQ(_players->GetCurrentNickname(), Util::String("Ben"));
    EXPECT_FALSE(Saved("player_1")->IsDefault());
    EXPECT_TRUE(Saved("player_2")->IsDefault());
}

// Continuing opens the current player's world, not the first one whose
// profile file on disk still claims to be the default.
TEST_F(ChangePlayerManagerTest, ContinuingOpensTheCurrentPlayersWorld) {
    WritePlayer(1, "Ann", true);
    // Both files claim to be the default, and the start takes player_1. Choosing again by that
    // flag would lead back to player_1.
    WritePlayer(2, "Ben", true);
    StartAs("player_1");
    // Changes the current profile in memory and leaves the files alone, so that memory and disk
    // disagree when the game continues.
    LoaderServer::Instance()->SetUserProfile(Saved("player_2"));
    ASSERT_TRUE(_base->ContinueGame());
    // ContinueGame by itself neither saves nor resets; that belongs to a change of player, as do
    // the loading screens.
    EXPECT_EQ(_log, Log{"load player_2"});
    EXPECT_EQ(CurrentName(), Util::String("player_2"));
}

// Switching back and forth rewrites both files: each keeps its nickname,
// number and sliders, and only the current one is the default.
TEST_F(ChangePlayerManagerTest, SwitchingBackAndForthKeepsEveryProfileWhole) {
    WritePlayer(1, "Ann", true);
    WritePlayer(2, "Ben");
    {
        std::string xml = TestSupport::ReadFile(File("player_2"));
        // Puts a slider into Ben's file that WriteProfile does not write, to see whether it
        // survives the rewriting.
        xml.insert(xml.find("</Profile>"), "<attrName title=\"music_slide\" type=\"float\" value=\"0.25\"/>\n");
        ASSERT_TRUE(TestSupport::WriteFile(File("player_2"), xml));
    }
    StartAs("player_1");
    _players->SelectProfile(2);
    _players->SelectProfile(1);
    _players->SelectProfile(2);
    // Three changes of five entries each. The saved world is each time the one loaded by the
    // change before, starting with player_1.
    EXPECT_EQ(_log, (Log{"Load", "save player_1", "reset", "load player_2", "Clean",
                         "Load", "save player_2", "reset", "load player_1", "Clean",
                         "Load", "save player_1", "reset", "load player_2", "Clean"}));
    struct Expected {
        const char* name;
        const char* nickname;
        int number;
        bool isDefault;
    };
    for (const Expected& e : {Expected{"player_1", "Ann", 1, false}, Expected{"player_2", "Ben", 2, true}}) {
        SCOPED_TRACE(e.name);
        const Ptr<UserProfile> saved = Saved(e.name);
        ASSERT_TRUE(saved->IsLoaded());
        EXPECT_EQ(saved->GetString("nickname"), Util::String(e.nickname));
        EXPECT_EQ(saved->GetInt("nickname_index"), e.number);
        EXPECT_EQ(saved->IsDefault(), e.isDefault);
    }
    EXPECT_FLOAT_EQ(Saved("player_2")->GetFloat("music_slide"), 0.25f);
    // A slider showing up here would mean that attributes leaked from one profile into the other
    // during a change.
    EXPECT_FALSE(Saved("player_1")->HasAttr("music_slide"));
    // The next start chooses the player used last.
    EXPECT_EQ(LoaderServer::Instance()->ChooseProfile()->GetName(), Util::String("player_2"));
}

TEST_F(ChangePlayerManagerTest, DeletingRemovesOnlyAListedPlayerOtherThanTheCurrentOne) {
    WritePlayer(1, "Ann", true);
    WritePlayer(2, "Ben");
    // This folder states number 3 in its profile, so DeleteProfile(3) below must go by folder name
    // to find nothing and leave it in place.
    WriteProfile("player_abc", "Eve", 3);
    StartAs("player_1");
    // A file besides the profile and the world, so that the folder can only disappear if
    // everything in it is removed.
    ASSERT_TRUE(TestSupport::WriteFile(Folder("player_2") + "/statistic", "x"));

    // -1 stands for no player: there is nothing to delete, and that counts as success, unlike a
    // number whose folder is missing.
    EXPECT_TRUE(_players->DeleteProfile(-1));
    EXPECT_FALSE(_players->DeleteProfile(1));  // the current player
    EXPECT_FALSE(_players->DeleteProfile(3));  // no such folder
    EXPECT_TRUE(Platform::FileSystem::FileExists(File("player_1").c_str()));

    EXPECT_TRUE(_players->DeleteProfile(2));
    EXPECT_FALSE(Platform::FileSystem::DirectoryExists(Folder("player_2").c_str()));
    EXPECT_TRUE(Platform::FileSystem::FileExists(File("player_abc").c_str()));
    EXPECT_EQ(_players->GetProfileIds(), (Util::Array<Util::String>{"1"}));
    EXPECT_FALSE(_players->DeleteProfile(2));
}

// Sound, ambient, music: each as stored; without a slider the configured
// default, as the options screen shows it (0.5 with none); muted at 0.03 or
// less.
TEST_F(ChangePlayerManagerTest, VolumesFollowTheCurrentPlayersSliders) {
    using Volumes = std::vector<std::string>;
    // Turns each message into text holding its category, its volume to three places and a muted
    // mark. The order is part of the check: category 1 for sound, 2 for ambient, 0 for music.
    const auto volumes = [] {
        Volumes texts;
        for (const Ptr<Audio::SetVolumeByCategory>& m : ChangePlayerManager::MakeVolumeMessages()) {
            char text[48];
            std::snprintf(text, sizeof(text), "%d %.3f%s", m->GetCategory(), m->GetVolume(),
                          m->GetMuted() ? " muted" : "");
            texts.push_back(text);
        }
        return texts;
    };
    EXPECT_EQ(volumes(), (Volumes{"1 0.500", "2 0.500", "0 0.500"}));  // no player yet

    // The demo's defaults: music 0.7, sound 0.8, ambient 0.6.
    const char* const musicOnly = "<attrName title=\"music_slide\" type=\"float\" value=\"0.4\"/>";
    struct Case {
        bool configured;
        const char* sliders;
        Volumes sent;
    };
    // 0.03 is muted and 0.031 is not, which fixes the limit on both sides. Values outside 0 to 1
    // are sent as stored: 1.5 stays 1.500, and -0.2 stays negative and is muted for being below
    // the limit.
    const Case cases[] = {
        {false, "", {"1 0.500", "2 0.500", "0 0.500"}},
        {false,
         "<attrName title=\"sound_slide\" type=\"float\" value=\"0.03\"/>"
         "<attrName title=\"ambient_slide\" type=\"float\" value=\"0.031\"/>",
         {"1 0.030 muted", "2 0.031", "0 0.500"}},
        {false,
         "<attrName title=\"music_slide\" type=\"float\" value=\"0\"/>"
         "<attrName title=\"sound_slide\" type=\"float\" value=\"1.5\"/>"
         "<attrName title=\"ambient_slide\" type=\"float\" value=\"-0.2\"/>",
         {"1 1.500", "2 -0.200 muted", "0 0.000 muted"}},
        {true, "", {"1 0.800", "2 0.600", "0 0.700"}},
        // One slider moved (or a profile of an older build that wrote only
        // the moved one): the others as configured, not 0.5.
        {true, musicOnly, {"1 0.800", "2 0.600", "0 0.400"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sliders);
        // Lives for one round, so the configured defaults are gone before the next case and the
        // cases without them fall back to 0.5.
        Ptr<ConfigManager> config;
        if (c.configured) {
            config = ConfigManager::Create();
            config->SetFloat("default", "music_slide", 0.7f, false);
            config->SetFloat("default", "sound_slide", 0.8f, false);
            config->SetFloat("default", "ambient_slide", 0.6f, false);
        }
        Platform::FileSystem::CreateDirectories(Folder("player_1").c_str());
        ASSERT_TRUE(TestSupport::WriteFile(File("player_1"), std::string("<?xml version=\"1.0\"?>\n<Profile>\n") +
                                                                 "<attrName title=\"default\" type=\"bool\" "
                                                                 "value=\"true\"/>" +
                                                                 c.sliders + "</Profile>\n"));
        // The file was just rewritten for this case, so the profile has to be chosen again for its
        // sliders to become the current player's.
        LoaderServer::Instance()->SetUserProfile(LoaderServer::Instance()->ChooseProfile());
        EXPECT_EQ(volumes(), c.sent);
    }
}

} // namespace

