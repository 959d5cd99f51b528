/*
 * Declares the fake Direct3D object, which adds a log and a device slot to the adapter logic of
 * Direct3DBase. The overrides are the calls a test can see in the log; the rest of the interface
 * comes from the base class.
 */
#pragma once

#include "platform/gfx/Direct3DBase.h"
#include "platform/gfx/fake/CallArgs.h"

namespace Platform::Gfx {

class CallLog;
class FakeDevice;

// Adapter answers from the fake window system's display facts; device
// creation, format checks and caps can be scripted to fail.
class FakeDirect3D : public Direct3DBase, public FakeTagged {
public:
    // deviceSlot must not be null, since CreateDevice writes through it unchecked.
    FakeDirect3D(CallLog& log, WindowSystem& windows, FakeDevice** deviceSlot);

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
    Result CreateDevice(uint32_t adapter, DeviceType type, WindowHandle focusWindow, uint32_t behaviourFlags,
                        PresentParameters& parameters, Device** device) override;

private:
    // Held by reference and passed on to the devices made here, so the log must outlive this
    // object and them.
    CallLog& _log;
    // Belongs to the creator, not to this object; it must stay valid as long as devices are
    // created.
    FakeDevice** _deviceSlot;
};

} // namespace Platform::Gfx
