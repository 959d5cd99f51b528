#pragma once

#include <SDL.h>

#include <cstdint>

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
    // The X manager that takes full-screen requests now, by its check window;
    // 0 when none runs, and on every other driver.
    static uint64_t CurrentManager(SDL_Window* window);
    // Whether an X manager has taken the window over (given it a WM_STATE).
    static bool IsManaged(SDL_Window* window);
    // Asks the X manager to draw no frame around the window. SDL asks only
    // when a manager ran as the window was made, so one that starts later
    // frames a window meant to have none.
    static void ForgoFrame(SDL_Window* window);
    // Whether the X manager shows the window in the full-screen state now.
    static bool IsShownFullscreen(SDL_Window* window);
    // Asks the X manager for the full-screen state once more: SDL takes its
    // first request as granted and would send none.
    static void AskFullscreenAgain(SDL_Window* window);
};

} // namespace Platform::Gfx
