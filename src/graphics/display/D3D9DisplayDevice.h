#pragma once

#include "foundation/util/Array.h"
#include "graphics/display/Win32DisplayDevice.h"

namespace Direct3D9 {

// The display-mode choice from the desktop and the adapter's modes, the
// window rectangle (windowed, or a window without caption over the monitor,
// which the window system shows in the desktop's full-screen state, with the
// 4:3 picture scaled to the monitor height), and the switch between the two
// with a device loss and reset around the window change; back from full
// screen, the window returns where it was.
class D3D9DisplayDevice : public Win32::Win32DisplayDevice {
    CORVANE_DECLARE_CLASS(Direct3D9::D3D9DisplayDevice);
    CORVANE_DECLARE_SINGLETON(D3D9DisplayDevice)

public:
    D3D9DisplayDevice();

    // The adapter's current format, at the primary screen's size.
    CoreGraphics::DisplayMode GetCurrentAdapterDisplayMode(uint32_t adapter) const;
    // The adapter's sizes in a pixel format, once each, in its order.
    Util::Array<CoreGraphics::DisplayMode> GetAvailableDisplayModes(uint32_t adapter, uint32_t pixelFormat) const;
    bool SupportsDisplayMode(uint32_t adapter, const CoreGraphics::DisplayMode& mode) const;
    // The refresh rate of the adapter's current mode in hertz; 0 when the
    // display does not say.
    uint32_t GetRefreshRate() const;

    // Does nothing when already in the wanted state, or when full screen may not be left.
    void SetFullscreen(bool fullscreen) override;

protected:
    ~D3D9DisplayDevice() override;

    CoreGraphics::DisplayMode ComputeWindowRect() override;

private:
    // Where the window was when it last went full screen; none after a start in full screen.
    bool _windowedKept = false;
    int32_t _windowedX = 0;
    int32_t _windowedY = 0;
};

} // namespace Direct3D9

CORVANE_REGISTER_CLASS(Direct3D9::D3D9DisplayDevice);
