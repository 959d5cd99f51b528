#pragma once

#include "coreui/CoreUIRendererBase.h"

// The UI renderer on the drawing device. It draws nothing yet and sets no
// clear flags: nothing clears the back buffer each frame.
class Win360CoreUIRenderer : public CoreUIRendererBase {
    CORVANE_DECLARE_CLASS(Win360CoreUIRenderer);
    CORVANE_DECLARE_SINGLETON(Win360CoreUIRenderer)

public:
    Win360CoreUIRenderer();

    // The frame's update: the leading word is handed on unread.
    virtual void Render(int32_t unused, double timeSec) { _frameTime = timeSec; }
    virtual void Draw() {}
    void PostDraw() {}
    // Releases and recreates what depends on the device.
    void OnLostDevice();
    void OnResetDevice();

    double GetFrameTime() const { return _frameTime; }

protected:
    ~Win360CoreUIRenderer() override;

private:
    double _frameTime = 0.0;
};

CORVANE_REGISTER_CLASS(Win360CoreUIRenderer);
