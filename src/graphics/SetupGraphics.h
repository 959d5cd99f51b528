/*
 * Carries the display settings to the graphics side and brings the outcome back in the same
 * object. The sender fills the request fields, sends the message and then reads the result fields,
 * which are stored apart so that the request stays readable beside the answer.
 */
#pragma once

#include "foundation/messaging/Message.h"
#include "foundation/util/String.h"
#include "graphics/DisplayMode.h"
#include "platform/gfx/WindowTypes.h"

namespace Graphics {

// Opens the window and the devices with the display settings; the display
// device's choice comes back in the result fields. Sent once, by the display.
class SetupGraphics : public Messaging::Message {
    CORVANE_DECLARE_CLASS(Graphics::SetupGraphics);
    CORVANE_DECLARE_MSGID;

public:
    void SetAdapter(uint32_t adapter) { _adapter = adapter; }
    uint32_t GetAdapter() const { return _adapter; }
    // A wish rather than an order: the display device may settle on another size, so read the
    // result mode afterwards.
    void SetDisplayMode(const CoreGraphics::DisplayMode& mode) { _displayMode = mode; }
    const CoreGraphics::DisplayMode& GetDisplayMode() const { return _displayMode; }
    void SetAntiAliasQuality(uint32_t quality) { _antiAliasQuality = quality; }
    uint32_t GetAntiAliasQuality() const { return _antiAliasQuality; }
    // False does not guarantee a window: the display device also goes full screen on a small
    // desktop or a portrait monitor.
    void SetFullscreen(bool fullscreen) { _fullscreen = fullscreen; }
    bool GetFullscreen() const { return _fullscreen; }
    // The display device also turns portrait on by itself when the monitor is higher than wide, so
    // false does not force landscape.
    void SetPortrait(bool portrait) { _portrait = portrait; }
    bool GetPortrait() const { return _portrait; }
    void SetStretch(bool stretch) { _stretch = stretch; }
    bool GetStretch() const { return _stretch; }
    void SetReserved(bool reserved) { _reserved = reserved; }
    bool GetReserved() const { return _reserved; }
    void SetAlwaysOnTop(bool alwaysOnTop) { _alwaysOnTop = alwaysOnTop; }
    bool GetAlwaysOnTop() const { return _alwaysOnTop; }
    void SetVerticalSync(bool verticalSync) { _verticalSync = verticalSync; }
    bool GetVerticalSync() const { return _verticalSync; }
    void SetIconName(const Util::String& name) { _iconName = name; }
    const Util::String& GetIconName() const { return _iconName; }
    void SetWindowTitle(const Util::String& title) { _windowTitle = title; }
    const Util::String& GetWindowTitle() const { return _windowTitle; }
    void SetParentWindow(Platform::Gfx::WindowHandle parent) { _parentWindow = parent; }
    Platform::Gfx::WindowHandle GetParentWindow() const { return _parentWindow; }
    // The display mode's x and y place the window; without it a window is centred.
    void SetWindowPlaced(bool placed) { _windowPlaced = placed; }
    bool IsWindowPlaced() const { return _windowPlaced; }

    // Read the results only after the message was handled. Until then they hold their defaults,
    // and adapter 0 in a window looks like a real answer.
    void SetResultDisplayMode(const CoreGraphics::DisplayMode& mode) { _resultDisplayMode = mode; }
    const CoreGraphics::DisplayMode& GetResultDisplayMode() const { return _resultDisplayMode; }
    void SetResultFullscreen(bool fullscreen) { _resultFullscreen = fullscreen; }
    bool GetResultFullscreen() const { return _resultFullscreen; }
    void SetResultAdapter(uint32_t adapter) { _resultAdapter = adapter; }
    uint32_t GetResultAdapter() const { return _resultAdapter; }

private:
    uint32_t _adapter = 0;
    CoreGraphics::DisplayMode _displayMode;
    uint32_t _antiAliasQuality = 0;
    bool _fullscreen = false;
    bool _portrait = false;
    bool _stretch = true;
    bool _reserved = false;
    bool _alwaysOnTop = false;
    bool _verticalSync = false;
    Util::String _iconName;
    Util::String _windowTitle;
    Platform::Gfx::WindowHandle _parentWindow = nullptr;
    // A flag of its own, because 0, 0 is a valid window position and could not stand for "not
    // given".
    bool _windowPlaced = false;
    CoreGraphics::DisplayMode _resultDisplayMode;
    bool _resultFullscreen = false;
    uint32_t _resultAdapter = 0;
};

} // namespace Graphics

CORVANE_REGISTER_CLASS(Graphics::SetupGraphics);
