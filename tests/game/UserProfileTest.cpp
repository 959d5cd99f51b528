#include "game/UserProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <cstdlib>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "db/DbServer.h"
#include "db/OtherProcess.h"
#include "db/RawDb.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/StringPrinter.h"
#include "foundation/timing/CalendarTime.h"
#include "game/LoaderServer.h"
#include "game/PlayerFiles.h"
#include "io/IoSandbox.h"
#include "io/IoServer.h"
#include "io/MessagePath.h"
#include "io/URI.h"
#include "platform/EnvScope.h"
#include "platform/FileSystem.h"
#include "platform/TempFolder.h"
#include "support/FailingDisks.h"
#include "support/FileContents.h"

namespace {

bool Exists(const std::string& path) {
    return Platform::FileSystem::FileExists(path.c_str());
}

class UserProfileTest : public ::testing::Test {
protected:
    ~UserProfileTest() override { PlayerFiles::ClearNotices(); }

    // The folder of a profile below the profiles root.
    std::string Folder(const std::string& name) const { return _sandbox / ("appdata/Quellant/Corvane/" + name); }
    std::string File(const std::string& name) const { return Folder(name) + "/" + name + ".xml"; }
    void WriteProfile(const std::string& name, const std::string& children) {
        Platform::FileSystem::CreateDirectories(Folder(name).c_str());
        ASSERT_TRUE(TestSupport::WriteFile(
            File(name), "<?xml version=\"1.0\"?>\n<Profile>\n" + children + "</Profile>\n"));
    }
    Ptr<UserProfile> Named(const char* name) {
        Ptr<UserProfile> profile = UserProfile::Create();
        profile->SetName(name);
        return profile;
    }

    IoTest::Sandbox _sandbox;
    Ptr<IO::IoServer> _ioServer = IO::IoServer::Create();
};

TEST_F(UserProfileTest, PathsFollowTheName) {
    Ptr<UserProfile> profile = Named("player_1");
    EXPECT_EQ(UserProfile::GetProfilesRoot(), Util::String("user:Quellant/Corvane"));
    EXPECT_EQ(profile->GetProfilePath(), Util::String("user:Quellant/Corvane/player_1"));
    EXPECT_EQ(profile->GetDatabasePath(), Util::String("user:Quellant/Corvane/player_1/world.db4"));
    EXPECT_EQ(profile->GetSaveFilePath("a.sav"), Util::String("user:Quellant/Corvane/player_1/save/a.sav"));
    EXPECT_EQ(Ptr<UserProfile>(UserProfile::Create())->GetName(), Util::String("profile"));
}

TEST_F(UserProfileTest, SaveThenLoadGivesBackEveryTypeInKeyOrder) {
    Ptr<UserProfile> saved = Named("ada");
    saved->SetString("nickname", "Ada Lovelace");
    saved->SetInt("nickname_index", -7);
    saved->SetFloat("music_slide", 0.25f);
    saved->SetBool("default", true);
    saved->SetBool("default", false);  // replaces
    ASSERT_TRUE(saved->Save());
    EXPECT_FALSE(Exists(File("ada") + ".tmp"));
    const std::string text = TestSupport::ReadFile(File("ada"));
    EXPECT_LT(text.find("\"default\""), text.find("\"music_slide\""));
    EXPECT_LT(text.find("\"music_slide\""), text.find("\"nickname\""));

    Ptr<UserProfile> loaded = Named("ada");
    ASSERT_TRUE(loaded->Load(Util::String()));
    EXPECT_TRUE(loaded->IsLoaded());
    EXPECT_EQ(loaded->GetString("nickname"), Util::String("Ada Lovelace"));
    EXPECT_EQ(loaded->GetInt("nickname_index"), -7);
    EXPECT_FLOAT_EQ(loaded->GetFloat("music_slide"), 0.25f);
    EXPECT_FALSE(loaded->GetBool("default"));
    EXPECT_FALSE(loaded->IsDefault());
}

TEST_F(UserProfileTest, FourVectorsMatricesAndColorsRoundTrip) {
    // Any element name; "color" is a float4 and is written back as one.
    WriteProfile("ada", "<entry title=\"tint\" type=\"color\" value=\"0.5, 0.25, 1, 0.75\"/>\n"
                        "<attrName title=\"m\" type=\"matrix44\" value=\"1,0,0,0,0,2,0,0,0,0,3,0,4,5,6,1\"/>\n"
                        "<attrName title=\"p\" type=\"float4\" value=\"1 2 3 4\"/>\n");
    Ptr<UserProfile> profile = Named("ada");
    ASSERT_TRUE(profile->Load(Util::String()));
    ASSERT_TRUE(profile->Save());
    EXPECT_NE(TestSupport::ReadFile(File("ada")).find("type=\"float4\""), std::string::npos);
    EXPECT_EQ(TestSupport::ReadFile(File("ada")).find("color"), std::string::npos);

    Ptr<UserProfile> again = Named("ada");
    ASSERT_TRUE(again->Load(Util::String()));
    const auto& values = again->GetAttributes();
    EXPECT_EQ(values["tint"].GetType(), Util::Variant::Type::Float4);
    EXPECT_EQ(values["tint"].GetFloat4().z(), 1.0f);
    EXPECT_EQ(values["tint"].GetFloat4().w(), 0.75f);
    EXPECT_EQ(values["p"].GetFloat4().y(), 2.0f);
    EXPECT_EQ(values["m"].GetType(), Util::Variant::Type::Matrix44);
    EXPECT_EQ(values["m"].GetMatrix44().row(1).y(), 2.0f);
    EXPECT_EQ(values["m"].GetMatrix44().row(3).z(), 6.0f);
    EXPECT_EQ(again->GetAttributes().Size(), 3);
}

TEST_F(UserProfileTest, AKeyGivenTwiceKeepsItsLastValue) {
    WriteProfile("ada", "<attrName title=\"nickname\" type=\"string\" value=\"first\"/>\n"
                        "<attrName title=\"nickname\" type=\"string\" value=\"second\"/>\n");
    Ptr<UserProfile> profile = Named("ada");
    ASSERT_TRUE(profile->Load(Util::String()));
    EXPECT_EQ(profile->GetAttributes().Size(), 1);
    EXPECT_EQ(profile->GetString("nickname"), Util::String("second"));
}

// What the file lacks is a change: a new key, a new value, values held under
// a new name; setting the value a key holds is none, and a profile without
// values is as its missing file.
TEST_F(UserProfileTest, ChangesAreThoseTheFileLacks) {
    WriteProfile("ada", "<attrName title=\"nickname\" type=\"string\" value=\"Ada\"/>\n"
                        "<attrName title=\"music_slide\" type=\"float\" value=\"0.4\"/>\n");
    Ptr<UserProfile> profile = Named("ada");
    EXPECT_FALSE(profile->HasUnsavedChanges()) << "no values: as a missing file";
    ASSERT_TRUE(profile->Load(Util::String()));
    EXPECT_FALSE(profile->HasUnsavedChanges());
    struct Case {
        const char* what;
        std::function<void(UserProfile&)> set;
        bool changed;
    };
    const Case cases[] = {
        {"the same text", [](UserProfile& p) { p.SetString("nickname", "Ada"); }, false},
        {"the same float", [](UserProfile& p) { p.SetFloat("music_slide", 0.4f); }, false},
        {"another float", [](UserProfile& p) { p.SetFloat("music_slide", 0.5f); }, true},
        {"another type", [](UserProfile& p) { p.SetInt("music_slide", 0); }, true},
        {"a new key", [](UserProfile& p) { p.SetBool("options_cursor", false); }, true},
        {"the same bool", [](UserProfile& p) { p.SetBool("options_cursor", false); }, false},
        {"another bool", [](UserProfile& p) { p.SetBool("options_cursor", true); }, true},
        {"a new int", [](UserProfile& p) { p.SetInt("nickname_index", 2); }, true},
        {"the same int", [](UserProfile& p) { p.SetInt("nickname_index", 2); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(*profile);
        EXPECT_EQ(profile->HasUnsavedChanges(), c.changed);
        ASSERT_TRUE(profile->Save());
        EXPECT_FALSE(profile->HasUnsavedChanges());
    }
    // Loading into a profile that holds a key the file lacks leaves that
    // key unsaved; a file that does not read changes nothing.
    Ptr<UserProfile> merged = Named("ada");
    merged->SetString("extra", "x");
    ASSERT_TRUE(merged->Load(Util::String()));
    EXPECT_TRUE(merged->HasUnsavedChanges());
    Ptr<UserProfile> missing = Named("nobody");
    EXPECT_FALSE(missing->Load(Util::String()));
    EXPECT_FALSE(missing->HasUnsavedChanges());
    missing->SetBool("default", true);
    EXPECT_TRUE(missing->HasUnsavedChanges());
    // The same values under another name are not in that name's file.
    profile->SetName("ada");
    EXPECT_FALSE(profile->HasUnsavedChanges());
    profile->SetName("grace");
    EXPECT_TRUE(profile->HasUnsavedChanges());
}

TEST_F(UserProfileTest, DamagedFilesArePassedOverAndSetAsideWithTheWorld) {
    struct Case {
        const char* what;
        std::string text;
    };
    const std::string head = "<?xml version=\"1.0\"?>\n<Profile>\n<attrName title=\"nickname\" type=\"string\" "
                             "value=\"Damaged\"/>\n";
    const Case cases[] = {
        {"not XML", "<Profile><attrName title="},
        {"empty file", ""},
        {"another root", "<?xml version=\"1.0\"?>\n<Other/>\n"},
        {"no type", head + "<attrName title=\"a\" value=\"1\"/></Profile>"},
        {"no title", head + "<attrName type=\"int\" value=\"1\"/></Profile>"},
        {"no value", head + "<attrName title=\"a\" type=\"int\"/></Profile>"},
        {"void", head + "<attrName title=\"a\" type=\"void\" value=\"\"/></Profile>"},
        {"guid", head + "<attrName title=\"a\" type=\"guid\" value=\"x\"/></Profile>"},
        {"unknown type", head + "<attrName title=\"a\" type=\"colour\" value=\"1\"/></Profile>"},
        {"bad bool", head + "<attrName title=\"default\" type=\"bool\" value=\"maybe\"/></Profile>"},
    };
    WriteProfile("ben", "<attrName title=\"nickname\" type=\"string\" value=\"Ben\"/>\n");
    const std::string ben = TestSupport::ReadFile(File("ben"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerFiles::ClearNotices();
        PlatformTest::TempFolder::RemoveTree(Folder("ada"));
        Platform::FileSystem::CreateDirectories(Folder("ada").c_str());
        ASSERT_TRUE(TestSupport::WriteFile(File("ada"), c.text));
        ASSERT_TRUE(TestSupport::WriteFile(Folder("ada") + "/world.db4", "Ada's world"));
        // A file named by the caller is not the player's: it stays.
        EXPECT_FALSE(Named("ben")->Load(File("ada").c_str()));
        ASSERT_TRUE(Exists(File("ada")));

        Ptr<UserProfile> profile = Named("ada");
        profile->SetString("nickname", "Kept");
        EXPECT_FALSE(profile->Load(Util::String()));
        EXPECT_FALSE(profile->IsLoaded());
        EXPECT_EQ(profile->GetAttributes().Size(), 1);
        EXPECT_EQ(profile->GetString("nickname"), Util::String("Kept"));

        // Both of Ada's files are kept under one time stamp; nothing is left
        // for a new player to write over.
        const std::vector<std::string> files = Platform::FileSystem::ListFiles(Folder("ada").c_str(), "*");
        ASSERT_EQ(files.size(), 2u);
        EXPECT_EQ(files[0].rfind("ada.xml.damaged-", 0), 0u) << files[0];
        EXPECT_EQ(files[1], "world.db4.damaged-" + files[0].substr(std::string("ada.xml.damaged-").size()));
        EXPECT_EQ(TestSupport::ReadFile(Folder("ada") + "/" + files[0]), c.text);
        EXPECT_EQ(TestSupport::ReadFile(Folder("ada") + "/" + files[1]), "Ada's world");
        const Util::Array<PlayerFiles::Filed> notices = PlayerFiles::TakeNotices();
        ASSERT_EQ(notices.Size(), 1);
        EXPECT_EQ(notices[0].notice, PlayerFiles::Notice::DamagedProfile);
    }
    EXPECT_EQ(TestSupport::ReadFile(File("ben")), ben);
}

// A profile this process cannot open (its file it may not read, its folder
// it may not enter) may be whole: it is the player's. Load answers false and
// says so in plain words; nothing is set aside or written. The start passes
// over such a player, wherever it is listed, with a notice naming its folder,
// and ends in those words (exit code 3) only when it would start with that
// player. A player listed after the default went unnamed. An unreadable file
// ended the process at any
// Load, for another player too; a folder that could not be entered counted
// as no player: the start wrote a new game over it and ended in a crash.
TEST_F(UserProfileTest, AProfileThatCannotBeOpenedIsNamedAndLeftWithItsWorld) {
    TestSupport::ForkingDeathTests forking;
    const std::string advice = ". It is left as it is: let the game read and write it, then start the game again.";
    struct Case {
        const char* name;
        std::string file;  // whose mode is set
        mode_t mode;
        std::string says;
    };
    const std::string unreadable = "The player's profile '" + File("player_1") + "' cannot be opened: it cannot be "
                                   "read (Permission denied)" + advice;
    const std::string closed = "The player's folder '" + Folder("player_1") + "' cannot be opened: it cannot be "
                               "entered (Permission denied)" + advice;
    const Case cases[] = {
        {"a file without read permission", File("player_1"), 0000, unreadable},
        {"a write-only file", File("player_1"), 0200, unreadable},
        {"a folder without permissions", Folder("player_1"), 0000, closed},
        {"a folder without search permission", Folder("player_1"), 0666, closed},
    };
    WriteProfile("player_1", "<attrName title=\"nickname\" type=\"string\" value=\"Ada\"/>\n"
                             "<attrName title=\"default\" type=\"bool\" value=\"true\"/>\n");
    const std::string profile = TestSupport::ReadFile(File("player_1"));
    ASSERT_TRUE(TestSupport::WriteFile(Folder("player_1") + "/world.db4", "Ada's world"));
    const std::string said = _sandbox / "said.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chmod(c.file.c_str(), c.mode);
        // As a player, to whom the permission bits hold.
        const int loaded = DbTest::RunWithin(60.0, [&] {
            TestSupport::BecomeUnprivileged();
            Ptr<UserProfile> ada = Named("player_1");
            const bool ok = ada->Load(Util::String());
            TestSupport::WriteFile(said, ada->GetCannotOpen().AsCharPtr());
            return ok || ada->IsLoaded() || !ada->GetAttributes().IsEmpty() ? 1 : 0;
        });
        EXPECT_EQ(loaded, 0);
        EXPECT_EQ(TestSupport::ReadFile(said), c.says);
        // The start would take that player: it cannot.
        EXPECT_EXIT(
            {
                TestSupport::BecomeUnprivileged();
                Ptr<LoaderServer> loader = LoaderServer::Create();
                loader->ChooseProfile();
            },
            ::testing::ExitedWithCode(3), ::testing::HasSubstr(c.says));
        // Another player is the default, listed before this one or after it:
        // the start passes over this one, and files a notice naming its folder.
        for (const char* other : {"player_0", "player_2"}) {
            SCOPED_TRACE(other);
            WriteProfile(other, "<attrName title=\"default\" type=\"bool\" value=\"true\"/>\n");
            const int chosen = DbTest::RunWithin(60.0, [&] {
                TestSupport::BecomeUnprivileged();
                PlayerFiles::ClearNotices();
                Ptr<LoaderServer> loader = LoaderServer::Create();
                if (loader->ChooseProfile()->GetName() != other) {
                    return 1;
                }
                const Util::Array<PlayerFiles::Filed> notices = PlayerFiles::TakeNotices();
                const bool named = notices.Size() == 1 && notices[0].notice == PlayerFiles::Notice::PassedOver &&
                                   notices[0].folder == Folder("player_1").c_str();
                return named ? 0 : 2;
            });
            EXPECT_EQ(chosen, 0);
            PlatformTest::TempFolder::RemoveTree(Folder(other));
        }
        chmod(c.file.c_str(), c.file == File("player_1") ? 0644 : 0755);
        EXPECT_EQ(Platform::FileSystem::ListFiles(Folder("player_1").c_str(), "*"),
                  std::vector<std::string>({"player_1.xml", "world.db4"}));
        EXPECT_EQ(TestSupport::ReadFile(File("player_1")), profile);
        EXPECT_EQ(TestSupport::ReadFile(Folder("player_1") + "/world.db4"), "Ada's world");
    }
}

// A save the system refuses ends naming the profile file and the reason.
// Far down a deep user data folder the report named the path whole and was
// cut before the reason.
TEST(UserProfileSaveTest, ARefusedSaveNamesTheFileAndTheReasonWhateverItsPath) {
    TestSupport::ForkingDeathTests forking;
    const std::string inUser = "/Quellant/Corvane/ada/ada.xml";
    // The file's path: short, and near the system's limit.
    for (const size_t length : {0u, 4080u}) {
        SCOPED_TRACE(length);
        IoTest::Sandbox sandbox;
        std::string user = sandbox / "appdata";
        while (user.size() + inUser.size() < length) {
            user += "/" + std::string(std::min<size_t>(200, length - inUser.size() - user.size() - 1), 'u');
        }
        PlatformTest::EnvScope appData("XDG_DATA_HOME", user.c_str());
        Ptr<IO::IoServer> server = IO::IoServer::Create();
        // A folder with a file in it where the profile file goes: it cannot be replaced.
        const std::string file = user + inUser;
        ASSERT_TRUE(Platform::FileSystem::CreateDirectories(file.c_str()));
        ASSERT_TRUE(TestSupport::WriteFile(file + "/inside", "x"));
        Ptr<UserProfile> profile = UserProfile::Create();
        profile->SetName("ada");
        profile->SetString("nickname", "Ada");
        EXPECT_EXIT(profile->Save(), ::testing::ExitedWithCode(3),
                    ::testing::HasSubstr("UserProfile::Save(): can't write '" +
                                         std::string(IO::MessagePath::Name(Util::String(file.c_str())).AsCharPtr()) +
                                         "': Is a directory"));
        EXPECT_FALSE(Exists(file + ".tmp"));
    }
}

TEST(PlayerFilesTest, AsideNamesCarryReasonAndLocalTime) {
    Timing::CalendarTime time;
    time.SetYear(2026);
    time.SetMonth(12);
    time.SetDay(3);
    time.SetHour(7);
    time.SetMinute(45);
    time.SetSecond(1);
    EXPECT_EQ(PlayerFiles::AsideName("user:a/world.db4", PlayerFiles::Notice::OldWorld, time),
              Util::String("user:a/world.db4.old-20261203-074501"));
    EXPECT_EQ(PlayerFiles::AsideName("user:a/a.xml", PlayerFiles::Notice::DamagedProfile, time),
              Util::String("user:a/a.xml.damaged-20261203-074501"));
}

// Set aside twice within a second, a file keeps both earlier ones; a world's
// journal goes with it under the name SQLite looks for.
TEST_F(UserProfileTest, SetAsideNeverReplacesAndTakesTheJournalAlong) {
    PlayerFiles::ClearNotices();
    Platform::FileSystem::CreateDirectories(Folder("ada").c_str());
    const std::string world = Folder("ada") + "/world.db4";
    const Util::String locator = "user:Quellant/Corvane/ada/world.db4";
    std::vector<std::string> moved;
    for (const char* text : {"first", "second"}) {
        ASSERT_TRUE(TestSupport::WriteFile(world, text));
        ASSERT_TRUE(TestSupport::WriteFile(world + "-journal", std::string(text) + " journal"));
        const Util::String aside = PlayerFiles::SetAside(locator, PlayerFiles::Notice::DamagedWorld);
        ASSERT_FALSE(aside.IsEmpty());
        moved.push_back(IO::URI(aside).GetHostAndLocalPath().AsCharPtr());
    }
    EXPECT_FALSE(Exists(world));
    EXPECT_FALSE(Exists(world + "-journal"));
    EXPECT_NE(moved[0], moved[1]);
    EXPECT_EQ(TestSupport::ReadFile(moved[0]), "first");
    EXPECT_EQ(TestSupport::ReadFile(moved[1]), "second");
    EXPECT_EQ(TestSupport::ReadFile(moved[1] + "-journal"), "second journal");
    // One notice per kind.
    EXPECT_EQ(PlayerFiles::TakeNotices().Size(), 1);
    EXPECT_FALSE(PlayerFiles::HasNotices());
}

TEST_F(UserProfileTest, UnsafeNamesAreNeverPaths) {
    for (const char* name : {"..", ".", "a:b", "a/b", "", " lead", "trail."}) {
        SCOPED_TRACE(name);
        Ptr<UserProfile> profile = Named(name);
        EXPECT_TRUE(profile->GetProfilePath().IsEmpty());
        EXPECT_TRUE(profile->GetDatabasePath().IsEmpty());
        profile->SetBool("default", true);
        EXPECT_FALSE(profile->Save());
        EXPECT_FALSE(profile->Load(Util::String()));
    }
    // Nothing was written anywhere below the user folder or beside it.
    EXPECT_TRUE(Platform::FileSystem::ListFiles((_sandbox / "appdata").c_str(), "*").empty());
    EXPECT_FALSE(Exists(_sandbox / "appdata/Quellant/..xml"));
}

TEST_F(UserProfileTest, ChooserTakesTheFirstLoadableDefaultProfile) {
    const std::string isDefault = "<attrName title=\"default\" type=\"bool\" value=\"true\"/>\n";
    WriteProfile("b_default", isDefault);
    WriteProfile("a_damaged", isDefault + "<attrName title=\"x\" type=\"blob\" value=\"\"/>\n");
    WriteProfile("c_default", isDefault);
    WriteProfile("0_not_default", "<attrName title=\"default\" type=\"bool\" value=\"false\"/>\n");
    Platform::FileSystem::CreateDirectories(Folder("00_without_file").c_str());
    // A folder name that could never be a profile is not even looked at.
    WriteProfile("a:b", isDefault);

    Ptr<LoaderServer> loader = LoaderServer::Create();
    EXPECT_EQ(UserProfile::ListProfiles().Size(), 5);
    Ptr<UserProfile> chosen = loader->ChooseProfile();
    EXPECT_EQ(chosen->GetName(), Util::String("b_default"));
    EXPECT_TRUE(chosen->IsDefault());
}

TEST_F(UserProfileTest, WithoutADefaultProfileTheChooserFallsBackToPlayerOne) {
    WriteProfile("player_7", "<attrName title=\"nickname\" type=\"string\" value=\"Seven\"/>\n");
    Ptr<LoaderServer> loader = LoaderServer::Create();
    Ptr<UserProfile> chosen = loader->ChooseProfile();
    EXPECT_EQ(chosen->GetName(), Util::String("player_1"));
    EXPECT_FALSE(chosen->IsLoaded());
    EXPECT_EQ(chosen->GetAttributes().Size(), 0);
}

// A child saves its profile and starts games in a loop and is killed at a
// random point; every time, the profile still loads and a world that exists
// opens as a world of this build. CORVANE_KILL_ROUNDS sets the count.
TEST_F(UserProfileTest, KillsWhileSavingLeaveEveryProfileLoadable) {
    Platform::FileSystem::CreateDirectories((_sandbox / "export/db").c_str());
    {
        DbTest::RawDb shipped(_sandbox / "export/db/game.db4");
        shipped.Exec("CREATE TABLE Stuff (DxId INTEGER PRIMARY KEY, DxName TEXT)");
        for (int i = 0; i < 200; i++) {
            shipped.Exec("INSERT INTO Stuff VALUES (" + std::to_string(i) + ", '" + std::string(200, 'x') + "')");
        }
    }
    const char* roundsText = std::getenv("CORVANE_KILL_ROUNDS");
    const int rounds = roundsText != nullptr ? std::atoi(roundsText) : 20;
    std::mt19937 random(12345);
    int killedMidway = 0;
    for (int round = 0; round < rounds; round++) {
        SCOPED_TRACE(round);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Ptr<Db::DbServer> dbServer = Db::DbServer::Create();
            Ptr<UserProfile> profile = Named("player_1");
            for (int i = 0;; i++) {
                profile->SetBool("default", true);
                profile->SetInt("round", i);
                profile->SetString("nickname", std::string(static_cast<size_t>(100 + i % 50), 'n').c_str());
                profile->Save();
                dbServer->StartGame(profile->GetProfilePath(), profile->GetDatabasePath());
            }
        }
        usleep(std::uniform_int_distribution<int>(2000, 40000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        killedMidway += WIFSIGNALED(status) ? 1 : 0;

        if (Exists(File("player_1"))) {
            Ptr<UserProfile> profile = Named("player_1");
            EXPECT_TRUE(profile->Load(Util::String()));
            EXPECT_TRUE(profile->IsDefault());
        }
        if (Exists(Folder("player_1") + "/world.db4")) {
            Ptr<Db::DbServer> dbServer = Db::DbServer::Create();
            EXPECT_TRUE(dbServer->CheckVersion("user:Quellant/Corvane/player_1/world.db4"));
        }
    }
    EXPECT_EQ(killedMidway, rounds);
    RecordProperty("KillRounds", rounds);
}

} // namespace
