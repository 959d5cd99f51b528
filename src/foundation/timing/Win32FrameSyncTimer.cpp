#include "foundation/timing/Win32FrameSyncTimer.h"

CORVANE_IMPLEMENT_CLASS(Win32::Win32FrameSyncTimer, "FSYT", Core::RefCounted);

namespace Win32 {

namespace {

constexpr Timing::Time kMinFrameTime = 0.001;
constexpr Timing::Time kFirstFrameTime = 1.0 / 60.0;

// Milliseconds in 32 bits wrap after 24.8 days, as a tick count does; the
// arithmetic goes through 64 and unsigned 32 bits so that the wrap is defined
// and a frame across it still has its true length.
int32_t ToTicks(Timing::Time seconds) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(seconds * 1000.0 + 0.5)));
}

int32_t TicksBetween(int32_t from, int32_t to) {
    return static_cast<int32_t>(static_cast<uint32_t>(to) - static_cast<uint32_t>(from));
}

} // namespace

Win32FrameSyncTimer::Win32FrameSyncTimer() {
    CORVANE_CONSTRUCT_SINGLETON;
}

Win32FrameSyncTimer::~Win32FrameSyncTimer() {
    if (_isValid) {
        StopTime();
    }
    CORVANE_DESTRUCT_SINGLETON;
}

void Win32FrameSyncTimer::StartTime() {
    _isValid = true;
    _timer.Start();
    UpdateTimePolling();
    // The first frame reports a nominal 60 Hz frame, not the time since start.
    _frameTime = kFirstFrameTime;
    _frameTicks = ToTicks(kFirstFrameTime);
}

void Win32FrameSyncTimer::StopTime() {
    _isValid = false;
}

void Win32FrameSyncTimer::UpdateTimePolling() {
    UpdateTime(_timer.GetTime());
}

void Win32FrameSyncTimer::UpdateTime(Timing::Time time) {
    _frameTime = time - _time;
    // Scaled time takes the unclamped frame.
    _scaledTime += _frameTime * _timeFactor;
    if (_frameTime < kMinFrameTime) {
        _frameTime = kMinFrameTime;
    }
    _time = time;
    const int32_t newTicks = ToTicks(time);
    _frameTicks = TicksBetween(_ticks, newTicks);
    if (_frameTicks < 1) {
        _frameTicks = 1;
    }
    _ticks = newTicks;
}

} // namespace Win32
