#include "foundation/core/SysFunc.h"

#include "foundation/core/Debug.h"
#include "foundation/core/ExitHandler.h"
#include "foundation/core/Factory.h"
#include "foundation/memory/Memory.h"
#include "foundation/util/GlobalStringAtomTable.h"
#include "foundation/util/LocalStringAtomTable.h"
#include "platform/CrashReport.h"
#include "platform/Dialog.h"
#include "support/FailingDisks.h"
#include "support/FileContents.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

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

// The crash reports in the folder, their texts.
std::vector<std::string> ReadCrashReports(const std::filesystem::path& folder) {
    std::vector<std::string> reports;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().extension(), ".dmp");
        reports.push_back(TestSupport::ReadFile(entry.path().string()));
    }
    return reports;
}

// Ends a child process with the body, which must end with code 3 saying what
// the pattern matches, crash reports on and made beside a program file in a
// fresh folder of the name: the texts of the reports the child left.
template <class BODY>
std::vector<std::string> ReportsOfAFatalEnd(const char* folderName, const char* says, BODY body) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / folderName;
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string program = (folder / "Game.exe").string();
    // The child forks where it stands: one re-executed would meet a test's
    // earlier cases checked against its own folder.
    TestSupport::ForkingDeathTests forking;
    EXPECT_EXIT(
        {
            unsetenv("CORVANE_NO_CRASH_REPORT");
            Platform::CrashReport::Install(program.c_str());
            body();
        },
        ::testing::ExitedWithCode(3), says);
    const std::vector<std::string> reports = ReadCrashReports(folder);
    fs::remove_all(folder);
    return reports;
}

void FailAbstractCreation() {
    Core::Error("Rtti::Create(): Trying to create instance of abstract class '%s'!", "Core::Thing");
}

TEST(SysFuncTest, FatalErrorWritesCrashReportAndExits3) {
    const std::vector<std::string> reports = ReportsOfAFatalEnd(
        "corvane-fatal-error-report", "abstract class 'Core::Thing'!\nCrash report written to .*Game_",
        FailAbstractCreation);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("fatal error:\nRtti::Create(): Trying to create instance of abstract class "
                              "'Core::Thing'!\n"),
              std::string::npos)
        << reports[0];
}

// The fuzzers' and the reader exercises' sink: a fatal report becomes an
// exception, so that one run survives many refused inputs.
struct ThrownReport {};
void ThrowOnError(Core::ReportKind kind, const char*, va_list) {
    if (kind == Core::ReportKind::Error) {
        throw ThrownReport{};
    }
}

// A known condition (a world another program holds) ends without a crash
// report; a fatal error writes one (above), also on a thread whose earlier
// condition error a throwing sink turned into an exception. The condition's
// mark stayed on that thread, and none of its later fatal errors wrote one.
TEST(SysFuncTest, OnlyTheConditionItselfEndsWithoutACrashReport) {
    struct Case {
        const char* name;
        bool conditionThrownFirst;
        bool endsOnCondition;
        size_t reports;
    };
    const Case cases[] = {
        {"a condition", false, true, 0},
        {"a fatal error after a condition a sink threw", true, false, 1},
        {"a condition after a condition a sink threw", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> reports = ReportsOfAFatalEnd(
            "corvane-condition-report", c.endsOnCondition ? "'b.db4' is in use" : "'Core::Thing'!", [&c] {
                if (c.conditionThrownFirst) {
                    Core::SetReportSink(ThrowOnError);
                    try {
                        Core::ConditionError("The saved world '%s' is in use by another program", "a.db4");
                    } catch (const ThrownReport&) {
                    }
                    Core::SetReportSink(nullptr);
                }
                if (c.endsOnCondition) {
                    Core::ConditionError("The saved world '%s' is in use by another program", "b.db4");
                }
                FailAbstractCreation();
            });
        ASSERT_EQ(reports.size(), c.reports);
        for (const std::string& report : reports) {
            EXPECT_NE(report.find("abstract class 'Core::Thing'!"), std::string::npos) << report;
        }
    }
}

TEST(SysFuncTest, FatalErrorPrintsTextAsGiven) {
    EXPECT_EXIT(SysFunc::Error("WSAStartup() failed with 'x'!"), ::testing::ExitedWithCode(3),
                "^WSAStartup\\(\\) failed with 'x'!\n$");
}

} // namespace
