#pragma once

#include <chrono>
#include <ctime>

namespace Bench {

// A clock of the calling thread's CPU time (user and system), for ratios of
// a measured loop to its baseline on a machine shared with other work: time
// the thread spends waiting for a core counts on neither side.
struct ThreadCpuClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ThreadCpuClock>;
    static constexpr bool is_steady = true;

    static time_point now() {
        timespec spec{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spec);
        return time_point(duration(static_cast<rep>(spec.tv_sec) * 1000000000 + spec.tv_nsec));
    }
};

// A CPU clock's reading in milliseconds: CLOCK_PROCESS_CPUTIME_ID counts the
// threads a software rasteriser adds, CLOCK_THREAD_CPUTIME_ID the caller's.
inline double CpuMilliseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

} // namespace Bench
