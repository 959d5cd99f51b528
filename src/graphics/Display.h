#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/core/Singleton.h"
#include "foundation/util/String.h"
#include "graphics/DisplayMode.h"
#include "platform/gfx/WindowTypes.h"

namespace Graphics {

// Collects the display settings before the window exists. Open hands them to
// the graphics side in one SetupGraphics and keeps what the display device
// really opened with. Main thread only.
class Display : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Graphics::Display);
    CORVANE_DECLARE_SINGLETON(Display)

public:
    Display();

    // The window and the devices are open when it returns.
    void Open();
    // Only marks the display closed: the graphics interface closes the devices.
    void Close() { _isOpen = false; }
    bool IsOpen() const { return _isOpen; }

    void SetAdapter(uint32_t adapter) { _adapter = adapter; }
    uint32_t GetAdapter() const { return _adapter; }
    void SetDisplayMode(const CoreGraphics::DisplayMode& mode) { _displayMode = mode; }
    const CoreGraphics::DisplayMode& GetDisplayMode() const { return _displayMode; }
    void SetAntiAliasQuality(uint32_t quality) { _antiAliasQuality = quality; }
    uint32_t GetAntiAliasQuality() const { return _antiAliasQuality; }
    void SetFullscreen(bool fullscreen) { _fullscreen = fullscreen; }
    bool IsFullscreen() const { return _fullscreen; }
    void SetPortrait(bool portrait) { _portrait = portrait; }
    bool IsPortrait() const { return _portrait; }
    void SetStretch(bool stretch) { _stretch = stretch; }
    bool IsStretch() const { return _stretch; }
    void SetReserved(bool reserved) { _reserved = reserved; }
    bool GetReserved() const { return _reserved; }
    void SetAlwaysOnTop(bool alwaysOnTop) { _alwaysOnTop = alwaysOnTop; }
    bool IsAlwaysOnTop() const { return _alwaysOnTop; }
    void SetVerticalSync(bool verticalSync) { _verticalSync = verticalSync; }
    bool IsVerticalSync() const { return _verticalSync; }
    void SetIconName(const Util::String& name) { _iconName = name; }
    const Util::String& GetIconName() const { return _iconName; }
    void SetParentWindow(Platform::Gfx::WindowHandle parent) { _parentWindow = parent; }
    Platform::Gfx::WindowHandle GetParentWindow() const { return _parentWindow; }
    void SetWindowTitle(const Util::String& title) { _windowTitle = title; }
    const Util::String& GetWindowTitle() const { return _windowTitle; }
    // The display mode's x and y place the window; without it a window is centred.
    void SetWindowPlaced(bool placed) { _windowPlaced = placed; }
    bool IsWindowPlaced() const { return _windowPlaced; }

protected:
    ~Display() override;

private:
    uint32_t _adapter = 0;
    CoreGraphics::DisplayMode _displayMode;
    uint32_t _antiAliasQuality = 0;
    bool _fullscreen = true;
    bool _portrait = false;
    bool _stretch = true;
    bool _reserved = false;
    bool _alwaysOnTop = false;
    bool _verticalSync = false;
    bool _isOpen = false;
    Util::String _iconName;
    Platform::Gfx::WindowHandle _parentWindow = nullptr;
    Util::String _windowTitle;
    bool _windowPlaced = false;
};

} // namespace Graphics

CORVANE_REGISTER_CLASS(Graphics::Display);
