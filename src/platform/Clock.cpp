/*
 * Reads the kernel's clocks as nanosecond counts. The performance counter goes through a function
 * pointer that can be exchanged while threads read it, and the millisecond clock divides that same
 * counter, so a replacement moves both; the thread CPU and system readings bypass it.
 */
#include "platform/Clock.h"

#include <atomic>
#include <ctime>

namespace Platform {

namespace {

constinit std::atomic<Clock::Counter> replacement{nullptr};

} // namespace

int64_t Clock::PerformanceCounter() {
    if (Counter counter = replacement.load(std::memory_order_relaxed)) {
        return counter();
    }
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Seconds are widened before the multiplication: 2 s and 5 ns give 2000000005.
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

uint64_t Clock::SteadyMilliseconds() {
    return static_cast<uint64_t>(PerformanceCounter() / 1000000);
}

Clock::Counter Clock::SetCounter(Counter counter) {
    return replacement.exchange(counter);
}

int64_t Clock::ThreadCpuNanoseconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int64_t Clock::SystemNanoseconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

} // namespace Platform
