/*
 * Puts logging and scripted failures in front of the answers of Direct3DBase. The overrides record
 * the call, and those that can be scripted then ask the log for a result: a failure is returned at
 * once, otherwise the base class gives the real answer. CreateDevice is the exception, as it
 * builds the device itself and enters it in the slot that the creator of this object supplied.
 */
#include "platform/gfx/fake/FakeDirect3D.h"

#include "platform/gfx/WindowSystem.h"
#include "platform/gfx/fake/CallLog.h"
#include "platform/gfx/fake/FakeDevice.h"

namespace Platform::Gfx {

FakeDirect3D::FakeDirect3D(CallLog& log, WindowSystem& windows, FakeDevice** deviceSlot)
    : Direct3DBase(windows), _log(log), _deviceSlot(deviceSlot) {}

Result FakeDirect3D::GetAdapterDisplayMode(uint32_t adapter, DisplayMode& mode) {
    _log.Record("Direct3D::GetAdapterDisplayMode", CallArgs::Of(adapter));
    Result r = _log.Next("Direct3D::GetAdapterDisplayMode");
    // On a scripted failure the base class is not called, so mode stays as the caller passed it.
    // GetDeviceCaps and the format checks treat their outputs the same way.
    return Failed(r) ? r : Direct3DBase::GetAdapterDisplayMode(adapter, mode);
}

uint32_t FakeDirect3D::GetAdapterModeCount(uint32_t adapter, Format format) {
    _log.Record("Direct3D::GetAdapterModeCount", CallArgs::Of(adapter, format));
    // The mode count, EnumAdapterModes and GetAdapterMonitor don't ask for a scripted result; what
    // they answer depends only on the base class.
    return Direct3DBase::GetAdapterModeCount(adapter, format);
}

Result FakeDirect3D::EnumAdapterModes(uint32_t adapter, Format format, uint32_t index, DisplayMode& mode) {
    _log.Record("Direct3D::EnumAdapterModes", CallArgs::Of(adapter, format, index));
    return Direct3DBase::EnumAdapterModes(adapter, format, index, mode);
}

MonitorHandle FakeDirect3D::GetAdapterMonitor(uint32_t adapter) {
    _log.Record("Direct3D::GetAdapterMonitor", CallArgs::Of(adapter));
    return Direct3DBase::GetAdapterMonitor(adapter);
}

Result FakeDirect3D::GetDeviceCaps(uint32_t adapter, DeviceType type, Caps& caps) {
    _log.Record("Direct3D::GetDeviceCaps", CallArgs::Of(adapter, type));
    Result r = _log.Next("Direct3D::GetDeviceCaps");
    return Failed(r) ? r : Direct3DBase::GetDeviceCaps(adapter, type, caps);
}

Result FakeDirect3D::CheckDeviceFormat(uint32_t adapter, DeviceType type, Format adapterFormat, uint32_t usage, ResourceType resourceType,
                                       Format checkFormat) {
    _log.Record("Direct3D::CheckDeviceFormat", CallArgs::Of(adapter, type, adapterFormat, Hex{usage}, resourceType, checkFormat));
    Result r = _log.Next("Direct3D::CheckDeviceFormat");
    return Failed(r) ? r : Direct3DBase::CheckDeviceFormat(adapter, type, adapterFormat, usage, resourceType, checkFormat);
}

Result FakeDirect3D::CheckDepthStencilMatch(uint32_t adapter, DeviceType type, Format adapterFormat, Format renderTargetFormat,
                                            Format depthStencilFormat) {
    _log.Record("Direct3D::CheckDepthStencilMatch", CallArgs::Of(adapter, type, adapterFormat, renderTargetFormat, depthStencilFormat));
    Result r = _log.Next("Direct3D::CheckDepthStencilMatch");
    return Failed(r) ? r : Direct3DBase::CheckDepthStencilMatch(adapter, type, adapterFormat, renderTargetFormat, depthStencilFormat);
}

Result FakeDirect3D::CheckDeviceMultiSampleType(uint32_t adapter, DeviceType type, Format format, bool windowed,
                                                MultiSampleType multiSample, uint32_t* qualityLevels) {
    _log.Record("Direct3D::CheckDeviceMultiSampleType", CallArgs::Of(adapter, type, format, windowed, multiSample));
    Result r = _log.Next("Direct3D::CheckDeviceMultiSampleType");
    return Failed(r) ? r : Direct3DBase::CheckDeviceMultiSampleType(adapter, type, format, windowed, multiSample, qualityLevels);
}

// Recorded with the parameters as they came in, before any check. A null device pointer is refused
// first, then a scripted failure is returned, and only then are window, mode and adapter looked
// at.
Result FakeDirect3D::CreateDevice(uint32_t adapter, DeviceType type, WindowHandle focusWindow, uint32_t behaviourFlags,
                                  PresentParameters& parameters, Device** device) {
    _log.Record("Direct3D::CreateDevice",
                CallArgs::Of(adapter, type, focusWindow, Hex{behaviourFlags}, parameters.backBufferWidth, parameters.backBufferHeight,
                             parameters.backBufferFormat, parameters.backBufferCount, parameters.windowed, parameters.swapEffect,
                             Hex{parameters.presentationInterval}, parameters.enableAutoDepthStencil, parameters.autoDepthStencilFormat));
    if (!device) {
        return Results::InvalidCall;
    }
    *device = nullptr;
    Result r = _log.Next("Direct3D::CreateDevice");
    if (Failed(r)) {
        return r;
    }
    // Needs an existing focus window and windowed mode; full screen is refused. Adapters count
    // from 0, so with one adapter only 0 passes. The slot keeps its former entry on any failure.
    if (!GetWindows().IsWindow(focusWindow) || !parameters.windowed || adapter >= GetAdapterCount()) {
        return Results::InvalidCall;
    }
    auto* d = new FakeDevice(_log, parameters);
    d->SetTag(_log.NewTag("Device"));
    // The device gets the slot's address so that its destructor can empty it. The slot is then
    // overwritten, so after several creations it names the newest device.
    d->SetRegistration(_deviceSlot);
    *_deviceSlot = d;
    *device = d;
    return Results::Ok;
}

} // namespace Platform::Gfx
