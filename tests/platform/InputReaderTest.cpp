/*
 * Feeds an input reader through pipes and checks when it reports input, what lines it returns and
 * when it counts as finished. The tests hold both pipe ends, so they can tell silence, with the
 * write end open, from the end of input, with it closed. A last test captures the standard streams
 * to check console output.
 */
#include "platform/InputReader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "platform/Console.h"
#include "platform/Pipe.h"

namespace {

using PlatformTest::Pipe;

TEST(InputReaderTest, NoInputYetIsFalseWithoutBlocking) {
    Pipe pipe;
    Platform::InputReader reader(pipe.fds[0]);
    EXPECT_FALSE(reader.HasInput());
    EXPECT_FALSE(reader.IsFinished());
}

TEST(InputReaderTest, LinesComeOutOneAtATimeWithTheirLineEnds) {
    Pipe pipe;
    Platform::InputReader reader(pipe.fds[0]);
    // The last piece has no line end yet; "rd\n" below completes it, and ReadLine must join the
    // two writes into "third\n".
    pipe.Write("first\nsecond\r\nthi");
    EXPECT_TRUE(reader.HasInput());
    EXPECT_EQ(reader.ReadLine(), "first\n");
    EXPECT_TRUE(reader.HasInput());
    EXPECT_EQ(reader.ReadLine(), "second\r\n");
    pipe.Write("rd\n");
    EXPECT_EQ(reader.ReadLine(), "third\n");
    EXPECT_FALSE(reader.HasInput());
}

TEST(InputReaderTest, EndOfInputIsFinalAndLeavesNoHalfLineBehind) {
    Pipe pipe;
    Platform::InputReader reader(pipe.fds[0]);
    pipe.Write("tail without end");
    pipe.CloseWrite();
    // A tail without a line end counts as input here because the write end is closed, so no more
    // can follow.
    EXPECT_TRUE(reader.HasInput());
    EXPECT_EQ(reader.ReadLine(), "tail without end");
    EXPECT_FALSE(reader.HasInput());
    EXPECT_TRUE(reader.IsFinished());
    EXPECT_EQ(reader.ReadLine(), "");  // no blocking once finished
}

TEST(InputReaderTest, ClosedInputIsNeverPolledAgain) {
    Pipe pipe;
    pipe.CloseWrite();
    Platform::InputReader reader(pipe.fds[0]);
    EXPECT_FALSE(reader.HasInput());
    EXPECT_TRUE(reader.IsFinished());
    // Were the descriptor polled again, this new pipe under the same number
    // would be read.
    close(pipe.fds[0]);
    Pipe reused;
    // The system hands out the lowest free descriptor number, so reuse is expected; if it does not
    // happen, nothing is written and the check is weaker.
    if (reused.fds[0] == pipe.fds[0]) {
        reused.Write("not mine\n");
    }
    // The number now belongs to the reused pipe, so this pipe's destructor must not close it.
    pipe.fds[0] = -1;
    EXPECT_FALSE(reader.HasInput());
}

TEST(InputReaderTest, AbsentInputIsFinishedFromTheStart) {
    Platform::InputReader bad(-1);
    EXPECT_FALSE(bad.HasInput());
    EXPECT_TRUE(bad.IsFinished());
    int fd = dup(0);
    close(fd);  // a number that is surely not open now
    Platform::InputReader closed(fd);
    EXPECT_TRUE(closed.IsFinished());
}

TEST(InputReaderTest, LongLinesAreCutAtTheLimit) {
    Pipe pipe;
    Platform::InputReader reader(pipe.fds[0]);
    pipe.Write(std::string(10, 'a') + "\n");
    // The limit counts the line end too: eleven bytes come out as 4, 4 and 3, with the rest kept
    // for the next call.
    EXPECT_EQ(reader.ReadLine(4), "aaaa");
    EXPECT_EQ(reader.ReadLine(4), "aaaa");
    EXPECT_EQ(reader.ReadLine(4), "aa\n");
}

TEST(ConsoleTest, WritesReachStdoutAndStderr) {
    testing::internal::CaptureStdout();
    EXPECT_TRUE(Platform::Console::WriteStdout("out line\n", 9));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "out line\n");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Platform::Console::WriteStderr("err", 3));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "err");
}

} // namespace
