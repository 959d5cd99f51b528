#include "platform/Clock.h"

#include <ctime>

namespace Platform {

int64_t Clock::PerformanceCounter() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

uint64_t Clock::SteadyMilliseconds() {
    return static_cast<uint64_t>(PerformanceCounter() / 1000000);
}

} // namespace Platform
