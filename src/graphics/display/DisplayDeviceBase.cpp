/*
 * Keeps display settings and the open flag, and passes display events to the attached handlers.
 * Open and Close make no window: they send an event and then change the flag, so during either
 * event IsOpen still gives the old state. NotifyEventHandlers calls the handlers directly, on the
 * caller's thread. FitPicture is plain arithmetic that reads no device state.
 */
#include "graphics/display/DisplayDeviceBase.h"

namespace Base {

CORVANE_IMPLEMENT_CLASS(Base::DisplayDeviceBase, "DSDB", Core::RefCounted);

DisplayDeviceBase::DisplayDeviceBase() : _windowTitle("Tirrel3 Application Window"), _iconName("TirrelIcon") {
    CORVANE_CONSTRUCT_SINGLETON;
}

DisplayDeviceBase::~DisplayDeviceBase() {
    CORVANE_DESTRUCT_SINGLETON;
}

bool DisplayDeviceBase::Open() {
    NotifyEventHandlers(CoreGraphics::DisplayEvent(CoreGraphics::DisplayEvent::DisplayOpen));
    _isOpen = true;
    return true;
}

void DisplayDeviceBase::Close() {
    NotifyEventHandlers(CoreGraphics::DisplayEvent(CoreGraphics::DisplayEvent::DisplayClose));
    _isOpen = false;
}

DisplayDeviceBase::PictureFit DisplayDeviceBase::FitPicture(int32_t width, int32_t height, bool portrait) {
    const double w = width;
    const double h = height;
    double borderX = 0.0;
    double borderY = 0.0;
    if (!portrait) {
        // On 1920 x 1080 the picture is 1024 * (1080 / 768) = 1440 wide, which leaves borders of
        // 240. On 1280 x 1024 it would be about 1365 wide, so the border turns negative and the
        // width decides instead: 960 high, with bars of 32.
        borderX = (w - 1024.0 * (h / 768.0)) / 2.0;
        if (borderX < 0.0) {
            borderX = 0.0;
            borderY = (h - w * 768.0 / 1024.0) / 2.0;
        }
    } else {
        borderY = (h - w * 3.0 / 4.0) / 2.0;
    }
    PictureFit fit;
    fit.width = static_cast<float>(width);
    fit.height = static_cast<float>(height);
    fit.borderX = static_cast<float>(borderX);
    fit.borderY = static_cast<float>(borderY);
    return fit;
}

void DisplayDeviceBase::SetWindowTitle(const Util::String& title) {
    // GetWindowTitle returns a reference to the member, so a caller can pass the title back in; it
    // is then left alone.
    if (&title != &_windowTitle) {
        _windowTitle = title;
    }
}

void DisplayDeviceBase::PlaceWindow(int32_t x, int32_t y) {
    // Zero is a valid coordinate as well as the default, so only this flag tells a placed window
    // from an unplaced one.
    _windowPlaced = true;
    _placedX = x;
    _placedY = y;
}

void DisplayDeviceBase::AttachEventHandler(const Ptr<CoreGraphics::DisplayEventHandler>& handler) {
    // Appended before OnAttach, so the handler is already in the list when OnAttach runs.
    // Duplicates are not filtered: a handler attached twice gets each event twice.
    _eventHandlers.Append(handler);
    handler->OnAttach();
}

void DisplayDeviceBase::RemoveEventHandler(const Ptr<CoreGraphics::DisplayEventHandler>& handler) {
    int index = _eventHandlers.FindIndex(handler);
    if (index < 0) {
        return;
    }
    // Kept alive until its OnRemove has run.
    Ptr<CoreGraphics::DisplayEventHandler> removed = _eventHandlers[index];
    _eventHandlers.EraseIndex(index);
    removed->OnRemove();
}

bool DisplayDeviceBase::NotifyEventHandlers(const CoreGraphics::DisplayEvent& event) {
    bool handled = false;
    // A handler may detach itself (or another) while it handles the event.
    for (int i = 0; i < _eventHandlers.Size(); ++i) {
        Ptr<CoreGraphics::DisplayEventHandler> handler = _eventHandlers[i];
        // The non-short-circuit |= keeps calling handlers after one has returned true.
        handled |= handler->PutEvent(event);
    }
    return handled;
}

} // namespace Base
