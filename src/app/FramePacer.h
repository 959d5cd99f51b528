#pragma once

#include <cstdint>

namespace App {

// Keeps a played game from drawing faster than the display can show: each
// frame waits for its turn at the display's refresh rate (60 Hz when the
// display does not say), so an idle menu leaves the processor alone. Scripted
// runs ("-frames", "-playthrough") step a fixed 1/60 s a frame and run as fast
// as they can; with "-vsync" the presentation itself waits for the display.
class FramePacer {
public:
    static constexpr uint32_t kDefaultRefreshHz = 60;

    // Seconds between two frames' turns; 0 for a run that is not paced.
    static double ChooseIntervalSec(bool scripted, bool verticalSync, uint32_t refreshHz);
    // The nanoseconds to sleep at nowNs before the next frame, moving the turn
    // on by one interval. A frame more than an interval late starts the turns
    // anew from now, so a long load is not followed by a burst of frames.
    // nextTurnNs 0 stands for no turn yet.
    static int64_t NextDelayNs(int64_t nowNs, int64_t intervalNs, int64_t& nextTurnNs);

    void SetIntervalSec(double seconds);
    double GetIntervalSec() const { return static_cast<double>(_intervalNs) / 1e9; }
    // Sleeps until the next frame's turn; returns at once when not paced.
    void WaitForTurn();

private:
    int64_t _intervalNs = 0;
    int64_t _nextTurnNs = 0;
};

} // namespace App
