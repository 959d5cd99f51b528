#include "ui/UIElementRenderData.h"

#include "foundation/core/Debug.h"
#include "foundation/timing/FrameSyncTimer.h"

UIElementRenderData::UIElementRenderData(bool blinking) : blinking(blinking) {
    FrameSync::FrameSyncTimer* timer = FrameSync::FrameSyncTimer::Instance();
    CORVANE_ASSERT_MSG(timer != nullptr, "UIElementRenderData: no frame clock on this thread");
    blinkStartTime = timer->GetTime();
}
