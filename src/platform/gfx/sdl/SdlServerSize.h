#pragma once

#include <SDL.h>

#include <cstdint>

namespace Platform::Gfx {

// The X server's own word on a window's size, from its configure events. SDL
// takes a size asked for as the window's at once, while the server (through
// a window manager that a busy machine holds up) may show it seconds later:
// a frame laid out for SDL's size is then cut by the smaller window. Apart
// from SDL's other calls: the X headers' macros must reach no other source.
class SdlServerSize {
public:
    // Has SDL hand over the X server's events; nothing on another driver.
    static void Listen();
    // The X window under an SDL window; 0 on another driver.
    static uint64_t XWindowOf(SDL_Window* window);
    // What a configure event of the X server says of a window.
    struct Configure {
        uint64_t xWindow = 0;
        int width = 0;
        int height = 0;
        // A window manager's own word (a synthetic event) gives the place on
        // the screen; the server's gives it within the manager's frame.
        bool placeOnScreen = false;
        int x = 0;
        int y = 0;
    };
    // True for the X server's configure event of a window.
    static bool ReadConfigure(const SDL_Event& event, Configure& configure);
};

} // namespace Platform::Gfx
