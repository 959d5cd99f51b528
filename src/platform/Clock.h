#pragma once

#include <cstdint>

namespace Platform {

// The monotonic clocks. The performance counter counts nanoseconds, so its
// frequency is 10^9 ticks per second; neither clock jumps with the wall clock.
class Clock {
public:
    static int64_t PerformanceCounter();
    static int64_t PerformanceFrequency() { return 1000000000; }
    static uint64_t SteadyMilliseconds();
};

} // namespace Platform
