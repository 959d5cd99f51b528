#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/core/Singleton.h"
#include "foundation/util/Array.h"
#include "foundation/util/String.h"
#include "graphics/DisplayEvent.h"
#include "graphics/DisplayEventHandler.h"
#include "graphics/DisplayMode.h"
#include "platform/gfx/WindowTypes.h"

namespace Base {

// The display settings the graphics handler hands over, the open state and
// the display event handlers. The window and the mode choice are the
// subclasses'.
class DisplayDeviceBase : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Base::DisplayDeviceBase);
    CORVANE_DECLARE_SINGLETON(DisplayDeviceBase)

public:
    DisplayDeviceBase();

    // Sends the open event; always succeeds.
    bool Open();
    // Sends the close event.
    void Close();
    bool IsOpen() const { return _isOpen; }

    void SetAdapter(uint32_t adapter) { _adapter = adapter; }
    uint32_t GetAdapter() const { return _adapter; }
    void SetDisplayMode(const CoreGraphics::DisplayMode& mode) { _displayMode = mode; }
    const CoreGraphics::DisplayMode& GetDisplayMode() const { return _displayMode; }
    void SetAntiAliasQuality(uint32_t quality) { _antiAliasQuality = quality; }
    uint32_t GetAntiAliasQuality() const { return _antiAliasQuality; }
    void SetFullscreenFlag(bool fullscreen) { _fullscreen = fullscreen; }
    bool IsFullscreen() const { return _fullscreen; }
    void SetModeSwitchAllowed(bool allowed) { _modeSwitchAllowed = allowed; }
    bool IsModeSwitchAllowed() const { return _modeSwitchAllowed; }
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
    // The window takes the title only when it is created.
    void SetWindowTitle(const Util::String& title);
    const Util::String& GetWindowTitle() const { return _windowTitle; }
    void SetIconName(const Util::String& name) { _iconName = name; }
    const Util::String& GetIconName() const { return _iconName; }
    void SetParentWindow(Platform::Gfx::WindowHandle parent) { _parentWindow = parent; }
    Platform::Gfx::WindowHandle GetParentWindow() const { return _parentWindow; }
    // Where the windowed window's outer rectangle begins, kept apart from the
    // display mode, which the mode choice and every switch rewrite.
    void PlaceWindow(int32_t x, int32_t y);
    bool IsWindowPlaced() const { return _windowPlaced; }
    int32_t GetPlacedX() const { return _placedX; }
    int32_t GetPlacedY() const { return _placedY; }

    // The game's 1024 x 768 picture on a surface: the surface's size and the
    // borders left and right, or above and below, of the picture.
    struct PictureFit {
        float width = 1024.0f;
        float height = 768.0f;
        float borderX = 0.0f;
        float borderY = 0.0f;
    };
    // The picture fitted into a surface of the given size in pixels: scaled
    // to its height and centred, or, on a surface narrower than 4:3 and on a
    // portrait monitor, scaled to its width with bars above and below. The
    // one fit of the display mode, the drawing and the pointer.
    static PictureFit FitPicture(int32_t width, int32_t height, bool portrait);

    // The size of the picture on the display and the borders around it.
    int32_t GetDisplayWidth() const { return _displayMode.GetWidth(); }
    int32_t GetDisplayHeight() const { return _displayMode.GetHeight(); }
    float GetBorderX() const { return _displayMode.GetBorderX(); }
    float GetBorderY() const { return _displayMode.GetBorderY(); }

    // The handlers get the events in attach order; the list keeps a reference.
    void AttachEventHandler(const Ptr<CoreGraphics::DisplayEventHandler>& handler);
    // A handler that is not attached leaves the list as it is.
    void RemoveEventHandler(const Ptr<CoreGraphics::DisplayEventHandler>& handler);
    // Every handler gets the event, also after one has handled it; true when
    // at least one did.
    bool NotifyEventHandlers(const CoreGraphics::DisplayEvent& event);
    int GetNumEventHandlers() const { return _eventHandlers.Size(); }

protected:
    ~DisplayDeviceBase() override;

    // The current display mode, as the mode choice and the switch rewrite it.
    CoreGraphics::DisplayMode& DisplayModeRef() { return _displayMode; }

private:
    uint32_t _adapter = 0;
    CoreGraphics::DisplayMode _displayMode;
    uint32_t _antiAliasQuality = 0;
    bool _fullscreen = false;
    bool _modeSwitchAllowed = true;
    bool _portrait = false;
    bool _stretch = true;
    bool _reserved = false;
    bool _alwaysOnTop = false;
    bool _verticalSync = true;
    bool _isOpen = false;
    Util::String _windowTitle;
    Util::String _iconName;
    Platform::Gfx::WindowHandle _parentWindow = nullptr;
    bool _windowPlaced = false;
    int32_t _placedX = 0;
    int32_t _placedY = 0;
    Util::Array<Ptr<CoreGraphics::DisplayEventHandler>> _eventHandlers;
};

} // namespace Base

CORVANE_REGISTER_CLASS(Base::DisplayDeviceBase);
