/*
 * Measures running time against a movable base: elapsed ticks are the current count, or the count
 * at Stop, less the base.
 */
#include "foundation/timing/Timer.h"

#include "platform/Clock.h"

namespace Timing {

void Timer::Start() {
    if (_running) {
        // Starting twice would count the time since the counter's origin.
        return;
    }
    const int64_t now = Platform::Clock::PerformanceCounter();
    // Shifts the base by the pause: base 100, stopped at 150, restarted at 200 gives base 150, so
    // 50 ticks stay elapsed.
    _baseTicks += now - _stopTicks;
    _stopTicks = 0;
    _running = true;
}

void Timer::Stop() {
    _stopTicks = Platform::Clock::PerformanceCounter();
    _running = false;
}

void Timer::Reset() {
    const bool wasRunning = _running;
    // Start returns at once while running, so the timer must stop first to get a new base.
    if (wasRunning) {
        Stop();
    }
    _baseTicks = 0;
    _stopTicks = 0;
    if (wasRunning) {
        Start();
    }
}

int64_t Timer::ElapsedTicks() const {
    const int64_t end = _running ? Platform::Clock::PerformanceCounter() : _stopTicks;
    return end - _baseTicks;
}

Time Timer::GetTime() const {
    return static_cast<Time>(ElapsedTicks()) / static_cast<Time>(Platform::Clock::PerformanceFrequency());
}

Tick Timer::GetTicks() const {
    return static_cast<Tick>(ElapsedTicks() / (Platform::Clock::PerformanceFrequency() / 1000));
}

} // namespace Timing
