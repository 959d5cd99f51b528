#pragma once

#include "foundation/math/float4.h"
#include "foundation/math/rectangle.h"
#include "foundation/timing/Time.h"
#include "foundation/util/String.h"

#include <cstdint>

// The render record of one drawn thing, handed from the game side to the UI
// renderer. A plain value that owns nothing but its strings.
//
// TODO: the fields that follow `blinking` (fading, kind, points and the
// per-kind strings) arrive with the UI renderer proxy that fills them.
class UIElementRenderData {
public:
    UIElementRenderData() = default;
    // A record whose blinking is switched as given and whose blink start is
    // the calling thread's current frame time; that thread must own a frame
    // clock (FrameSync::FrameSyncTimer).
    explicit UIElementRenderData(bool blinking);
    virtual ~UIElementRenderData() = default;

    UIElementRenderData(const UIElementRenderData&) = default;
    UIElementRenderData& operator=(const UIElementRenderData&) = default;

    uint32_t elementId = 0;
    uint32_t ownerThreadId = 0xFFFFFFFFu;
    Math::float4 color{1.0f, 1.0f, 1.0f, 1.0f};
    Math::float4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    Math::rectangle rect{10.0f, 10.0f, 20.0f, 20.0f};
    Math::rectangle clipRect{10.0f, 10.0f, 20.0f, 20.0f};
    int32_t layer = 0;
    Util::String textureName;
    Timing::Time blinkTime = 0.0;
    Timing::Time blinkStartTime = 0.0;
    Math::float4 blinkColor{1.0f, 1.0f, 0.0f, 1.0f};
    Math::float4 baseColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool blinking = false;
};
