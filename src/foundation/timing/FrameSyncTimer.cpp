/*
 * Registers the engine's frame clock and sets up and clears its own singleton instance.
 */
#include "foundation/timing/FrameSyncTimer.h"

CORVANE_IMPLEMENT_CLASS(FrameSync::FrameSyncTimer, "FSTI", Win32::Win32FrameSyncTimer);

namespace FrameSync {

FrameSyncTimer::FrameSyncTimer() {
    CORVANE_CONSTRUCT_SINGLETON;
}

FrameSyncTimer::~FrameSyncTimer() {
    CORVANE_DESTRUCT_SINGLETON;
}

} // namespace FrameSync
