#include "platform/Program.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

namespace Platform {

namespace {

volatile sig_atomic_t terminationRequested = 0;

void OnTerminationSignal(int number) {
    if (terminationRequested != 0) {
        // Asked before and not ended yet: end now, as if never caught. The
        // signal is blocked until this handler returns, then it kills.
        signal(number, SIG_DFL);
        raise(number);
        return;
    }
    terminationRequested = 1;
}

} // namespace

void Program::CatchTerminationSignals() {
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // A wait on a descriptor or a lock goes on rather than failing.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool Program::IsTerminationRequested() {
    return terminationRequested != 0;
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
