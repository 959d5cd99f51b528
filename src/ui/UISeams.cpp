#include "ui/UISeams.h"

#include "foundation/timing/FrameSyncTimer.h"

namespace UI {

GameSeams& Seams() {
    thread_local GameSeams seams;
    return seams;
}

double FrameTime() {
    if (Seams().frameTime) {
        return Seams().frameTime();
    }
    const FrameSync::FrameSyncTimer* timer = FrameSync::FrameSyncTimer::Instance();
    return timer != nullptr ? timer->GetFrameTime() : 0.0;
}

const MouseReading* Mouse() {
    return Seams().mouse ? Seams().mouse() : nullptr;
}

} // namespace UI
