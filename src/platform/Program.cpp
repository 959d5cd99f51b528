#include "platform/Program.h"

#include "platform/Clock.h"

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
// How long the watchdog lingers once woken by the signal; see
// SetTerminationWatchdogLag.
std::atomic<unsigned> terminationWatchdogLagMs{0};
// The watchdog sleeps on the read end; the handler and the frame loop wake it.
int terminationWakeFds[2] = {-1, -1};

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
    int expected = 0;
    if (!terminationSignal.compare_exchange_strong(expected, number)) {
        // Asked before and not ended yet: end now, as if never caught. The
        // signal is blocked until this handler returns, then it kills.
        signal(number, SIG_DFL);
        raise(number);
        return;
    }
    terminationArrivalMs.store(arrivalMs);
    WakeTerminationWatchdog();
}

constexpr int64_t kNoDeadline = -1;

// Waits for a wake-up until the deadline; false once it has passed.
bool AwaitTerminationWakeUp(int64_t deadlineMs) {
    int timeoutMs = -1;
    if (deadlineMs != kNoDeadline) {
        const int64_t left = deadlineMs - MonotonicMilliseconds();
        if (left <= 0) {
            return false;
        }
        timeoutMs = static_cast<int>(std::min<int64_t>(left, INT_MAX));
    }
    pollfd wake = {terminationWakeFds[0], POLLIN, 0};
    if (poll(&wake, 1, timeoutMs) > 0) {
        char bytes[16];
        [[maybe_unused]] const ssize_t drained = read(terminationWakeFds[0], bytes, sizeof(bytes));
    }
    return true;
}

// The main thread may be stuck holding the C streams' locks or the log's:
// one plain write, and no exit handlers.
[[noreturn]] void EndForTermination(const char* why) {
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, why, std::strlen(why));
    _exit(128 + terminationSignal.load());
}

void WatchTermination() {
    char notTaken[160];
    char notEnded[160];
    std::snprintf(notTaken, sizeof(notTaken),
                  "Asked to end, the game did not answer within %d seconds: it ends now, without saving.\n",
                  Program::kTerminationTakeSeconds);
    std::snprintf(notEnded, sizeof(notEnded), "Asked to end, the game did not finish within %d seconds: it ends now.\n",
                  Program::kTerminationEndSeconds);
    while (terminationArrivalMs.load() == kNotYet) {
        AwaitTerminationWakeUp(kNoDeadline);
    }
    if (const unsigned lagMs = terminationWatchdogLagMs.load()) {
        Program::SleepMilliseconds(lagMs);
    }
    const int64_t takeDeadline = terminationArrivalMs.load() + Program::kTerminationTakeSeconds * 1000;
    while (terminationTakenMs.load() == kNotYet) {
        if (!AwaitTerminationWakeUp(takeDeadline)) {
            EndForTermination(notTaken);
        }
    }
    const int64_t endDeadline = terminationTakenMs.load() + Program::kTerminationEndSeconds * 1000;
    while (AwaitTerminationWakeUp(endDeadline)) {
    }
    EndForTermination(notEnded);
}

void StartTerminationWatchdog() {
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
