/*
 * Checks where log lines go: to the installed writer, or to standard error when there is none.
 * Record is that writer and collects lines in a file-level vector, as a plain function has no
 * state of its own. Fatal lines run in child processes, because they end the process.
 */
#include "platform/LogSeam.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using Platform::LogSeam;

namespace {

std::vector<std::string> written;

void Record(LogSeam::Kind kind, const char* line) {
    // Indexed by the value of Kind, so the order must match the enum's: 0, 1, 2.
    const char* names[] = {"debug", "warning", "fatal"};
    written.push_back(std::string(names[static_cast<int>(kind)]) + ": " + line);
}

void FatalThroughAWriterThatReturns() {
    LogSeam::SetWriter(Record);
    LogSeam::Fatal("the display went\n");
}

void FatalWithoutAWriter() {
    LogSeam::SetWriter(nullptr);
    LogSeam::Fatal("the display went\n");
}

} // namespace

TEST(LogSeamTest, LinesGoToTheGamesWriterByKindAndToStandardErrorWithoutOne) {
    written.clear();
    LogSeam::SetWriter(Record);
    LogSeam::DebugOut("a trace\n");
    LogSeam::Warning("a refusal\n");
    LogSeam::SetWriter(nullptr);
    EXPECT_EQ(written, (std::vector<std::string>{"debug: a trace\n", "warning: a refusal\n"}));

    testing::internal::CaptureStderr();
    LogSeam::Warning("a refusal with no log yet\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "a refusal with no log yet\n");
    // Still two entries, so the line logged without a writer did not reach Record.
    EXPECT_EQ(written.size(), 2u);
}

// The game's writer does not return from a fatal line; should one return, or
// none be there, the line still ends the process as a fatal error does.
TEST(LogSeamTest, AFatalLineEndsTheProcessWithCodeThreeWhateverTheWriter) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The anchors demand that standard error hold this one line and nothing else.
    EXPECT_EXIT(FatalWithoutAWriter(), testing::ExitedWithCode(3), "^the display went\n$");
    EXPECT_EXIT(FatalThroughAWriterThatReturns(), testing::ExitedWithCode(3), "^the display went\n$");
}
