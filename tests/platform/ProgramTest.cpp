#include "platform/Program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <csignal>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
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

// One termination signal ends the process within seconds when the game is
// held, and leaves a game that is still working to finish and save however
// slowly it goes. Each child stands for a game; what its main thread (and
// another thread of the game) does after the signal is its case.
enum class Game {
    Held,                     // blocked in a call, never taking the request
    HeldWhileAThreadWorks,    // blocked in a call, while another thread works a little for ever (audio mixing)
    WaitsOnAHeldThread,       // waits on another thread, which is blocked in a call
    WaitsOnASpinningThread,   // waits on another thread, which burns the processor for ever
    WorksThenHeld,            // works on for 2 s without taking it, then blocked
    FrameLongerThanTake,      // one frame of slow work past the take's time, then saves
    WaitsOnASlowThread,       // waits past the take's time on another thread's slow work, then saves
    WaitsOnItsDisk,           // in disk wait past the take's time, then saves
    WaitsOnAThreadOnItsDisk,  // waits on another thread in disk wait past the take's time, then saves
    StoppedThenWorks,         // the whole process stopped past the take's time, then works and saves
    StoppedInTurnsThenWorks,  // the whole process stopped but for 2 ms a second past the take's time, then works and saves
    StillWhileWatchdogHeld,   // stands still while the watchdog is held past the take's time, then works and saves
    SavesSlowly,              // takes it, then saves with slow work past the end's time
    TakesAndEndsLate,         // takes it, sleeps past the take's time, ends
    TakesAndStalls,           // takes it, then blocked
    TakesAndSpins,            // takes it, then burns the processor for ever
};

struct GameCase {
    Game game;
    int signal;
    int exitCode;
    std::string says;
    // From the signal to the end, measured from the fork.
    double atLeastSec;
    double underSec;
    // How late the watchdog wakes.
    unsigned lagMs = 0;
};

const std::string kNotTaken =
    "Asked to end, the game stood still for 3 seconds without answering: it ends now, without saving.\n";
const std::string kNotEnded = "Asked to end, the game stood still for 10 seconds while ending: it ends now.\n";
const std::string kSpunNotTaken =
    "Asked to end, the game ran 10 seconds of processor time without answering: it ends now, without saving.\n";
const std::string kSpun = "Asked to end, the game ran 10 seconds of processor time without ending: it ends now.\n";
const std::string kSaved = "saved\n";

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Real work, slowly, as a game on a loaded machine does it: a millisecond of
// the processor at a time, with a rest between.
void WorkSlowly(double seconds, unsigned restMs = 20) {
    const auto start = std::chrono::steady_clock::now();
    while (SecondsSince(start) < seconds) {
        timespec cpu;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        const int64_t until = cpu.tv_sec * 1000000000LL + cpu.tv_nsec + 1000000;
        volatile uint64_t sum = 0;
        do {
            for (int i = 0; i < 1000; i++) {
                sum = sum + static_cast<uint64_t>(i);
            }
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        } while (cpu.tv_sec * 1000000000LL + cpu.tv_nsec < until);
        usleep(restMs * 1000);
    }
}

[[noreturn]] void Spin() {
    for (;;) {
        asm volatile("");
    }
}

// Blocked in a read no one answers, as a start on a silent display is.
[[noreturn]] void HoldForever() {
    int never[2];
    if (pipe(never) != 0) {
        _exit(20);
    }
    char byte;
    for (;;) {
        [[maybe_unused]] const ssize_t got = read(never[0], &byte, 1);
    }
}

// The caller waits without running for the seconds in the uninterruptible
// sleep of a thread in disk wait (state D), as in an fsync on a slow disk:
// a thread whose vfork child has not yet ended waits so, and a test needs
// no root to make one. The child sleeps in the kernel and ends.
void WaitAsOnADisk(double seconds) {
    if (vfork() == 0) {
        const timespec rest = {static_cast<time_t>(seconds),
                               static_cast<long>((seconds - static_cast<time_t>(seconds)) * 1e9)};
        syscall(SYS_nanosleep, &rest, nullptr);
        _exit(0);
    }
    wait(nullptr);
}

// Runs the work on another thread of the game while this one waits for it
// to end (a lock, a condition: a futex), as the main thread waits on a
// software renderer's threads.
template <typename Work>
void WaitOnAThread(Work work) {
    std::mutex lock;
    std::condition_variable endedChanged;
    bool ended = false;
    std::thread worker([&] {
        work();
        const std::lock_guard<std::mutex> held(lock);
        ended = true;
        endedChanged.notify_one();
    });
    std::unique_lock<std::mutex> held(lock);
    endedChanged.wait(held, [&] { return ended; });
    held.unlock();
    worker.join();
}

// Plays on the game, from a process of its own, what a machine does to it
// (stops it, lets it go on). The game is named by the pid it had before the
// fork: once it has ended, the parent is whoever adopted the stopper (a
// desktop's subreaper), which was stopped in its place. The stopper ends
// with the game.
template <typename Plays>
void StartStopper(Plays plays) {
    const pid_t game = getpid();
    if (fork() != 0) {
        return;
    }
    close(STDERR_FILENO);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() == game) {
        plays(game);
    }
    _exit(0);
}

[[noreturn]] void PlayGame(const GameCase& c) {
    Program::SetTerminationWatchdogLag(c.lagMs);
    Program::CatchTerminationSignals();
    if (c.game == Game::StillWhileWatchdogHeld) {
        // Asleep before the signal comes, on another thread: a child's first
        // steps after the fork (the handler's among them) cost its main
        // thread a millisecond now and then, which is work.
        std::thread([&] {
            Program::SleepMilliseconds(100);
            raise(c.signal);
        }).detach();
    } else {
        raise(c.signal);
    }
    auto save = [] {
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kSaved.data(), kSaved.size());
        _exit(0);
    };
    const double pastTheTake = Program::kTerminationTakeSeconds + 1.5;
    switch (c.game) {
    case Game::Held:
        HoldForever();
    case Game::HeldWhileAThreadWorks:
        std::thread([] {
            for (;;) {
                WorkSlowly(1.0);
            }
        }).detach();
        HoldForever();
    case Game::WaitsOnAHeldThread:
        WaitOnAThread(HoldForever);
        break;
    case Game::WaitsOnASpinningThread:
        WaitOnAThread(Spin);
        break;
    case Game::WorksThenHeld:
        WorkSlowly(2.0);
        HoldForever();
    case Game::FrameLongerThanTake:
        WorkSlowly(pastTheTake);
        Program::MarkTerminationRequestTaken();
        save();
        break;
    case Game::WaitsOnASlowThread:
        // With 1 % of a core, as a game under a processor quota.
        WaitOnAThread([&] { WorkSlowly(pastTheTake, 100); });
        Program::MarkTerminationRequestTaken();
        save();
        break;
    case Game::WaitsOnItsDisk:
        WaitAsOnADisk(pastTheTake);
        Program::MarkTerminationRequestTaken();
        save();
        break;
    case Game::WaitsOnAThreadOnItsDisk:
        WaitOnAThread([&] { WaitAsOnADisk(pastTheTake); });
        Program::MarkTerminationRequestTaken();
        save();
        break;
    case Game::StoppedThenWorks:
        StartStopper([](pid_t game) {
            Program::SleepMilliseconds((Program::kTerminationTakeSeconds + 1) * 1000);
            kill(game, SIGCONT);
        });
        raise(SIGSTOP);
        WorkSlowly(1.0);
        Program::MarkTerminationRequestTaken();
        save();
        break;
    case Game::StoppedInTurnsThenWorks: {
        // As a machine loaded far past its processors may: the moments the
        // game gets go by before its main thread works in one.
        const int turns = Program::kTerminationTakeSeconds + 1;
        StartStopper([turns](pid_t game) {
            for (int turn = 0; turn < turns; turn++) {
                kill(game, SIGSTOP);
                usleep(998 * 1000);
                kill(game, SIGCONT);
                usleep(2 * 1000);
            }
        });
        Program::SleepMilliseconds(turns * 1000 - 100);
        WorkSlowly(1.0);
        Program::MarkTerminationRequestTaken();
        save();
        break;
    }
    case Game::StillWhileWatchdogHeld:
        // Past the watchdog's first look, which finds the signal's wake-up
        // still unread and so is woken again at once, and well within the
        // second after it.
        Program::SleepMilliseconds(c.lagMs + 550);
        WorkSlowly(1.0);
        Program::MarkTerminationRequestTaken();
        save();
        break;
    case Game::SavesSlowly:
        Program::MarkTerminationRequestTaken();
        WorkSlowly(Program::kTerminationEndSeconds + 1.0);
        save();
        break;
    case Game::TakesAndEndsLate:
        Program::MarkTerminationRequestTaken();
        Program::SleepMilliseconds((Program::kTerminationTakeSeconds + 1) * 1000);
        _exit(0);
    case Game::TakesAndStalls:
        Program::MarkTerminationRequestTaken();
        HoldForever();
    case Game::TakesAndSpins:
        Program::MarkTerminationRequestTaken();
        Spin();
    }
    _exit(21);
}

// Starts a child for each case at once and checks how and when each ended.
void PlayGamesAskedToEnd(const std::vector<GameCase>& cases) {
    struct Child {
        pid_t pid;
        int errorFd;
        std::chrono::steady_clock::time_point forked;
    };
    std::vector<Child> children;
    for (const GameCase& c : cases) {
        int error[2];
        ASSERT_EQ(pipe2(error, O_CLOEXEC), 0);
        const auto forked = std::chrono::steady_clock::now();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            dup2(error[1], STDERR_FILENO);
            PlayGame(c);
        }
        close(error[1]);
        children.push_back({child, error[0], forked});
    }
    for (size_t i = 0; i < children.size(); i++) {
        SCOPED_TRACE("case " + std::to_string(i));
        int status = 0;
        pid_t ended = 0;
        // Well past every bound: a child still there then is not ending.
        for (int waited = 0; waited < 240 * 20 && ended == 0; waited++) {
            ended = waitpid(children[i].pid, &status, WNOHANG);
            if (ended == 0) {
                usleep(50 * 1000);
            }
        }
        // Within the 50 ms of a poll: the cases are listed in the order
        // they end.
        const double tookSec = SecondsSince(children[i].forked);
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
        ASSERT_NE(ended, 0) << "still running 240 s after the signal";
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), cases[i].exitCode) << said;
        EXPECT_EQ(said, cases[i].says);
        EXPECT_GE(tookSec, cases[i].atLeastSec);
        EXPECT_LT(tookSec, cases[i].underSec);
    }
}

// A held game ends on one signal, with a line on standard error: held before
// it takes the request, it ends after 3 s of standing still, never sooner (a
// slow start is no hang) and well before 10; held after the take, after 10 s.
// Held is the whole game: a main thread blocked in a call while another
// thread works a little all along (audio mixing), or waiting on a thread of
// its own that is blocked. The times count from the signal, the take and the
// last work even when the watchdog wakes seconds late (counted from its
// waking, a taken request's 10 s ran out at 16 s with a watchdog 6 s late).
// A request taken in time leaves the end to the game, and a game that burns
// the processor and never ends, on its main thread or on one the main thread
// waits on, is cut off after 10 s of that time (two such games beside the
// others take minutes of a loaded two-core machine). In the order they end.
TEST(ProgramTest, OneTerminationSignalEndsAHeldGame) {
    PlayGamesAskedToEnd({
        {Game::Held, SIGTERM, 128 + SIGTERM, kNotTaken, 3.0, 8.0},
        {Game::HeldWhileAThreadWorks, SIGTERM, 128 + SIGTERM, kNotTaken, 3.0, 8.0},
        {Game::WaitsOnAHeldThread, SIGTERM, 128 + SIGTERM, kNotTaken, 3.0, 8.0},
        {Game::Held, SIGTERM, 128 + SIGTERM, kNotTaken, 3.0, 8.0, 2500},
        {Game::TakesAndEndsLate, SIGINT, 0, "", 4.0, 60.0},
        // 3 s after its last work, which the watchdog sees within a look.
        {Game::WorksThenHeld, SIGTERM, 128 + SIGTERM, kNotTaken, 4.5, 10.0},
        {Game::TakesAndStalls, SIGINT, 128 + SIGINT, kNotEnded, 10.0, 15.0},
        {Game::TakesAndStalls, SIGTERM, 128 + SIGTERM, kNotEnded, 10.0, 14.0, 6000},
        {Game::WaitsOnASpinningThread, SIGTERM, 128 + SIGTERM, kSpunNotTaken, 10.0, 200.0},
        {Game::TakesAndSpins, SIGTERM, 128 + SIGTERM, kSpun, 10.0, 200.0},
    });
}

// A game still working when asked to end, however slowly a loaded machine
// lets it, takes the request and saves: a frame of slow work far longer than
// the 3 s a held game is given, a main thread waiting as long on another
// thread's work at 1 % of a core (a software renderer's under a processor
// quota), on its disk or on a thread waiting on its disk, a process stopped
// as a whole (its watchdog with it), at once or but for moments (looks late
// in turn with on-time ones), that works once it goes on, and a save of
// slow work past the 10 s a held end is given. Each was cut off with 128 +
// the signal's number and nothing saved.
TEST(ProgramTest, AGameWorkingSlowlyWhenAskedToEndFinishesAndSaves) {
    PlayGamesAskedToEnd({
        {Game::FrameLongerThanTake, SIGTERM, 0, kSaved, 4.5, 90.0},
        {Game::WaitsOnASlowThread, SIGTERM, 0, kSaved, 4.5, 90.0},
        {Game::WaitsOnItsDisk, SIGTERM, 0, kSaved, 4.5, 90.0},
        {Game::WaitsOnAThreadOnItsDisk, SIGTERM, 0, kSaved, 4.5, 90.0},
        {Game::StoppedThenWorks, SIGTERM, 0, kSaved, 5.0, 90.0},
        {Game::StoppedInTurnsThenWorks, SIGTERM, 0, kSaved, 4.5, 90.0},
        {Game::SavesSlowly, SIGTERM, 0, kSaved, 11.0, 90.0},
    });
}

// A game that ends early leaves no stopper behind: one that outlived it
// played on under whatever adopted it (a desktop's subreaper). A child of the
// test is the subreaper here, so that the test binary adopts nothing, and the
// game ends while its stopper has a minute still to play.
TEST(ProgramTest, AStopperEndsWithAGameThatEndsBeforeIt) {
    enum Outcome { Gone, Outlived, NoSubreaper, NoPipe, NoGame, NeverPlayed };
    const char* const said[] = {"gone within a second of the game's end", "still there a second after the game's end",
                                "no subreaper", "no pipe", "no game", "the stopper never played"};
    const pid_t reaper = fork();
    ASSERT_GE(reaper, 0);
    if (reaper == 0) {
        int playing[2];
        int end[2];
        if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
            _exit(NoSubreaper);
        }
        if (pipe(playing) != 0 || pipe(end) != 0) {
            _exit(NoPipe);
        }
        const pid_t game = fork();
        if (game < 0) {
            _exit(NoGame);
        }
        if (game == 0) {
            close(playing[0]);
            close(end[1]);
            StartStopper([told = playing[1]](pid_t game) {
                const pid_t stopper = getpid();
                [[maybe_unused]] const ssize_t written = write(told, &stopper, sizeof(stopper));
                Program::SleepMilliseconds(60 * 1000);
                kill(game, SIGCONT);
            });
            close(playing[1]);
            // Ends once its stopper plays: before, the stopper would end of itself.
            char byte;
            [[maybe_unused]] const ssize_t got = read(end[0], &byte, 1);
            _exit(0);
        }
        close(playing[1]);
        close(end[0]);
        pid_t stopper = 0;
        const bool played = read(playing[0], &stopper, sizeof(stopper)) == sizeof(stopper);
        close(end[1]);
        waitpid(game, nullptr, 0);
        if (!played) {
            _exit(NeverPlayed);
        }
        const auto ended = std::chrono::steady_clock::now();
        // Looked at once more after the second: this child may be kept from
        // running as long on a loaded machine.
        for (;;) {
            const bool past = SecondsSince(ended) >= 1.0;
            if (waitpid(stopper, nullptr, WNOHANG) == stopper) {
                _exit(Gone);
            }
            if (past) {
                break;
            }
            usleep(10 * 1000);
        }
        kill(stopper, SIGKILL);
        waitpid(stopper, nullptr, 0);
        _exit(Outlived);
    }
    int status = 0;
    ASSERT_EQ(waitpid(reaper, &status, 0), reaper);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    const int outcome = WEXITSTATUS(status);
    ASSERT_LE(outcome, NeverPlayed);
    EXPECT_STREQ(said[outcome], said[Gone]);
}

// A watchdog kept from running past the take's time (held before its first
// wait) sees, at its late first look, a stretch the game may not have run in
// either: that look decides nothing, however soon the watchdog is woken again
// (here at once, by the signal's wake-up still unread). A game that stood
// still through it and works right after saves; it was cut off at the second
// look when the grace after a late look ended with the first wake-up.
TEST(ProgramTest, ALateLookDecidesNothingHoweverSoonTheWatchdogWakesAgain) {
    PlayGamesAskedToEnd({{Game::StillWhileWatchdogHeld, SIGTERM, 0, kSaved, 5.5, 90.0, 4000}});
}

// The watchdog's looks played through stretches of time as a loaded machine
// deals them, with no clock: each case comes out the same on every run, where
// the games above race the machine's timing. A stretch [from, to) keeps the
// whole game from running (stopped, starved) or the watchdog alone (held).
struct Stretch {
    int64_t fromMs;
    int64_t toMs;
};

// Stopped for stoppedMs, then let run for runsMs, the turns over from fromMs.
std::vector<Stretch> InTurns(int64_t fromMs, int turns, int64_t stoppedMs, int64_t runsMs) {
    std::vector<Stretch> stretches;
    for (int turn = 0; turn < turns; turn++) {
        const int64_t start = fromMs + turn * (stoppedMs + runsMs);
        stretches.push_back({start, start + stoppedMs});
    }
    return stretches;
}

struct Reckoned {
    const char* name;
    std::vector<Stretch> stopped;
    std::vector<Stretch> watchdogHeld;
    // The main thread works a millisecond in each ten it runs in works,
    // takes the request at takesAtMs and saves and ends at savesAtMs; -1:
    // never.
    Stretch works;
    int64_t takesAtMs;
    int64_t savesAtMs;
    std::string ends;
};

bool Within(const std::vector<Stretch>& stretches, int64_t ms, int64_t& toMs) {
    for (const Stretch& s : stretches) {
        if (ms >= s.fromMs && ms < s.toMs) {
            toMs = s.toMs;
            return true;
        }
    }
    return false;
}

// Plays the watchdog's loop: a look, a wait until the next is due or a
// wake-up (the signal's, unread when the watchdog was held as it came, and
// the take's), and the watchdog running again only once nothing keeps it.
std::string Reckon(const Reckoned& c) {
    using Reckoning = Program::TerminationReckoning;
    auto runsAt = [&](int64_t ms) {
        int64_t to = 0;
        while (Within(c.stopped, ms, to) || Within(c.watchdogHeld, ms, to)) {
            ms = to;
        }
        return ms;
    };
    auto workBy = [&](int64_t ms) {
        const int64_t untilMs = std::min(ms, c.works.toMs);
        int64_t ranMs = std::max<int64_t>(0, untilMs - c.works.fromMs);
        for (const Stretch& s : c.stopped) {
            ranMs -= std::max<int64_t>(0, std::min(s.toMs, untilMs) - std::max(s.fromMs, c.works.fromMs));
        }
        return ranMs * 100000;
    };
    Reckoning reckoning(0);
    // A watchdog waiting as the signal came reads its wake-up then; one held
    // finds it unread at its first wait. Wake-ups written up to this are read.
    int64_t to = 0;
    int64_t readUpToMs = Within(c.watchdogHeld, 0, to) ? -1 : 0;
    int64_t nowMs = runsAt(0);
    // Some four looks a second, more only when woken: no case comes near
    // this in its 60 s. A look that leaves the next one due no later than
    // itself would, with no clock here to move on, look again for ever.
    constexpr int kMostLooks = 1000;
    for (int looks = 1;; looks++) {
        if (looks > kMostLooks) {
            return "still looking at " + std::to_string(nowMs) + " after " + std::to_string(kMostLooks) + " looks";
        }
        if (c.savesAtMs >= 0 && nowMs >= c.savesAtMs) {
            return "saved";
        }
        const bool taken = c.takesAtMs >= 0 && c.takesAtMs <= nowMs;
        const Reckoning::Verdict verdict =
            reckoning.Look(nowMs, workBy(nowMs), false, taken ? c.takesAtMs : Reckoning::kNotTaken);
        if (verdict != Reckoning::Verdict::GoesOn || nowMs > 60000) {
            const char* said = verdict == Reckoning::Verdict::Spun ? "spun" : verdict == Reckoning::Verdict::StoodStill ? "stood still" : "waits";
            return std::string(said) + (reckoning.Taken() ? " after the take" : " before the take") + " at " +
                   std::to_string(nowMs);
        }
        const int64_t dueMs = reckoning.NextLookMs();
        int64_t wokeMs = dueMs;
        if (dueMs <= nowMs) {
            // Past its time: no wait, and no wake-up read.
            wokeMs = nowMs;
        } else if (readUpToMs < 0 || (c.takesAtMs > readUpToMs && c.takesAtMs <= nowMs)) {
            // A wake-up written and not yet read ends the wait at once.
            wokeMs = nowMs;
        } else if (c.takesAtMs > nowMs && c.takesAtMs < dueMs) {
            wokeMs = c.takesAtMs;
        }
        if (wokeMs < dueMs) {
            readUpToMs = wokeMs;
        }
        nowMs = runsAt(wokeMs);
        reckoning.WokeAt(nowMs);
    }
}

// A game that works once it can goes on to save however its time is cut up,
// and a held one still ends: 3 s after the signal, 10 s after the take, or
// at the look after a late look's grace. A game stopped but for 2 ms each
// second was cut off at its fourth look, 4 s after the signal, when the
// watchdog slept through the grace after a late look and woke on time in the
// moment the game ran.
TEST(ProgramTest, TheWatchdogsLooksDecideAlikeHoweverTheMachineDealsItsTime) {
    const std::vector<Stretch> inTurns = InTurns(0, Program::kTerminationTakeSeconds + 1, 998, 2);
    const Reckoned cases[] = {
        {"held", {}, {}, {}, -1, -1, "stood still before the take at 3000"},
        {"held, its watchdog held 2.5 s as the signal came", {}, {{0, 2500}}, {}, -1, -1,
         "stood still before the take at 3500"},
        {"working, then held after the take", {}, {}, {0, 1000}, 1000, -1, "stood still after the take at 11000"},
        {"stopped 4 s as a whole, then working", {{0, 4000}}, {}, {4000, 5001}, 5000, 5001, "saved"},
        {"stopped but for 2 ms a second for 4 s, then working", inTurns, {}, {3998, 4999}, 4998, 4999, "saved"},
        {"stopped but for 2 ms a second for 4 s, then held", inTurns, {}, {}, -1, -1,
         "stood still before the take at 4998"},
        {"still while its watchdog is held past the take's time, then working", {}, {{0, 4000}}, {4550, 5551}, 5550, 5551,
         "saved"},
    };
    for (const Reckoned& c : cases) {
        EXPECT_EQ(Reckon(c), c.ends) << c.name;
    }
}

} // namespace
