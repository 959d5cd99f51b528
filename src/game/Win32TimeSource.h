#pragma once

#include "foundation/core/RefCounted.h"

#include <cstdint>

namespace Db {
class Reader;
class Writer;
} // namespace Db

// A clock of the game's own: it advances by the real frame time the time
// manager hands it, scaled by its factor, stands still while paused (pauses
// nest), and its reading is saved with the game in "TimeSources".
class Win32TimeSource : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Win32TimeSource);

public:
    Win32TimeSource();

    // Attaching resets the clock and clears the pauses.
    virtual void OnActivate();
    virtual void OnDeactivate() {}
    // The reader is on the source's row; the clock takes the stored reading.
    virtual void OnLoad(Db::Reader& reader);
    // Writes one row: the class name and the time, narrowed to float.
    virtual void OnSave(Db::Writer& writer);
    virtual void Reset();
    virtual void Pause();
    // A continue without a pending pause does nothing.
    virtual void Continue();
    virtual void SetFactor(float factor);
    // The frame time is stored always; the clock and frame id move only
    // while not paused.
    virtual void UpdateTime(double frameTimeSec, uint32_t frameId);

    double GetTime() const { return _time; }
    // Real time of the last frame; 0 while paused.
    double GetFrameTime() const { return IsPaused() ? 0.0 : _frameTime; }
    bool IsPaused() const { return _pauseCounter > 0; }
    uint32_t GetFrameId() const { return _frameId; }
    float GetFactor() const { return _factor; }

protected:
    ~Win32TimeSource() override;

private:
    double _frameTime = 0.001;
    double _time = 0.0;
    uint32_t _frameId = 0;
    int32_t _pauseCounter = 0;
    float _factor = 1.0f;
};

CORVANE_REGISTER_CLASS(Win32TimeSource);
