#pragma once

#include "platform/gfx/Direct3D.h"

namespace Platform::Gfx {

class WindowSystem;

// The adapter answers both implementations share, read from the window
// system's display facts: adapter i drives monitor i; adapter 0 shows the
// desktop mode. The formats are those the layer can draw into and sample.
class Direct3DBase : public Direct3D {
public:
    explicit Direct3DBase(WindowSystem& windows) : _windows(windows) {}

    uint32_t GetAdapterCount() override;
    Result GetAdapterDisplayMode(uint32_t adapter, DisplayMode& mode) override;
    uint32_t GetAdapterModeCount(uint32_t adapter, Format format) override;
    Result EnumAdapterModes(uint32_t adapter, Format format, uint32_t index, DisplayMode& mode) override;
    MonitorHandle GetAdapterMonitor(uint32_t adapter) override;
    Result GetDeviceCaps(uint32_t adapter, DeviceType type, Caps& caps) override;
    Result CheckDeviceFormat(uint32_t adapter, DeviceType type, Format adapterFormat, uint32_t usage, ResourceType resourceType,
                             Format checkFormat) override;
    Result CheckDepthStencilMatch(uint32_t adapter, DeviceType type, Format adapterFormat, Format renderTargetFormat,
                                  Format depthStencilFormat) override;
    Result CheckDeviceMultiSampleType(uint32_t adapter, DeviceType type, Format format, bool windowed, MultiSampleType multiSample,
                                      uint32_t* qualityLevels) override;

protected:
    WindowSystem& GetWindows() { return _windows; }

private:
    WindowSystem& _windows;
};

} // namespace Platform::Gfx
