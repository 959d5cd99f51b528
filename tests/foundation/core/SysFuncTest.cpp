#include "foundation/core/SysFunc.h"

#include "foundation/core/Debug.h"
#include "platform/CrashReport.h"
#include "platform/Dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using Core::SysFunc;

TEST(SysFuncTest, SetupNamesMainThreadOnlyOnItsThread) {
    SysFunc::Setup();
    SysFunc::Setup();
    EXPECT_TRUE(SysFunc::IsSetUp());
    ASSERT_NE(SysFunc::GetMyThreadName(), nullptr);
    EXPECT_STREQ(SysFunc::GetMyThreadName(), "MainThread");
    const char* otherName = "unset";
    std::thread other([&otherName] { otherName = SysFunc::GetMyThreadName(); });
    other.join();
    EXPECT_EQ(otherName, nullptr);
}

TEST(SysFuncTest, SleepTruncatesToWholeMilliseconds) {
    struct Case { double seconds; unsigned milliseconds; };
    const Case cases[] = {
        {0.0015, 1}, {0.0009, 0}, {0.0, 0}, {2.0, 2000}, {-1.0, 0}, {1e12, 4294967295u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(SysFunc::SleepMilliseconds(c.seconds), c.milliseconds);
    }
    SysFunc::Sleep(0.0);  // yields and returns
}

std::string& MinimisedClass() {
    static std::string name;
    return name;
}

bool RecordMinimise(const char* windowClass) {
    MinimisedClass() = windowClass;
    return true;
}

TEST(SysFuncTest, MessageBoxMinimisesMainWindowThenPrints) {
    MinimisedClass().clear();
    Platform::Dialog::SetWindowMinimiser(RecordMinimise);
    ::testing::internal::CaptureStderr();
    SysFunc::MessageBox("The game already running!");
    Platform::Dialog::SetWindowMinimiser(nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "The game already running!\n");
    EXPECT_EQ(MinimisedClass(), "Tirrel3::MainWindow");
}

TEST(SysFuncTest, MessageBoxWithoutWindowJustPrints) {
    ::testing::internal::CaptureStderr();
    SysFunc::MessageBox("hello\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "hello\n");
}

TEST(SysFuncTest, FatalErrorWritesCrashReportAndExits3) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "corvane-fatal-error-report";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string program = (folder / "Game.exe").string();
    EXPECT_EXIT(
        {
            unsetenv("CORVANE_NO_CRASH_REPORT");
            Platform::CrashReport::Install(program.c_str());
            Core::Error("Rtti::Create(): Trying to create instance of abstract class '%s'!", "Core::Thing");
        },
        ::testing::ExitedWithCode(3), "abstract class 'Core::Thing'!\nCrash report written to .*Game_");
    int reports = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        ASSERT_EQ(entry.path().extension(), ".dmp");
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        EXPECT_NE(text.str().find("fatal error:\nRtti::Create(): Trying to create instance of abstract class "
                                  "'Core::Thing'!\n"),
                  std::string::npos)
            << text.str();
        ++reports;
    }
    EXPECT_EQ(reports, 1);
    fs::remove_all(folder);
}

TEST(SysFuncTest, FatalErrorPrintsTextAsGiven) {
    EXPECT_EXIT(SysFunc::Error("WSAStartup() failed with 'x'!"), ::testing::ExitedWithCode(3),
                "^WSAStartup\\(\\) failed with 'x'!\n$");
}

} // namespace
