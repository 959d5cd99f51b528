#include "platform/Program.h"

#include "platform/Clock.h"
#include "platform/ProcessWork.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <system_error>
#include <thread>

namespace Platform {

namespace {

// Read by the frame loop's thread and the watchdog, written by the handler:
// only lock-free atomics are safe in all three.
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<int64_t>::is_always_lock_free);

constexpr int64_t kNotYet = -1;

// The number of the first termination signal, 0 before one came.
std::atomic<int> terminationSignal{0};
std::atomic<bool> terminationTaken{false};
// When the first signal came and when the frame loop took it (monotonic
// milliseconds): the watchdog's times count from these, not from when it
// woke, which a loaded machine may put off by seconds.
std::atomic<int64_t> terminationArrivalMs{kNotYet};
std::atomic<int64_t> terminationTakenMs{kNotYet};
// The main thread's and the whole process's processor time as the signal
// came: what the game does from then on tells a game at work from a held one.
std::atomic<int64_t> terminationArrivalMainNs{0};
std::atomic<int64_t> terminationArrivalProcessNs{0};
// Set to watch the main thread before the handlers and the watchdog exist;
// the handler reads its clocks, and only the watchdog looks through it.
ProcessWork gameWork;
// How long the watchdog is held before its first wait; see
// SetTerminationWatchdogLag.
std::atomic<unsigned> terminationWatchdogLagMs{0};
// The watchdog sleeps on the read end; the handler and the frame loop wake it.
int terminationWakeFds[2] = {-1, -1};

// Less than this over a stretch is a game held: the signal's own handler and
// a restarted wait cost microseconds, while a game's work, even with 1 % of a
// core, costs far more.
constexpr int64_t kWorkingCpuNs = 1000000;
// How often the watchdog looks at the game once asked to end, and how
// late a look may come before it tells only that the watchdog (and perhaps
// the whole process) was kept from running. After such a look the game is
// given a while to show its work before the next look decides.
constexpr int64_t kLookMs = 250;
constexpr int64_t kLateLookMs = 500;
constexpr int64_t kGraceAfterLateLookMs = 1000;

void WakeTerminationWatchdog() {
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t written = write(terminationWakeFds[1], &byte, 1);
    errno = saved;
}

// The system's own clock: a test's stand-in counter must not hold the
// watchdog. Safe in a signal handler.
int64_t MonotonicMilliseconds() {
    return Clock::SystemNanoseconds() / 1000000;
}

void OnTerminationSignal(int number) {
    const int64_t arrivalMs = MonotonicMilliseconds();
    const ProcessWork::Clocks arrivalClocks = gameWork.ReadClocks();
    int expected = 0;
    if (!terminationSignal.compare_exchange_strong(expected, number)) {
        // Asked before and not ended yet: end now, as if never caught. The
        // signal is blocked until this handler returns, then it kills.
        signal(number, SIG_DFL);
        raise(number);
        return;
    }
    terminationArrivalMainNs.store(arrivalClocks.watchedNs);
    terminationArrivalProcessNs.store(arrivalClocks.processNs);
    terminationArrivalMs.store(arrivalMs);
    WakeTerminationWatchdog();
}

constexpr int64_t kNoDeadline = -1;

// Waits for a wake-up until the deadline.
void AwaitTerminationWakeUp(int64_t deadlineMs) {
    int timeoutMs = -1;
    if (deadlineMs != kNoDeadline) {
        const int64_t left = deadlineMs - MonotonicMilliseconds();
        if (left <= 0) {
            return;
        }
        timeoutMs = static_cast<int>(std::min<int64_t>(left, INT_MAX));
    }
    pollfd wake = {terminationWakeFds[0], POLLIN, 0};
    if (poll(&wake, 1, timeoutMs) > 0) {
        char bytes[16];
        [[maybe_unused]] const ssize_t drained = read(terminationWakeFds[0], bytes, sizeof(bytes));
    }
}

// The main thread may be stuck holding the C streams' locks or the log's:
// one plain write, and no exit handlers.
[[noreturn]] void EndForTermination(const char* why) {
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, why, std::strlen(why));
    _exit(128 + terminationSignal.load());
}

void WatchTermination() {
    char stoodStill[2][160];
    char spun[2][200];
    std::snprintf(stoodStill[0], sizeof(stoodStill[0]),
                  "Asked to end, the game stood still for %d seconds without answering: it ends now, without saving.\n",
                  Program::kTerminationTakeSeconds);
    std::snprintf(stoodStill[1], sizeof(stoodStill[1]),
                  "Asked to end, the game stood still for %d seconds while ending: it ends now.\n",
                  Program::kTerminationEndSeconds);
    std::snprintf(spun[0], sizeof(spun[0]),
                  "Asked to end, the game ran %d seconds of processor time without answering: it ends now, without "
                  "saving.\n",
                  Program::kTerminationSpinSeconds);
    std::snprintf(spun[1], sizeof(spun[1]),
                  "Asked to end, the game ran %d seconds of processor time without ending: it ends now.\n",
                  Program::kTerminationSpinSeconds);
    if (const unsigned lagMs = terminationWatchdogLagMs.load()) {
        Program::SleepMilliseconds(lagMs);
    }
    while (terminationArrivalMs.load() == kNotYet) {
        AwaitTerminationWakeUp(kNoDeadline);
    }
    gameWork.Begin({terminationArrivalMainNs.load(), terminationArrivalProcessNs.load()});
    Program::TerminationReckoning reckoning(terminationArrivalMs.load());
    for (;;) {
        const int64_t nowMs = MonotonicMilliseconds();
        const ProcessWork::Look look = gameWork.LookNow();
        switch (reckoning.Look(nowMs, look.countedNs, look.diskWait, terminationTakenMs.load())) {
        case Program::TerminationReckoning::Verdict::GoesOn:
            break;
        case Program::TerminationReckoning::Verdict::StoodStill:
            EndForTermination(stoodStill[reckoning.Taken()]);
        case Program::TerminationReckoning::Verdict::Spun:
            EndForTermination(spun[reckoning.Taken()]);
        }
        AwaitTerminationWakeUp(reckoning.NextLookMs());
        reckoning.WokeAt(MonotonicMilliseconds());
    }
}

void StartTerminationWatchdog() {
    // Called on the thread that runs the frames: what it does and waits on
    // is what the watchdog reads.
    gameWork.WatchCallingThread();
    if (pipe2(terminationWakeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        // Without the pipe the frame loop still takes the request; only a
        // game held up needs a second signal.
        return;
    }
    // The termination handlers run on the other threads, never on the
    // watchdog: the thread starts with both signals blocked.
    sigset_t termination;
    sigset_t previous;
    sigemptyset(&termination);
    sigaddset(&termination, SIGTERM);
    sigaddset(&termination, SIGINT);
    pthread_sigmask(SIG_BLOCK, &termination, &previous);
    try {
        std::thread(WatchTermination).detach();
    } catch (const std::system_error&) {
        // No thread to spare: as without the pipe.
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

} // namespace

static_assert(Program::TerminationReckoning::kNotTaken == kNotYet);

// The first look was due as the signal came.
Program::TerminationReckoning::TerminationReckoning(int64_t arrivalMs) : _atMs(arrivalMs), _dueMs(arrivalMs) {}

// The take counts from its own time, as a watchdog woken late must not count
// a game's wait from its waking. A thread in disk wait is working, however
// long its disk takes.
Program::TerminationReckoning::Verdict Program::TerminationReckoning::Look(int64_t nowMs, int64_t countedNs,
                                                                             bool diskWait, int64_t takenMs) {
    if (!_taken && takenMs != kNotTaken) {
        _taken = true;
        _atMs = std::max(_atMs, takenMs);
        _workNs = countedNs;
        _stageWorkNs = countedNs;
    }
    if (diskWait || countedNs - _workNs >= kWorkingCpuNs) {
        _atMs = nowMs;
        _workNs = countedNs;
    }
    if (countedNs - _stageWorkNs >= static_cast<int64_t>(kTerminationSpinSeconds) * 1000000000) {
        return Verdict::Spun;
    }
    const int64_t stillMs = static_cast<int64_t>(_taken ? kTerminationEndSeconds : kTerminationTakeSeconds) * 1000;
    // A late look saw a stretch the game may not have run in either (a
    // stopped process, a starved one): the next look decides. The grace
    // holds however soon the watchdog is woken again.
    if (nowMs - _dueMs > kLateLookMs) {
        _graceUntilMs = nowMs + kGraceAfterLateLookMs;
    }
    if (nowMs >= _graceUntilMs && nowMs - _atMs >= stillMs) {
        return Verdict::StoodStill;
    }
    // Looks go on through the grace: a game kept from running but for
    // moments (stopped in turns, starved) makes each of them late again.
    _dueMs = std::min(nowMs < _graceUntilMs ? _graceUntilMs : _atMs + stillMs, nowMs + kLookMs);
    return Verdict::GoesOn;
}

void Program::TerminationReckoning::WokeAt(int64_t nowMs) {
    // Woken before its time (by the take), the next look is due now.
    _dueMs = std::min(_dueMs, nowMs);
}

void Program::CatchTerminationSignals() {
    static std::once_flag started;
    std::call_once(started, StartTerminationWatchdog);
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // A wait on a descriptor or a lock goes on rather than failing.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool Program::IsTerminationRequested() {
    return terminationSignal.load() != 0;
}

void Program::MarkTerminationRequestTaken() {
    if (terminationSignal.load() == 0 || terminationTaken.exchange(true)) {
        return;
    }
    terminationTakenMs.store(MonotonicMilliseconds());
    WakeTerminationWatchdog();
}

void Program::SetTerminationWatchdogLag(unsigned milliseconds) {
    terminationWatchdogLagMs.store(milliseconds);
}

bool Program::GetPath(char* out, size_t outSize) {
    if (outSize == 0) {
        return false;
    }
    out[0] = 0;
    const ssize_t length = readlink("/proc/self/exe", out, outSize);
    if (length <= 0 || static_cast<size_t>(length) >= outSize) {
        out[0] = 0;
        return false;
    }
    out[length] = 0;
    return true;
}

void Program::Terminate(int exitCode) {
    std::fflush(nullptr);
    _exit(exitCode);
}

void Program::FailWritesBeyondFileSizeLimit() {
    signal(SIGXFSZ, SIG_IGN);
}

bool Program::IsSwitchOn(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && std::strcmp(value, "1") == 0;
}

void Program::SetEnvironmentDefault(const char* variable, const char* value) {
    setenv(variable, value, 0);
}

void Program::SleepMilliseconds(unsigned milliseconds) {
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    timespec rest;
    rest.tv_sec = milliseconds / 1000;
    rest.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
}

void Program::DebugOutput(const char* text) {
    // No debugger listens here: standard error would carry a developer's
    // trace (cursor changes, per-element lines) to every player, so it is
    // asked for. Read on each call: tests switch it within one process.
    const char* const wanted = std::getenv("CORVANE_DEBUG_OUTPUT");
    if (text == nullptr || wanted == nullptr || std::strcmp(wanted, "1") != 0) {
        return;
    }
    std::fputs(text, stderr);
}

} // namespace Platform
