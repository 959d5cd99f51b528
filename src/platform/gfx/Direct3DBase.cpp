#include "platform/gfx/Direct3DBase.h"

#include "platform/gfx/WindowSystem.h"

namespace Platform::Gfx {

namespace {

bool IsDepthFormat(Format f) {
    return f == Format::D16 || f == Format::D24S8 || f == Format::D24X8;
}

} // namespace

uint32_t Direct3DBase::GetAdapterCount() {
    size_t n = _windows.GetDisplayFacts().monitors.size();
    return n == 0 ? 1 : static_cast<uint32_t>(n);
}

Result Direct3DBase::GetAdapterDisplayMode(uint32_t adapter, DisplayMode& mode) {
    const DisplayFacts& facts = _windows.GetDisplayFacts();
    if (adapter >= GetAdapterCount()) {
        return Results::InvalidCall;
    }
    mode = facts.desktop;
    if (adapter > 0) {
        const Rect& m = facts.monitors[adapter];
        mode.width = static_cast<uint32_t>(m.Width());
        mode.height = static_cast<uint32_t>(m.Height());
    }
    return Results::Ok;
}

uint32_t Direct3DBase::GetAdapterModeCount(uint32_t adapter, Format format) {
    if (adapter >= GetAdapterCount()) {
        return 0;
    }
    uint32_t n = 0;
    for (const DisplayMode& m : _windows.GetDisplayFacts().modes) {
        n += m.format == format ? 1 : 0;
    }
    return n;
}

Result Direct3DBase::EnumAdapterModes(uint32_t adapter, Format format, uint32_t index, DisplayMode& mode) {
    if (adapter >= GetAdapterCount()) {
        return Results::InvalidCall;
    }
    uint32_t n = 0;
    for (const DisplayMode& m : _windows.GetDisplayFacts().modes) {
        if (m.format != format) {
            continue;
        }
        if (n++ == index) {
            mode = m;
            return Results::Ok;
        }
    }
    return Results::InvalidCall;
}

MonitorHandle Direct3DBase::GetAdapterMonitor(uint32_t adapter) {
    return _windows.GetMonitor(adapter);
}

Result Direct3DBase::GetDeviceCaps(uint32_t adapter, DeviceType type, Caps& caps) {
    if (adapter >= GetAdapterCount()) {
        return Results::InvalidCall;
    }
    caps = Caps();
    caps.deviceType = type;
    caps.adapterOrdinal = adapter;
    caps.maxTextureWidth = 8192;
    caps.maxTextureHeight = 8192;
    caps.maxStreams = 2;
    caps.maxPrimitiveCount = 0xFFFFF;
    caps.maxVertexIndex = 0xFFFFFF;
    caps.maxSimultaneousTextures = 8;
    caps.vertexShaderVersion = 0xFFFE0300;
    caps.pixelShaderVersion = 0xFFFF0300;
    return Results::Ok;
}

Result Direct3DBase::CheckDeviceFormat(uint32_t adapter, DeviceType type, Format adapterFormat, uint32_t usage,
                                       ResourceType resourceType, Format checkFormat) {
    if (adapter >= GetAdapterCount()) {
        return Results::InvalidCall;
    }
    if (usage & Usage::DepthStencil) {
        return IsDepthFormat(checkFormat) ? Results::Ok : Results::NotAvailable;
    }
    return BytesPerPixel(checkFormat) == 4 ? Results::Ok : Results::NotAvailable;
}

Result Direct3DBase::CheckDepthStencilMatch(uint32_t adapter, DeviceType type, Format adapterFormat, Format renderTargetFormat,
                                            Format depthStencilFormat) {
    if (adapter >= GetAdapterCount()) {
        return Results::InvalidCall;
    }
    return IsDepthFormat(depthStencilFormat) ? Results::Ok : Results::NotAvailable;
}

Result Direct3DBase::CheckDeviceMultiSampleType(uint32_t adapter, DeviceType type, Format format, bool windowed,
                                                MultiSampleType multiSample, uint32_t* qualityLevels) {
    // The picture is never multisampled: only "none" is offered.
    if (multiSample != MultiSampleType::None) {
        if (qualityLevels) {
            *qualityLevels = 0;
        }
        return Results::NotAvailable;
    }
    if (qualityLevels) {
        *qualityLevels = 1;
    }
    return Results::Ok;
}

} // namespace Platform::Gfx
