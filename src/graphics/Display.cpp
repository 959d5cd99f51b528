/*
 * Copies the collected settings into one SetupGraphics message, waits for the graphics side to
 * process it, then replaces the requested mode, fullscreen flag and adapter with the results.
 * GraphicsHandler fills those results in.
 */
#include "graphics/Display.h"

#include "foundation/core/Debug.h"
#include "graphics/GraphicsInterface.h"
#include "graphics/SetupGraphics.h"

namespace Graphics {

CORVANE_IMPLEMENT_CLASS(Graphics::Display, "DISP", Core::RefCounted);

Display::Display() : _iconName("Icon"), _windowTitle("Brisklow game") {
    CORVANE_CONSTRUCT_SINGLETON;
}

Display::~Display() {
    CORVANE_DESTRUCT_SINGLETON;
}

void Display::Open() {
    Ptr<SetupGraphics> message = SetupGraphics::Create();
    message->SetAdapter(_adapter);
    message->SetDisplayMode(_displayMode);
    message->SetAntiAliasQuality(_antiAliasQuality);
    message->SetFullscreen(_fullscreen);
    message->SetPortrait(_portrait);
    message->SetStretch(_stretch);
    message->SetReserved(_reserved);
    message->SetAlwaysOnTop(_alwaysOnTop);
    message->SetVerticalSync(_verticalSync);
    message->SetIconName(_iconName);
    message->SetWindowTitle(_windowTitle);
    message->SetParentWindow(_parentWindow);
    message->SetWindowPlaced(_windowPlaced);
    GraphicsInterface* graphics = GraphicsInterface::Instance();
    CORVANE_ASSERT_MSG(graphics != nullptr, "the graphics interface opens before the display");
    // Has to be the waiting send: the results read below are written into this same message by its
    // handler.
    graphics->SendWait(message);
    // From here on these getters report what was opened, while the other settings keep their
    // requested values.
    _displayMode = message->GetResultDisplayMode();
    _fullscreen = message->GetResultFullscreen();
    _adapter = message->GetResultAdapter();
    _isOpen = true;
}

} // namespace Graphics
