/*
 * Chooses the display mode, computes the window rectangle and moves an existing window between
 * windowed and full-screen state. ComputeWindowRect does more than return a rectangle: it also
 * rewrites the stored mode and may change the full-screen, portrait and mode-switch flags.
 * SetFullscreen builds on that by setting the full-screen flag first, asking for the matching
 * rectangle and storing it as the new mode. The mode queries go through the render device's
 * Direct3D object, so that must exist before they are called.
 */
#include "graphics/display/D3D9DisplayDevice.h"

#include "foundation/core/Debug.h"
#include "platform/gfx/Direct3D.h"
#include "platform/gfx/WindowSystem.h"
#include "render/D3D9RenderDevice.h"
#include "render/D3D9Types.h"

namespace Direct3D9 {

CORVANE_IMPLEMENT_CLASS(Direct3D9::D3D9DisplayDevice, "D9DD", Win32::Win32DisplayDevice);

namespace Gfx = Platform::Gfx;

D3D9DisplayDevice::D3D9DisplayDevice() {
    CORVANE_CONSTRUCT_SINGLETON;
}

D3D9DisplayDevice::~D3D9DisplayDevice() {
    CORVANE_DESTRUCT_SINGLETON;
}

CoreGraphics::DisplayMode D3D9DisplayDevice::GetCurrentAdapterDisplayMode(uint32_t adapter) const {
    Gfx::DisplayMode adapterMode;
    D3D9RenderDevice::GetDirect3D()->GetAdapterDisplayMode(adapter, adapterMode);
    Gfx::WindowSystem& windows = Windows();
    int32_t width = windows.GetSystemMetrics(Gfx::Metric::CxScreen);
    int32_t height = windows.GetSystemMetrics(Gfx::Metric::CyScreen);
    CoreGraphics::DisplayMode mode(0, 0, width, height);
    // A screen height of zero gives the ratio 0 instead of a division by zero.
    mode.SetAspectRatio(height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f);
    mode.SetPixelFormat(D3D9Types::AsPixelFormat(adapterMode.format));
    return mode;
}

Util::Array<CoreGraphics::DisplayMode> D3D9DisplayDevice::GetAvailableDisplayModes(uint32_t adapter, uint32_t pixelFormat) const {
    Gfx::Direct3D* d3d = D3D9RenderDevice::GetDirect3D();
    Gfx::Format format = D3D9Types::AsD3D9PixelFormat(pixelFormat);
    // Count and enumeration must use the same format, because the index runs through that format's
    // modes only.
    uint32_t count = d3d->GetAdapterModeCount(adapter, format);
    Util::Array<CoreGraphics::DisplayMode> modes;
    for (uint32_t i = 0; i < count; ++i) {
        Gfx::DisplayMode adapterMode;
        d3d->EnumAdapterModes(adapter, format, i, adapterMode);
        CoreGraphics::DisplayMode mode;
        mode.SetWidth(static_cast<int32_t>(adapterMode.width));
        mode.SetHeight(static_cast<int32_t>(adapterMode.height));
        mode.SetPixelFormat(D3D9Types::AsPixelFormat(adapterMode.format));
        // Modes that differ only in refresh rate appear once.
        if (modes.FindIndex(mode) < 0) {
            modes.Append(mode);
        }
    }
    return modes;
}

bool D3D9DisplayDevice::SupportsDisplayMode(uint32_t adapter, const CoreGraphics::DisplayMode& mode) const {
    // Searches only the modes of the wanted mode's own pixel format, and enumerates them anew on
    // each call.
    return GetAvailableDisplayModes(adapter, mode.GetPixelFormat()).FindIndex(mode) >= 0;
}

uint32_t D3D9DisplayDevice::GetRefreshRate() const {
    Gfx::DisplayMode adapterMode;
    if (Gfx::Failed(D3D9RenderDevice::GetDirect3D()->GetAdapterDisplayMode(GetAdapter(), adapterMode))) {
        return 0;
    }
    return adapterMode.refreshRate;
}

CoreGraphics::DisplayMode D3D9DisplayDevice::ComputeWindowRect() {
    Gfx::WindowSystem& windows = Windows();
    CoreGraphics::DisplayMode desktop = GetCurrentAdapterDisplayMode(0);
    Core::Printf("Current format: %d", static_cast<int>(desktop.GetPixelFormat()));

    // Without monitor information the desktop stands for the monitor.
    Gfx::Rect monitor{0, 0, desktop.GetWidth(), desktop.GetHeight()};
    Gfx::MonitorInfo info;
    if (windows.GetMonitorInfo(D3D9RenderDevice::GetDirect3D()->GetAdapterMonitor(GetAdapter()), info)) {
        monitor = info.monitor;
    }
    // Width against height: a landscape monitor away from the origin is no portrait.
    if (monitor.Width() < monitor.Height()) {
        SetPortrait(true);
    }

    const CoreGraphics::DisplayMode defaultMode;
    // Both limits are exclusive: a 1920 x 1080 desktop is large, while 1280 x 800 is not, since
    // 800 is not above 800.
    bool largeDesktop = static_cast<uint32_t>(desktop.GetWidth()) > 1100 && static_cast<uint32_t>(desktop.GetHeight()) > 800;
    // A reference to the stored mode: the assignments below change the device's state, not a local
    // copy.
    CoreGraphics::DisplayMode& mode = DisplayModeRef();
    int modeCase;
    // Case 5 keeps the requested mode and case 3 falls back to the default one; both need a large
    // desktop. On a 1024 x 768 desktop a supported request gives case 4, and the desktop's mode
    // replaces it.
    if (SupportsDisplayMode(0, mode)) {
        modeCase = largeDesktop ? 5 : 4;
    } else if (SupportsDisplayMode(0, defaultMode)) {
        modeCase = largeDesktop ? 3 : 2;
        if (largeDesktop) {
            mode = defaultMode;
        }
    } else {
        modeCase = 1;
    }
    if (modeCase == 5) {
        SetModeSwitchAllowed(true);
    } else if (modeCase != 3) {
        // Cases 1, 2 and 4 force full screen at the desktop's mode and forbid leaving it. Case 3
        // skips this block and leaves both flags as they were.
        mode = desktop;
        SetFullscreenFlag(true);
        SetModeSwitchAllowed(false);
    }
    Core::Printf("Mode choose: %d", modeCase);
    if (IsPortrait()) {
        Core::Printf("portrait mode!");
        // Comes after the case choice, so a portrait layout is full screen even where the case
        // would have allowed a window.
        SetFullscreenFlag(true);
    }

    CoreGraphics::DisplayMode rect;
    if (IsFullscreen()) {
        // Stretch is always set by the settings; without it the layout is the same.
        int32_t monW = monitor.Width();
        int32_t monH = monitor.Height();
        mode.SetWidth(monW);
        mode.SetHeight(monH);
        const PictureFit fit = FitPicture(monW, monH, IsPortrait());
        // The borders go into the stored mode and into the rectangle, because SetFullscreen
        // replaces the former with the latter and would otherwise lose them.
        mode.SetBorderX(fit.borderX);
        mode.SetBorderY(fit.borderY);
        // Starts at the monitor's own corner: a monitor whose left edge is at 1920 gets its window
        // there, not on the primary screen.
        rect = CoreGraphics::DisplayMode(monitor.left, monitor.top, monW, monH);
        rect.SetBorderX(fit.borderX);
        rect.SetBorderY(fit.borderY);
        rect.SetAspectRatio(monH != 0 ? static_cast<float>(monW) / static_cast<float>(monH) : 0.0f);
    } else {
        Core::Printf("Mode windowed!");
        // The frame and caption are added around a 1024 x 768 client area. With a 3 pixel frame
        // and a 23 pixel caption the window is 1030 x 797, and on a 1920 x 1080 screen it is
        // centred at 445, 141.
        int32_t w = 2 * windows.GetSystemMetrics(Gfx::Metric::CxFixedFrame) + 1024;
        int32_t h = windows.GetSystemMetrics(Gfx::Metric::CyCaption) + 2 * windows.GetSystemMetrics(Gfx::Metric::CyFixedFrame) + 768;
        int32_t x = (windows.GetSystemMetrics(Gfx::Metric::CxScreen) - w) / 2;
        int32_t y = (windows.GetSystemMetrics(Gfx::Metric::CyScreen) - h) / 2;
        // A position the player gave ("-x", "-y") wins over the centre.
        if (IsWindowPlaced()) {
            x = GetPlacedX();
            y = GetPlacedY();
        }
        rect = CoreGraphics::DisplayMode(x, y, w, h);
        rect.SetAspectRatio(static_cast<float>(w) / static_cast<float>(h));
    }
    // The rectangle was built from bare numbers. Its format must be filled in, since the next mode
    // check searches by the format of the stored mode.
    rect.SetPixelFormat(mode.GetPixelFormat());
    rect.SetModeSwitchAllowed(IsModeSwitchAllowed());
    return rect;
}

void D3D9DisplayDevice::SetFullscreen(bool wanted) {
    Gfx::WindowSystem& windows = Windows();
    Gfx::WindowHandle window = GetWindowHandle();
    D3D9RenderDevice* renderDevice = D3D9RenderDevice::Instance();
    // Without an open device only the window changes; the loss and reset steps are skipped.
    bool deviceOpen = renderDevice && renderDevice->IsOpen();
    if (wanted && !IsFullscreen()) {
        // Where the window is now, the player's place for it included: it comes back there.
        Gfx::Rect windowed;
        _windowedKept = window != nullptr && windows.GetWindowRect(window, windowed);
        if (_windowedKept) {
            _windowedX = windowed.left;
            _windowedY = windowed.top;
        }
        if (deviceOpen) {
            // The loss is handled before the window is touched, and the reset waits until
            // SetWindowPos has given the window its final size.
            renderDevice->HandleLostDevice();
        }
        windows.SetWindowLong(window, Gfx::WindowLong::Style, kFullscreenStyle);
        // Must precede ComputeWindowRect, which reads this flag to choose between the monitor and
        // the windowed layout.
        SetFullscreenFlag(true);
        windows.SetWindowLong(window, Gfx::WindowLong::ExStyle, kFullscreenStyle);
        CoreGraphics::DisplayMode rect = ComputeWindowRect();
        rect.SetFullscreen(true);
        DisplayModeRef() = rect;
        Core::Printf("\nFullscreen %f, %f, %f, %f\n", static_cast<double>(rect.GetXPos()), static_cast<double>(rect.GetYPos()),
                     static_cast<double>(rect.GetWidth()), static_cast<double>(rect.GetHeight()));
        windows.SetWindowPos(window, Gfx::InsertAfter::Top(), rect.GetXPos(), rect.GetYPos(), rect.GetWidth(), rect.GetHeight(),
                             Gfx::SetPosFlags::FrameChanged);
        SetShowCommand(Gfx::ShowCommand::ShowMaximized);
        if (deviceOpen) {
            renderDevice->ResetDevice();
        }
    } else if (!wanted && IsFullscreen() && IsModeSwitchAllowed()) {
        SetFullscreenFlag(false);
        if (deviceOpen) {
            renderDevice->HandleLostDevice();
        }
        windows.SetWindowLong(window, Gfx::WindowLong::Style, kWindowedStyle);
        // Clears only the topmost bit and keeps the window's other extended styles.
        windows.SetWindowLong(window, Gfx::WindowLong::ExStyle,
                              windows.GetWindowLong(window, Gfx::WindowLong::ExStyle) & ~Gfx::Style::ExTopmost);
        CoreGraphics::DisplayMode rect = ComputeWindowRect();
        // The remembered corner wins over the computed one, whether centred or given by the
        // player; the size still comes from ComputeWindowRect.
        if (_windowedKept) {
            rect.SetXPos(_windowedX);
            rect.SetYPos(_windowedY);
        }
        rect.SetFullscreen(false);
        DisplayModeRef() = rect;
        Core::Printf("\nWindow %f, %f, %f, %f\n", static_cast<double>(rect.GetXPos()), static_cast<double>(rect.GetYPos()),
                     static_cast<double>(rect.GetWidth()), static_cast<double>(rect.GetHeight()));
        windows.SetWindowPos(window, Gfx::InsertAfter::NoTopMost(), rect.GetXPos(), rect.GetYPos(), rect.GetWidth(),
                             rect.GetHeight(), Gfx::SetPosFlags::FrameChanged);
        if (deviceOpen) {
            renderDevice->ResetDevice();
        }
    }
}

} // namespace Direct3D9
