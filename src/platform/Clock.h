#pragma once

#include <cstdint>

namespace Platform {

// The monotonic clocks. The performance counter counts nanoseconds, so its
// frequency is 10^9 ticks per second; neither clock jumps with the wall clock.
class Clock {
public:
    using Counter = int64_t (*)();

    static int64_t PerformanceCounter();
    static int64_t PerformanceFrequency() { return 1000000000; }
    static uint64_t SteadyMilliseconds();

    // Replaces the counter (tests step time themselves); null restores the
    // system's. Returns the previous replacement or null.
    static Counter SetCounter(Counter counter);

    // Nanoseconds of CPU time the calling thread has used; never replaced.
    // Time spent waiting for a core or in a sleep does not count.
    static int64_t ThreadCpuNanoseconds();
    // The system's monotonic nanoseconds, whatever counter is set.
    static int64_t SystemNanoseconds();
};

} // namespace Platform
