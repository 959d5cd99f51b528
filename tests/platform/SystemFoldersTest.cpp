/*
 * Checks how each system folder is derived from the running executable, environment variables and
 * fallbacks. The tests change variables through EnvScope objects, whose lifetimes decide which
 * source is in force at each check; where a source should be absent, the scope is given a null
 * value. Tests that need real folders build them under a TempFolder.
 */
#include "platform/SystemFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/EnvScope.h"
#include "platform/FileSystem.h"
#include "platform/TempFolder.h"

namespace {

using Platform::SystemFolders;
using PlatformTest::EnvScope;

TEST(SystemFoldersTest, ProgramFoldersComeFromTheRunningExecutable) {
    const std::string exe = SystemFolders::ExecutablePath();
    ASSERT_FALSE(exe.empty());
    // Tied to the name of the test program: renaming the executable breaks this check and the one
    // on the bin folder.
    EXPECT_EQ(exe.substr(exe.find_last_of('/') + 1), "test_platform");
    const std::string bin = SystemFolders::BinFolder();
    EXPECT_EQ(bin + "/test_platform", exe);
    EXPECT_EQ(SystemFolders::ProgramsFolder(), bin.substr(0, bin.find_last_of('/')));
}

TEST(SystemFoldersTest, HomeFollowsTheWin32LayoutRule) {
    struct Case { const char* bin; const char* home; };
    // Only a last component that is exactly win32, in any case, takes off two levels; win32x does
    // not count. Otherwise the folder itself is the answer with a slash added, except that "/"
    // must not become "//".
    const Case cases[] = {
        {"/opt/game/bin/win32", "/opt/game"},  // two levels up, no trailing slash
        {"/opt/game/bin/WIN32", "/opt/game"},  // any case
        {"/opt/game", "/opt/game/"},           // the program's own folder, with one
        {"/opt/game/win32x", "/opt/game/win32x/"},
        {"/", "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bin);
        EXPECT_EQ(SystemFolders::HomeForBinFolder(c.bin), c.home);
    }
}

TEST(SystemFoldersTest, HomeCanBeOverridden) {
    {
        EnvScope home(SystemFolders::kHomeOverride, "/data/root/");
        EXPECT_EQ(SystemFolders::HomeFolder(), "/data/root");
    }
    {
        EnvScope home(SystemFolders::kHomeOverride, "build/datatree/");
        // A relative override is resolved against the current directory, and its trailing slash is
        // dropped as in the absolute case.
        EXPECT_EQ(SystemFolders::HomeFolder(), std::filesystem::current_path().string() + "/build/datatree");
    }
    EnvScope home(SystemFolders::kHomeOverride, nullptr);
    // Expects the form with a trailing slash, so this holds only while the test program is not run
    // from a folder named win32.
    EXPECT_EQ(SystemFolders::HomeFolder(), SystemFolders::BinFolder() + "/");
}

TEST(SystemFoldersTest, TempFolderFromTmpdirWhenAbsolute) {
    struct Case { const char* tmpdir; const char* expected; };
    // A relative, empty or unset TMPDIR falls back to /tmp; an accepted one loses its trailing
    // slash.
    const Case cases[] = {
        {"/var/tmp/x/", "/var/tmp/x"},
        {"relative", "/tmp"},
        {"", "/tmp"},
        {nullptr, "/tmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tmpdir == nullptr ? "unset" : c.tmpdir);
        EnvScope tmp("TMPDIR", c.tmpdir);
        EXPECT_EQ(SystemFolders::TempFolder(), c.expected);
    }
}

TEST(SystemFoldersTest, AppDataIsCreatedWhenMissing) {
    PlatformTest::TempFolder temp;
    {
        // Neither xdg nor data exists yet, so the call has to create both levels.
        EnvScope data("XDG_DATA_HOME", (temp / "xdg/data").c_str());
        EXPECT_EQ(SystemFolders::AppDataFolder(), temp / "xdg/data");
        EXPECT_TRUE(Platform::FileSystem::DirectoryExists((temp / "xdg/data").c_str()));
    }
    EnvScope data("XDG_DATA_HOME", nullptr);
    EnvScope home("HOME", (temp / "home").c_str());
    EXPECT_EQ(SystemFolders::AppDataFolder(), temp / "home/.local/share");
    EXPECT_TRUE(Platform::FileSystem::DirectoryExists((temp / "home/.local/share").c_str()));
}

TEST(SystemFoldersTest, DocumentsFromXdgThenDocumentsFolderThenHome) {
    PlatformTest::TempFolder temp;
    const std::string home = temp / "home";
    Platform::FileSystem::CreateDirectories(home.c_str());
    EnvScope homeVar("HOME", home.c_str());
    // Unset so that the user's own setting cannot lead the lookup away from the .config folder
    // under the test's home.
    EnvScope config("XDG_CONFIG_HOME", nullptr);
    {
        EnvScope docs("XDG_DOCUMENTS_DIR", "/srv/docs");
        EXPECT_EQ(SystemFolders::DocumentsFolder(), "/srv/docs");
    }
    EnvScope docs("XDG_DOCUMENTS_DIR", nullptr);
    EXPECT_EQ(SystemFolders::DocumentsFolder(), home);  // nothing else there

    // From here each step adds a source that outranks the ones before it, so the order of the
    // steps matters.
    Platform::FileSystem::CreateDirectory((home + "/Documents").c_str());
    EXPECT_EQ(SystemFolders::DocumentsFolder(), home + "/Documents");

    Platform::FileSystem::CreateDirectories((home + "/.config").c_str());
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read below.
    std::ofstream(home + "/.config/user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    // Dokumente was never created, yet it wins over the existing Documents folder: the configured
    // path is taken without its having to exist, and $HOME is expanded.
    EXPECT_EQ(SystemFolders::DocumentsFolder(), home + "/Dokumente");
}

TEST(SystemFoldersTest, UserHomeFromEnvironmentOrPasswordEntry) {
    {
        EnvScope home("HOME", "/home/player/");
        EXPECT_EQ(SystemFolders::UserHome(), "/home/player");
    }
    EnvScope home("HOME", nullptr);
    // The account running the test is not known, so only the form of the path is checked.
    EXPECT_FALSE(SystemFolders::UserHome().empty());
    EXPECT_EQ(SystemFolders::UserHome()[0], '/');
}

} // namespace
