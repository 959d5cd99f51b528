#pragma once

#include "foundation/timing/Win32FrameSyncTimer.h"

namespace FrameSync {

// The frame clock the engine uses: the platform's, with its own registry entry
// and its own thread-local instance.
class FrameSyncTimer : public Win32::Win32FrameSyncTimer {
    CORVANE_DECLARE_CLASS(FrameSync::FrameSyncTimer);
    CORVANE_DECLARE_SINGLETON(FrameSyncTimer);

public:
    FrameSyncTimer();

protected:
    ~FrameSyncTimer() override;
};

} // namespace FrameSync
