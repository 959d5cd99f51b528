/*
 * Pins down what the Core report functions do with and without a report sink. Without one, prints
 * go to standard output, while warnings, confirms and errors go to standard error. With one, the
 * sink takes the reports that are not errors and neither stream gets any text. Errors and failed
 * assertions end the process with code 3, even when the sink returns or raises an error of its
 * own. A ReportRecorder is the sink for as long as it is in scope.
 */
#include "foundation/core/Debug.h"

#include "support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TestSupport::ReportRecorder;

TEST(DebugTest, ErrorWithoutConsoleEndsWithCode3) {
    // The pattern is anchored at both ends, so the message must appear exactly once, with a line
    // end that the format does not contain.
    EXPECT_EXIT(Core::Error("Factory::Create('%s'): unknown class name!", "Foo::Bar"),
                ::testing::ExitedWithCode(3), "^Factory::Create\\('Foo::Bar'\\): unknown class name!\n$");
}

TEST(DebugTest, ErrorThroughConsoleThatReturnsStillEnds) {
    EXPECT_EXIT(
        {
            ReportRecorder sink;
            Core::Error("broken %d", 7);
        },
        ::testing::ExitedWithCode(3), "broken 7");
}

// A console handler that fails while it reports an error, as a log file that
// cannot be written does.
void FailingErrorSink(Core::ReportKind kind, const char* format, va_list args) {
    // If the nested error were handed to this sink again, it would call itself without end.
    if (kind == Core::ReportKind::Error) {
        Core::Error("LogFileConsoleHandler: cannot write '%s'", "corvane.log");
    }
}

// Only the nested message is expected on standard error; "first 1" does not appear.
TEST(DebugTest, ErrorRaisedWhileTheConsoleReportsAnErrorStillEnds) {
    EXPECT_EXIT(
        {
            Core::SetReportSink(FailingErrorSink);
            Core::Error("first %d", 1);
        },
        ::testing::ExitedWithCode(3), "^LogFileConsoleHandler: cannot write 'corvane.log'\n$");
}

TEST(DebugTest, WarningAndConfirmWithoutConsolePrintAndReturn) {
    ::testing::internal::CaptureStderr();
    Core::Warning("careful with '%s'\n", "a.db4");
    Core::Confirm("sure? %d", 1);
    // A line end is added only where it is missing: the warning brings its own and the confirm
    // gets one.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "careful with 'a.db4'\nsure? 1\n");
}

TEST(DebugTest, ConsoleTakesEveryReportOnce) {
    ReportRecorder sink;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    Core::Printf("p%d", 1);
    Core::Warning("w%d", 2);
    Core::Confirm("c%d", 3);
    Core::DebugPrintf("d%d", 4);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    const std::vector<ReportRecorder::Report>& reports = sink.GetReports();
    // Stops the test here if a report is missing, since the lines below index up to 3.
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[0].kind, Core::ReportKind::Print);
    EXPECT_EQ(reports[0].text, "p1");
    EXPECT_EQ(reports[1].kind, Core::ReportKind::Warning);
    EXPECT_EQ(reports[1].text, "w2");
    EXPECT_EQ(reports[2].kind, Core::ReportKind::Confirm);
    EXPECT_EQ(reports[2].text, "c3");
    EXPECT_EQ(reports[3].kind, Core::ReportKind::DebugOut);
    EXPECT_EQ(reports[3].text, "d4");
}

TEST(DebugTest, PrintWithoutConsoleGoesToStandardOutput) {
    ::testing::internal::CaptureStdout();
    Core::Printf("%s=%d\n", "frames", 60);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "frames=60\n");
}

TEST(DebugTest, LongReportIsCutNotOverrun) {
    const std::string longText(10000, 'x');
    ::testing::internal::CaptureStderr();
    Core::Warning("%s", longText.c_str());
    // Of 10000 characters 4095 are kept, and the line end is added after the cut.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string(4095, 'x') + "\n");
}

TEST(DebugTest, AssertionNamesExpressionFileAndLine) {
    // The expression is printed as written in the source. Folder and line number are left open, so
    // moving the test does not break the pattern.
    EXPECT_EXIT(CORVANE_ASSERT(1 + 1 == 3), ::testing::ExitedWithCode(3),
                "^\\*\\*\\* TIRREL ASSERTION \\*\\*\\*\nexpression: 1 \\+ 1 == 3\nfile: .*DebugTest\\.cpp\nline: [0-9]+\n$");
    EXPECT_EXIT(CORVANE_ASSERT_MSG(false, "no level loaded"), ::testing::ExitedWithCode(3),
                "^\\*\\*\\* TIRREL ASSERTION \\*\\*\\*\nprogrammer says: no level loaded\nexpression: false\n"
                "file: .*DebugTest\\.cpp\nline: [0-9]+\n$");
}

TEST(DebugTest, AssertionThatHoldsDoesNothing) {
    // Returning at all is the check, since a failed assertion would end the process.
    CORVANE_ASSERT(1 + 1 == 2);
    CORVANE_ASSERT_MSG(true, "unused");
}

} // namespace
