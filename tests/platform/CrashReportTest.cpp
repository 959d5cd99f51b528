/*
 * Checks how crash report files are named, and that a real crash leaves a readable report in the
 * right folder. Each crash test installs the handler and crashes inside a child process started by
 * EXPECT_EXIT. The child's memory and environment are lost, but its files remain, so the parent
 * inspects a scratch folder on disk afterwards. That folder is emptied before each use and removed
 * at the end.
 */
#include "platform/CrashReport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The stamp's fields are zero-padded to a fixed width, and the program's extension gives way to
// the stamp and .dmp.
TEST(CrashReportTest, FileNameFollowsProgramFile) {
    const Platform::CrashReport::Stamp stamp = {2009, 3, 7, 14, 5, 9};
    struct Case { const char* program; const char* expected; };
    const Case cases[] = {
        {"C:\\Games\\App.exe", "C:\\Games\\App_2009-03-07_14-05-09.dmp"},
        {"/opt/corvane/bin/corvane", "/opt/corvane/bin/corvane_2009-03-07_14-05-09.dmp"},
        {"/opt/game.v2/run.bin.x86", "/opt/game.v2/run.bin_2009-03-07_14-05-09.dmp"},  // only the file's own dot counts
        {"App.exe", "App_2009-03-07_14-05-09.dmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        char name[256];
        ASSERT_TRUE(Platform::CrashReport::MakeFileName(c.program, stamp, name, sizeof(name)));
        EXPECT_STREQ(name, c.expected);
    }
}

TEST(CrashReportTest, NoFileNameWithoutProgramPathOrRoom) {
    const Platform::CrashReport::Stamp stamp = {2009, 3, 7, 14, 5, 9};
    // The full name, /games/App_2009-03-07_14-05-09.dmp, needs 34 characters and a terminator, far
    // more than 16. The preset text shows that a failed call leaves an empty string rather than
    // old or cut-off content.
    char name[16] = "untouched";
    EXPECT_FALSE(Platform::CrashReport::MakeFileName("", stamp, name, sizeof(name)));
    EXPECT_STREQ(name, "");
    // The call above has emptied the buffer, so it is filled again to give the second failure
    // something to clear.
    strcpy(name, "untouched");
    EXPECT_FALSE(Platform::CrashReport::MakeFileName("/games/App.exe", stamp, name, sizeof(name)));
    EXPECT_STREQ(name, "");
}

// A folder of its own per test under the temporary folder (TMPDIR under CTest).
fs::path MakeScratchFolder(const char* name) {
    const fs::path folder = fs::temp_directory_path() / (std::string("corvane-") + name);
    // Reports left by a run that stopped early would upset the counts, so an old folder goes
    // first.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Returns the contents of the .dmp files directly in the folder whose names start with the prefix.
// Directory order is unspecified, so callers should not rely on the position of a report when
// there are several.
std::vector<std::string> ReadReports(const fs::path& folder, const std::string& prefix) {
    std::vector<std::string> reports;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && entry.path().extension() == ".dmp") {
            std::ifstream file(entry.path());
            std::stringstream text;
            text << file.rdbuf();
            reports.push_back(text.str());
        }
    }
    return reports;
}

// The crash ends in the previous action: killed by the signal, or a sanitizer's
// own report and exit code. Either way the process must not exit cleanly.
bool EndedAbnormally(int status) {
    // A process killed by a signal has WIFEXITED false and passes; exit code 0 is the one outcome
    // that is refused.
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Writes to address 16, in the first page, which is normally unmapped. The volatile access keeps
// the compiler from dropping the store, and abort upholds noreturn should the store ever come
// back.
[[noreturn]] void CrashAt16() {
    *reinterpret_cast<volatile int*>(static_cast<uintptr_t>(16)) = 1;
    std::abort();
}

TEST(CrashReportTest, CrashWritesReportNextToProgram) {
    const fs::path folder = MakeScratchFolder("crash-next-to-program");
    const std::string program = (folder / "App.exe").string();
    // The child clears the switch variable first, so a setting inherited from the outside can't
    // turn the report off.
    EXPECT_EXIT(
        {
            unsetenv("CORVANE_NO_CRASH_REPORT");
            Platform::CrashReport::Install(program.c_str());
            CrashAt16();
        },
        EndedAbnormally, "Crash report written to .*App_");
    const std::vector<std::string> reports = ReadReports(folder, "App_");
    // Must stop the test on failure, because the lines below read reports[0].
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("signal: 11 (SIGSEGV)"), std::string::npos) << reports[0];
    // Address 16 from CrashAt16, as 16 hexadecimal digits.
    EXPECT_NE(reports[0].find("address: 0x0000000000000010"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("backtrace:\n"), std::string::npos) << reports[0];
    fs::remove_all(folder);
}

TEST(CrashReportTest, CrashGoesToDataFolderWhenProgramFolderTakesNoFile) {
    const fs::path folder = MakeScratchFolder("crash-data-folder");
    const std::string dataFolder = folder.string();
    EXPECT_EXIT(
        {
            unsetenv("CORVANE_NO_CRASH_REPORT");
            setenv("XDG_DATA_HOME", dataFolder.c_str(), 1);
            Platform::CrashReport::Install("/nonexistent-corvane-folder/Game.exe");
            CrashAt16();
        },
        EndedAbnormally, "Crash report written to");
    // The report lies directly in the data folder, since the search doesn't descend into
    // subfolders, and it still carries the program's name.
    EXPECT_EQ(ReadReports(folder, "Game_").size(), 1u);
    fs::remove_all(folder);
}

TEST(CrashReportTest, SwitchTurnsReportsOff) {
    const fs::path folder = MakeScratchFolder("crash-switched-off");
    const std::string program = (folder / "App.exe").string();
    EXPECT_EXIT(
        {
            setenv("CORVANE_NO_CRASH_REPORT", "1", 1);
            Platform::CrashReport::Install(program.c_str());
            if (Platform::CrashReport::WriteForFatalError("not written")) {
                std::exit(1);
            }
            CrashAt16();
        },
        EndedAbnormally, "");
    EXPECT_TRUE(ReadReports(folder, "App_").empty());
    fs::remove_all(folder);
}

} // namespace
