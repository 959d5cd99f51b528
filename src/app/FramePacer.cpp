#include "app/FramePacer.h"

#include "platform/Clock.h"
#include "platform/Program.h"

namespace App {

double FramePacer::ChooseIntervalSec(bool scripted, bool verticalSync, uint32_t refreshHz) {
    if (scripted || verticalSync) {
        return 0.0;
    }
    return 1.0 / static_cast<double>(refreshHz != 0 ? refreshHz : kDefaultRefreshHz);
}

int64_t FramePacer::NextDelayNs(int64_t nowNs, int64_t intervalNs, int64_t& nextTurnNs) {
    if (intervalNs <= 0) {
        return 0;
    }
    if (nextTurnNs == 0 || nowNs - nextTurnNs > intervalNs) {
        nextTurnNs = nowNs + intervalNs;
        return 0;
    }
    const int64_t delay = nextTurnNs > nowNs ? nextTurnNs - nowNs : 0;
    nextTurnNs += intervalNs;
    return delay;
}

void FramePacer::SetIntervalSec(double seconds) {
    _intervalNs = seconds > 0.0 ? static_cast<int64_t>(seconds * 1e9) : 0;
    _nextTurnNs = 0;
}

void FramePacer::WaitForTurn() {
    if (_intervalNs <= 0) {
        return;
    }
    const int64_t delay = NextDelayNs(Platform::Clock::PerformanceCounter(), _intervalNs, _nextTurnNs);
    if (delay > 0) {
        // Whole milliseconds, rounded up: the turns stay on their grid, so a
        // frame that woke late is followed by a shorter sleep.
        Platform::Program::SleepMilliseconds(static_cast<unsigned>((delay + 999999) / 1000000));
    }
}

} // namespace App
