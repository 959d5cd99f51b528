#pragma once

#include <cstdint>
#include <string>

#include "platform/gfx/WindowTypes.h"

namespace Platform::Gfx {

// Pushes a player's input into SDL's event queue, so that the next pump reads
// it as the player's own: the event translation, the window procedure and
// everything above handle it unchanged. Positions are client pixels of the
// window. Each call answers false, pushing nothing, when the window is no
// SDL window of the installed backend (the fake, or no video).
class SdlInputFeeder {
public:
    // Drags carry the buttons pressed through this feeder.
    static bool MoveMouse(WindowHandle window, int32_t x, int32_t y);
    // 0 left, 1 right, 2 middle.
    static bool Button(WindowHandle window, int button, bool down, int32_t x, int32_t y);
    // A Windows virtual-key code; false also for one SDL has no key for.
    static bool Key(WindowHandle window, uint16_t virtualKey, bool down);
    // The window losing or regaining the input focus.
    static bool Focus(WindowHandle window, bool gained);
    // UTF-8 text, at most 31 bytes, as one text-input event.
    static bool Text(WindowHandle window, const std::string& utf8);
    // The pointer entering (true) or leaving the window.
    static bool CrossWindowEdge(WindowHandle window, bool enter);
};

} // namespace Platform::Gfx
