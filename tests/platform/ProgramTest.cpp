#include "platform/Program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>
#include <fcntl.h>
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

// One termination signal ends the process within seconds wherever it is
// held: a watchdog ends it with a line on standard error when the frame loop
// does not take the request in time, or when, taken, the end does not come.
// A request taken in time leaves the end to the game. Each child stands for
// a game: held before its frames, taking the request and ending late but in
// time, taking it and then stalling. The watchdog's times are those it says:
// a game held before its frames ends after 3 s, never sooner (a slow start
// is no hang), and well before 10; one that stalls after 10 s. The times
// count from the signal and from the take even when the watchdog wakes
// seconds late on a loaded machine (it gave 3 s more from its waking).
TEST(ProgramTest, OneTerminationSignalEndsAGameHeldAnywhere) {
    enum class Game { NeverTakes, TakesAndEndsLate, TakesAndStalls };
    struct Case {
        Game game;
        int signal;
        int exitCode;
        const char* says;
        // From the signal to the end, measured from the fork.
        double atLeastSec;
        double underSec;
        // How late the watchdog wakes.
        unsigned lagMs = 0;
    };
    const char* const notTaken = "Asked to end, the game did not answer within 3 seconds: it ends now, without saving.\n";
    const char* const notEnded = "Asked to end, the game did not finish within 10 seconds: it ends now.\n";
    // In the order they end. A watchdog woken 2.5 s late that counted from
    // its waking gave 5.5 s and 12.5 s.
    const Case cases[] = {
        {Game::NeverTakes, SIGTERM, 128 + SIGTERM, notTaken, 3.0, 8.0},
        {Game::NeverTakes, SIGTERM, 128 + SIGTERM, notTaken, 3.0, 5.0, 2500},
        {Game::TakesAndEndsLate, SIGINT, 0, "", 4.0, 60.0},
        {Game::TakesAndStalls, SIGINT, 128 + SIGINT, notEnded, 10.0, 15.0},
        {Game::TakesAndStalls, SIGTERM, 128 + SIGTERM, notEnded, 10.0, 12.0, 2500},
    };
    struct Child {
        pid_t pid;
        int errorFd;
        std::chrono::steady_clock::time_point forked;
    };
    std::vector<Child> children;
    for (const Case& c : cases) {
        int error[2];
        ASSERT_EQ(pipe2(error, O_CLOEXEC), 0);
        const auto forked = std::chrono::steady_clock::now();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            dup2(error[1], STDERR_FILENO);
            Program::SetTerminationWatchdogLag(c.lagMs);
            Program::CatchTerminationSignals();
            raise(c.signal);
            if (c.game != Game::NeverTakes) {
                Program::MarkTerminationRequestTaken();
            }
            if (c.game == Game::TakesAndEndsLate) {
                // Past the time a request not taken is given.
                Program::SleepMilliseconds((Program::kTerminationTakeSeconds + 1) * 1000);
                _exit(0);
            }
            for (;;) {
                pause();
            }
        }
        close(error[1]);
        children.push_back({child, error[0], forked});
    }
    for (size_t i = 0; i < children.size(); i++) {
        SCOPED_TRACE(i);
        int status = 0;
        pid_t ended = 0;
        // Well past both deadlines: a child still there then is not ending.
        for (int waited = 0; waited < 60 * 20 && ended == 0; waited++) {
            ended = waitpid(children[i].pid, &status, WNOHANG);
            if (ended == 0) {
                usleep(50 * 1000);
            }
        }
        // Within the 50 ms of a poll: the children are waited for in the
        // order they end.
        const double tookSec =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - children[i].forked).count();
        if (ended == 0) {
            kill(children[i].pid, SIGKILL);
            waitpid(children[i].pid, &status, 0);
        }
        std::string said;
        char buffer[256];
        ssize_t read;
        while ((read = ::read(children[i].errorFd, buffer, sizeof(buffer))) > 0) {
            said.append(buffer, static_cast<size_t>(read));
        }
        close(children[i].errorFd);
        ASSERT_NE(ended, 0) << "still running a minute after the signal";
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), cases[i].exitCode) << said;
        EXPECT_EQ(said, cases[i].says);
        EXPECT_GE(tookSec, cases[i].atLeastSec);
        EXPECT_LT(tookSec, cases[i].underSec);
    }
}

} // namespace
