#pragma once

#include <cstdint>

#include "foundation/timing/Time.h"

namespace Timing {

// A stopwatch on the performance counter. Time spent stopped is not counted:
// Start after Stop resumes where the timer left off. One owner, one thread.
class Timer {
public:
    // Does nothing while running.
    void Start();
    void Stop();
    // Back to 0, still running if it was.
    void Reset();
    bool Running() const { return _running; }
    Time GetTime() const;
    Tick GetTicks() const;

private:
    int64_t ElapsedTicks() const;

    bool _running = false;
    int64_t _baseTicks = 0;
    int64_t _stopTicks = 0;
};

} // namespace Timing
