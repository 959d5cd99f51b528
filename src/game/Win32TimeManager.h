#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/Singleton.h"
#include "foundation/util/Array.h"
#include "foundation/util/String.h"
#include "game/Manager.h"
#include "game/Win32TimeSource.h"

#include <cstdint>

// Feeds every attached time source, once per frame, with the real time since
// the previous frame as the frame timer (FrameSync::FrameSyncTimer) measures
// it, pauses and continues them together, and keeps their readings in the
// game database's "TimeSources" table. A thread-local singleton on the main
// thread.
class Win32TimeManager : public Game::Manager {
    CORVANE_DECLARE_CLASS(Win32TimeManager);
    CORVANE_DECLARE_SINGLETON(Win32TimeManager);

public:
    Win32TimeManager();

    void OnActivate() override;
    // Removes every source.
    void OnDeactivate() override;
    void OnFrame() override;
    // Restores the readings saved for the attached sources; rows naming no
    // attached source are ignored.
    void OnLoad() override;
    // Stores one row per source; other columns of a stored row stay.
    void OnSave() override;

    void AttachTimeSource(const Ptr<Win32TimeSource>& source);
    // A source that is not attached is ignored.
    void RemoveTimeSource(const Ptr<Win32TimeSource>& source);
    // The first attached source of the class name (case-sensitive), or null.
    Win32TimeSource* GetTimeSourceByClassName(const Util::String& className) const;
    int GetNumTimeSources() const { return _timeSources.Size(); }
    Win32TimeSource* GetTimeSourceByIndex(int index) const { return _timeSources[index].Get(); }

    // Sources count their pauses: each pause needs its own continue.
    void PauseTimeSources();
    void ContinueTimeSources();
    void ResetTimeSources();

    // The frame timer's time in milliseconds, wrapping like a tick count.
    static uint32_t FrameTimerMilliseconds();

protected:
    ~Win32TimeManager() override;

private:
    float _timeFactor = 1.0f;
    uint32_t _frameDelta = 0;
    uint32_t _lastTimerTime = 0;
    Util::Array<Ptr<Win32TimeSource>> _timeSources;
};

CORVANE_REGISTER_CLASS(Win32TimeManager);
