#pragma once

#include "coreui/CoreUIRendererBase.h"
#include "foundation/util/Array.h"

#include <cstdint>

// The UI renderer on the drawing device. It draws nothing yet and sets no
// clear flags: nothing clears the back buffer each frame.
class Win360CoreUIRenderer : public CoreUIRendererBase {
    CORVANE_DECLARE_CLASS(Win360CoreUIRenderer);
    CORVANE_DECLARE_SINGLETON(Win360CoreUIRenderer)

public:
    Win360CoreUIRenderer();

    // Makes the two empty level textures, then opens the draw list.
    void Open() override;
    // Gives the level textures' copies back, then closes the draw list.
    void Close() override;
    // The frame's update: the leading word is handed on unread.
    void Render(int32_t unused, double timeSec) override;
    virtual void Draw() {}
    void PostDraw() {}
    // Releases and recreates what depends on the device.
    void OnLostDevice();
    void OnResetDevice();

    double GetFrameTime() const { return _frameTime; }
    // Record kinds the drawing passes over, in the order they were hidden.
    Util::Array<int32_t>& GetSkippedKinds() { return _skippedKinds; }
    const Util::Array<int32_t>& GetSkippedKinds() const { return _skippedKinds; }
    // While paused the frame's update advances no emitter, video or effect.
    void SetPaused(bool paused) { _paused = paused; }
    bool IsPaused() const { return _paused; }

protected:
    ~Win360CoreUIRenderer() override;

private:
    double _frameTime = 0.0;
    Util::Array<int32_t> _skippedKinds;
    bool _paused = false;
};

CORVANE_REGISTER_CLASS(Win360CoreUIRenderer);
