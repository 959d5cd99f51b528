#include "foundation/core/SysFunc.h"

#include "foundation/core/Debug.h"
#include "foundation/core/ExitHandler.h"
#include "foundation/core/Factory.h"
#include "foundation/memory/Memory.h"
#include "foundation/util/GlobalStringAtomTable.h"
#include "foundation/util/LocalStringAtomTable.h"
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

TEST(SysFuncTest, SetupCreatedTheProcessServices) {
    SysFunc::Setup();
    EXPECT_NE(Memory::GetHeap(Memory::ObjectHeap), nullptr);
    EXPECT_EQ(Memory::GetHeap(Memory::Xbox360AudioHeap), nullptr);
    EXPECT_TRUE(Util::GlobalStringAtomTable::HasInstance());
    EXPECT_TRUE(Util::LocalStringAtomTable::HasInstance());
}

// Prints what it sees when the process exits, so the exit order shows on stderr.
class ReportingExitHandler : public Core::ExitHandler {
public:
    explicit ReportingExitHandler(const char* name) : _name(name) {}
    void OnExit() override {
        std::fprintf(stderr, "handler %s: atoms %s, factory %s\n", _name,
                     Util::GlobalStringAtomTable::HasInstance() ? "alive" : "gone",
                     Core::Factory::HasInstance() ? "alive" : "gone");
    }

private:
    const char* _name;
};

struct ReportingStatic {
    ~ReportingStatic() {
        std::fprintf(stderr, "static destructor: factory %s\n", Core::Factory::HasInstance() ? "alive" : "gone");
    }
};

TEST(SysFuncTest, ExitRunsItsStepsInOrder) {
    EXPECT_EXIT(
        {
            static ReportingExitHandler first("A");
            static ReportingExitHandler second("B");
            static ReportingStatic lateStatic;
            SysFunc::Exit(7);
        },
        ::testing::ExitedWithCode(7),
        "handler B: atoms gone, factory alive\nhandler A: atoms gone, factory alive\n"
        "static destructor: factory alive\n");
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
