#include "platform/Program.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Platform::Program;

// SIGTERM and Ctrl+C ask the game to end; a second one ends the process at
// once, whatever the game was doing with the first.
TEST(ProgramTest, ASecondTerminationSignalEndsTheProcessAtOnce) {
    struct Case { int first; int second; };
    const Case cases[] = {{SIGTERM, SIGTERM}, {SIGINT, SIGINT}, {SIGINT, SIGTERM}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Program::CatchTerminationSignals();
            if (Program::IsTerminationRequested()) {
                _exit(10);
            }
            raise(c.first);
            if (!Program::IsTerminationRequested()) {
                _exit(11);
            }
            raise(c.second);
            _exit(12);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status)) << "exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        EXPECT_EQ(WIFSIGNALED(status) ? WTERMSIG(status) : 0, c.second);
    }
}

} // namespace
