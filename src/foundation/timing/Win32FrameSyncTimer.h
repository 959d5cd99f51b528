#pragma once

#include <cstdint>

#include "foundation/core/RefCounted.h"
#include "foundation/core/Singleton.h"
#include "foundation/timing/Time.h"
#include "foundation/timing/Timer.h"

namespace Win32 {

// The frame clock: sampled once per frame, so that everything asking for the
// time during one frame sees the same value. A frame never lasts less than
// 1 ms, and the first frame after StartTime reports a nominal 1/60 s.
// A thread-local singleton, read only on its own thread.
class Win32FrameSyncTimer : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Win32::Win32FrameSyncTimer);
    CORVANE_DECLARE_SINGLETON(Win32FrameSyncTimer);

public:
    Win32FrameSyncTimer();

    void StartTime();
    // The underlying stopwatch keeps running.
    void StopTime();
    bool IsTimeValid() const { return _isValid; }
    // Called exactly once per frame.
    void UpdateTimePolling();

    Timing::Time GetTime() const { return _time; }
    Timing::Tick GetTicks() const { return _ticks; }
    Timing::Time GetFrameTime() const { return _frameTime; }
    Timing::Tick GetFrameTicks() const { return _frameTicks; }
    Timing::Time GetScaledTime() const { return _scaledTime; }
    Timing::Time GetScaledFrameTime() const { return _frameTime * _timeFactor; }
    void SetTimeFactor(double factor) { _timeFactor = factor; }
    double GetTimeFactor() const { return _timeFactor; }

protected:
    ~Win32FrameSyncTimer() override;

    void UpdateTime(Timing::Time time);

private:
    Timing::Time _time = 0.0;
    int32_t _ticks = 0;
    Timing::Time _frameTime = 0.0;
    int32_t _frameTicks = 0;
    Timing::Time _scaledTime = 0.0;
    double _timeFactor = 1.0;
    bool _isValid = false;
    Timing::Timer _timer;
};

} // namespace Win32
