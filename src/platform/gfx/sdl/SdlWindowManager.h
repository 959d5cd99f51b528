#pragma once

#include <SDL.h>

namespace Platform::Gfx {

// Whether a window manager runs on the desktop of an SDL window and takes
// full-screen requests: then full screen is the desktop's own full-screen
// state, which it places over the monitor and above its panels. Without one
// nobody answers such a request, and a window covers the monitor only when
// placed there by hand. Apart from SDL's other calls: the X headers' macros
// must reach no other source.
class SdlWindowManager {
public:
    // On X, a manager that says so (its check window alive, the full-screen
    // state among what it supports); on Wayland, always the compositor;
    // on every other driver, none.
    static bool TakesFullscreenRequests(SDL_Window* window);
};

} // namespace Platform::Gfx
