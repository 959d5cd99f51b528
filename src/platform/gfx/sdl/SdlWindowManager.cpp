#include "platform/gfx/sdl/SdlWindowManager.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <algorithm>

namespace Platform::Gfx {

namespace {

int IgnoreError(::Display*, XErrorEvent*) {
    return 0;
}

// The window a property of type WINDOW names; 0 when there is none. A
// window manager that died may leave its check window's id behind: reading a
// window that is gone must not end the game, so errors are ignored meanwhile.
::Window WindowProperty(::Display* display, ::Window window, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    ::Window named = 0;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data != nullptr) {
        named = static_cast<::Window>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data != nullptr) {
        XFree(data);
    }
    return named;
}

bool Supports(::Display* display, ::Window root, Atom wanted) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False), 0, 4096, False, XA_ATOM, &type, &format,
                           &count, &after, &data) == Success &&
        type == XA_ATOM && format == 32 && data != nullptr) {
        const auto* atoms = reinterpret_cast<unsigned long*>(data);
        found = std::find(atoms, atoms + count, static_cast<unsigned long>(wanted)) != atoms + count;
    }
    if (data != nullptr) {
        XFree(data);
    }
    return found;
}

bool X11TakesFullscreenRequests(::Display* display) {
    const ::Window root = DefaultRootWindow(display);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    XSync(display, False);
    int (*previous)(::Display*, XErrorEvent*) = XSetErrorHandler(IgnoreError);
    const ::Window manager = WindowProperty(display, root, check);
    const bool alive = manager != 0 && WindowProperty(display, manager, check) == manager;
    XSync(display, False);
    XSetErrorHandler(previous);
    return alive && Supports(display, root, XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
}

} // namespace

bool SdlWindowManager::TakesFullscreenRequests(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info)) {
        return false;
    }
    switch (info.subsystem) {
    case SDL_SYSWM_X11:
        return X11TakesFullscreenRequests(info.info.x11.display);
    case SDL_SYSWM_WAYLAND:
        return true;
    default:
        return false;
    }
}

} // namespace Platform::Gfx
