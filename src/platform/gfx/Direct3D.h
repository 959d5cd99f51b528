#pragma once

#include "platform/gfx/Result.h"
#include "platform/gfx/Types.h"
#include "platform/gfx/Unknown.h"
#include "platform/gfx/WindowTypes.h"

namespace Platform::Gfx {

class Device;

// The adapter and device factory, in the shape of the Direct3D 9 object.
// Adapter facts come from the display facts of the window system.
class Direct3D : public Unknown {
public:
    virtual uint32_t GetAdapterCount() = 0;
    virtual Result GetAdapterDisplayMode(uint32_t adapter, DisplayMode& mode) = 0;
    virtual uint32_t GetAdapterModeCount(uint32_t adapter, Format format) = 0;
    virtual Result EnumAdapterModes(uint32_t adapter, Format format, uint32_t index, DisplayMode& mode) = 0;
    virtual MonitorHandle GetAdapterMonitor(uint32_t adapter) = 0;
    virtual Result GetDeviceCaps(uint32_t adapter, DeviceType type, Caps& caps) = 0;
    virtual Result CheckDeviceFormat(uint32_t adapter, DeviceType type, Format adapterFormat, uint32_t usage, ResourceType resourceType, Format checkFormat) = 0;
    virtual Result CheckDepthStencilMatch(uint32_t adapter, DeviceType type, Format adapterFormat, Format renderTargetFormat, Format depthStencilFormat) = 0;
    virtual Result CheckDeviceMultiSampleType(uint32_t adapter, DeviceType type, Format format, bool windowed, MultiSampleType multiSample, uint32_t* qualityLevels) = 0;
    // The device draws into the window's client area. Only windowed devices
    // exist: full screen is a window that covers the monitor.
    virtual Result CreateDevice(uint32_t adapter, DeviceType type, WindowHandle focusWindow, uint32_t behaviourFlags, PresentParameters& parameters, Device** device) = 0;
};

} // namespace Platform::Gfx
