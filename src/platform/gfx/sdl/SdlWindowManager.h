#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/gfx/WindowManagerDialogue.h"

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
    // The window's WM_STATE: whether a manager has it (a state other than
    // withdrawn) and whether it is iconic.
    static void ReadWmState(SDL_Window* window, bool& managed, bool& iconic);
    // Asks the X manager to draw no frame around the window. SDL asks only
    // when a manager ran as the window was made, so one that starts later
    // frames a window meant to have none.
    static void ForgoFrame(SDL_Window* window);
    // Whether the X manager shows the window in the full-screen state now,
    // whether hidden (minimised) and whether maximised (either way).
    static void ReadNetWmState(SDL_Window* window, bool& fullscreen, bool& hidden, bool& maximised);
    // Writes the full-screen state on a window not yet mapped, where the
    // manager reads it as it takes the window over, and places it over the
    // monitor, which some managers size it to only after they showed it.
    static void PresetFullscreen(SDL_Window* window, int x, int y, int width, int height);
    // Takes the full-screen state off the window's _NET_WM_STATE itself, as
    // only a manager does when asked: one that died leaves it written there.
    static void DropFullscreenState(SDL_Window* window);
    // Gives the window the keyboard focus, where no manager runs to give it;
    // once the window goes, the focus follows the pointer again, as on a
    // server without manager.
    static void TakeFocus(SDL_Window* window);
    // Asks the X manager to take the maximised states off the window.
    static void Unmaximise(SDL_Window* window);
    // What _NET_ACTIVE_WINDOW names, as the window sees it.
    static WindowManagerDialogue::Focus ReadFocus(SDL_Window* window);
    // Where the server has the window on the screen, as SDL names a place
    // (the corner outside a border of the window's own); false off X. SDL
    // takes a place asked for the window's until the server answers, and a
    // manager may never answer one that changed nothing.
    static bool ReadPlace(SDL_Window* window, int& x, int& y);
    // Where the server shows the window's picture on the screen, and its
    // size; false off X.
    static bool ReadShownRect(SDL_Window* window, int& x, int& y, int& width, int& height);
    // Has the server tell this client of changes to the root window's
    // properties (the manager's check window, the active window), added to
    // what this client has asked of the root before.
    static void WatchRoot(SDL_Window* window);
    // What a server event says of the manager, for which X window (the root
    // window's answers concern every window). The answer to a probe is
    // taken off the window.
    enum class Answer { Nothing, WmState, NetWmState, Focus, Manager, Probe };
    static Answer HearAnswer(const SDL_Event& event, uint64_t& xWindow);
    // Whether the manager owns the screen's manager selection, which a probe
    // asks it to convert: then its answer comes after every request sent
    // to it before, which it handled in turn.
    static bool OwnsManagerSelection(SDL_Window* window);
    static void Probe(SDL_Window* window);
    // Lets go of what a probe used, as the window goes.
    static void ForgetProbe(SDL_Window* window);
    // Asks the X manager for the full-screen state once more: SDL takes its
    // first request as granted and would send none.
    static void AskFullscreenAgain(SDL_Window* window);
    // Asks the X manager to take the full-screen state off and to give it
    // again, in one go, SDL's own request left as it is.
    static void AskFullscreenAnew(SDL_Window* window);
};

} // namespace Platform::Gfx
