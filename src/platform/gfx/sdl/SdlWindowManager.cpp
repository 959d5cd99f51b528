#include "platform/gfx/sdl/SdlWindowManager.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace Platform::Gfx {

namespace {

int IgnoreError(::Display*, XErrorEvent*) {
    return 0;
}

// The 32-bit items of a window's property of this type (at most length of
// them); none when it is missing or of another type.
std::vector<unsigned long> Items(::Display* display, ::Window window, Atom property, Atom type, long length) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, window, property, 0, length, False, type, &actual, &format, &count, &after, &data) == Success &&
        actual == type && format == 32 && data != nullptr) {
        const auto* longs = reinterpret_cast<unsigned long*>(data);
        items.assign(longs, longs + count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return items;
}

// The window a property of type WINDOW names; 0 when there is none.
::Window WindowProperty(::Display* display, ::Window window, Atom property) {
    const std::vector<unsigned long> named = Items(display, window, property, XA_WINDOW, 1);
    return named.size() == 1 ? static_cast<::Window>(named[0]) : 0;
}

// Whether the window's ATOM list property holds the atom.
bool ListHolds(::Display* display, ::Window window, const char* list, const char* wanted) {
    const std::vector<unsigned long> atoms = Items(display, window, XInternAtom(display, list, False), XA_ATOM, 4096);
    return std::find(atoms.begin(), atoms.end(), static_cast<unsigned long>(XInternAtom(display, wanted, False))) != atoms.end();
}

::Window X11Manager(::Display* display) {
    const ::Window root = DefaultRootWindow(display);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    // A manager that died may leave its check window's id behind: reading a
    // window that is gone must not end the game, nor reach its log, so errors
    // are ignored meanwhile.
    XSync(display, False);
    int (*previous)(::Display*, XErrorEvent*) = XSetErrorHandler(IgnoreError);
    const ::Window manager = WindowProperty(display, root, check);
    const bool alive = manager != 0 && WindowProperty(display, manager, check) == manager;
    XSync(display, False);
    XSetErrorHandler(previous);
    return alive && ListHolds(display, root, "_NET_SUPPORTED", "_NET_WM_STATE_FULLSCREEN") ? manager : 0;
}

// The window a probe's answer is written to: one of the game's own that is
// never shown, never the game's window, nor a child of it. A manager built
// on GTK wraps a conversion's requestor in a window of its own, under the
// frame the requestor has then, and when that frame goes (as the window
// turns full screen) it sends what it wrapped WM_DELETE_WINDOW: the game
// would end. SDL loses the list of children it asks of the game's window.
std::map<::Window, ::Window>& ProbeWindows() {
    static std::map<::Window, ::Window> windows;
    return windows;
}

::Window ProbeWindowOf(::Display* display, ::Window window) {
    auto found = ProbeWindows().find(window);
    if (found != ProbeWindows().end()) {
        return found->second;
    }
    XSetWindowAttributes attributes{};
    const ::Window probe =
        XCreateWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, &attributes);
    ProbeWindows()[window] = probe;
    return probe;
}

// The game's window whose probe this requestor is; 0 for another.
::Window ProbedWindow(::Window requestor) {
    for (const auto& [window, probe] : ProbeWindows()) {
        if (probe == requestor) {
            return window;
        }
    }
    return 0;
}

bool X11Info(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return window != nullptr && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

// The ICCCM selection a manager of the default screen owns: WM_S<screen>.
Atom ManagerSelection(::Display* display) {
    char name[32];
    std::snprintf(name, sizeof name, "WM_S%d", DefaultScreen(display));
    return XInternAtom(display, name, False);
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
        return X11Manager(info.info.x11.display) != 0;
    case SDL_SYSWM_WAYLAND:
        return true;
    default:
        return false;
    }
}

uint64_t SdlWindowManager::CurrentManager(SDL_Window* window) {
    SDL_SysWMinfo info;
    return X11Info(window, info) ? static_cast<uint64_t>(X11Manager(info.info.x11.display)) : 0;
}

void SdlWindowManager::ReadWmState(SDL_Window* window, bool& managed, bool& iconic) {
    managed = false;
    iconic = false;
    SDL_SysWMinfo info;
    if (!X11Info(window, info)) {
        return;
    }
    ::Display* display = info.info.x11.display;
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    const std::vector<unsigned long> state = Items(display, info.info.x11.window, wmState, wmState, 2);
    if (!state.empty()) {
        managed = state[0] != WithdrawnState;
        iconic = state[0] == IconicState;
    }
}

void SdlWindowManager::ForgoFrame(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!X11Info(window, info)) {
        return;
    }
    ::Display* display = info.info.x11.display;
    const Atom hints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    // flags, functions, decorations, input mode, status: decorations given, none.
    const long motif[5] = {2, 0, 0, 0, 0};
    XChangeProperty(display, info.info.x11.window, hints, hints, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(motif), 5);
    XFlush(display);
}

WindowManagerDialogue::Focus SdlWindowManager::ReadFocus(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!X11Info(window, info)) {
        return WindowManagerDialogue::Focus::Unknown;
    }
    ::Display* display = info.info.x11.display;
    const ::Window active = WindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_ACTIVE_WINDOW", False));
    if (active == 0) {
        return WindowManagerDialogue::Focus::Nobody;
    }
    return active == info.info.x11.window ? WindowManagerDialogue::Focus::ThisWindow : WindowManagerDialogue::Focus::AnotherClient;
}

bool SdlWindowManager::ReadPlace(SDL_Window* window, int& x, int& y) {
    SDL_SysWMinfo info;
    if (!X11Info(window, info)) {
        return false;
    }
    ::Display* display = info.info.x11.display;
    // Some managers (dwm) give the window itself a border: SDL names and
    // asks the corner outside it, the picture starts inside it.
    XWindowAttributes attributes;
    const int border = XGetWindowAttributes(display, info.info.x11.window, &attributes) ? attributes.border_width : 0;
    ::Window child = 0;
    return XTranslateCoordinates(display, info.info.x11.window, DefaultRootWindow(display), -border, -border, &x, &y, &child) != 0;
}

bool SdlWindowManager::ReadShownRect(SDL_Window* window, int& x, int& y, int& width, int& height) {
    SDL_SysWMinfo info;
    if (!X11Info(window, info)) {
        return false;
    }
    ::Display* display = info.info.x11.display;
    ::Window root = 0;
    ::Window child = 0;
    int ownX = 0;
    int ownY = 0;
    unsigned int w = 0;
    unsigned int h = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    if (!XGetGeometry(display, info.info.x11.window, &root, &ownX, &ownY, &w, &h, &border, &depth) ||
        !XTranslateCoordinates(display, info.info.x11.window, root, 0, 0, &x, &y, &child)) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

void SdlWindowManager::WatchRoot(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!X11Info(window, info)) {
        return;
    }
    ::Display* display = info.info.x11.display;
    const ::Window root = DefaultRootWindow(display);
    // XSelectInput replaces what this client asked of the root before.
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, root, &attributes)) {
        XSelectInput(display, root, attributes.your_event_mask | PropertyChangeMask);
        XFlush(display);
    }
}

SdlWindowManager::Answer SdlWindowManager::HearAnswer(const SDL_Event& event, uint64_t& xWindow) {
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr || event.syswm.msg->subsystem != SDL_SYSWM_X11) {
        return Answer::Nothing;
    }
    const XEvent& x = event.syswm.msg->msg.x11.event;
    ::Display* display = x.xany.display;
    if (x.type == PropertyNotify) {
        xWindow = static_cast<uint64_t>(x.xproperty.window);
        const Atom atom = x.xproperty.atom;
        if (x.xproperty.window == DefaultRootWindow(display)) {
            if (atom == XInternAtom(display, "_NET_ACTIVE_WINDOW", False)) {
                return Answer::Focus;
            }
            if (atom == XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False) || atom == XInternAtom(display, "_NET_SUPPORTED", False)) {
                return Answer::Manager;
            }
            return Answer::Nothing;
        }
        if (atom == XInternAtom(display, "WM_STATE", False)) {
            return Answer::WmState;
        }
        if (atom == XInternAtom(display, "_NET_WM_STATE", False)) {
            return Answer::NetWmState;
        }
        return Answer::Nothing;
    }
    if (x.type == SelectionNotify && x.xselection.target == XInternAtom(display, "TARGETS", False) &&
        x.xselection.selection == ManagerSelection(display)) {
        xWindow = static_cast<uint64_t>(ProbedWindow(x.xselection.requestor));
        if (xWindow == 0) {
            return Answer::Nothing;
        }
        if (x.xselection.property != 0) {
            XDeleteProperty(display, x.xselection.requestor, x.xselection.property);
        }
        return Answer::Probe;
    }
    return Answer::Nothing;
}

bool SdlWindowManager::OwnsManagerSelection(SDL_Window* window) {
    SDL_SysWMinfo info;
    return X11Info(window, info) && XGetSelectionOwner(info.info.x11.display, ManagerSelection(info.info.x11.display)) != 0;
}

void SdlWindowManager::ForgetProbe(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!X11Info(window, info)) {
        return;
    }
    auto found = ProbeWindows().find(info.info.x11.window);
    if (found != ProbeWindows().end()) {
        XDestroyWindow(info.info.x11.display, found->second);
        ProbeWindows().erase(found);
    }
}

void SdlWindowManager::Probe(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!X11Info(window, info)) {
        return;
    }
    ::Display* display = info.info.x11.display;
    // Every owner answers a conversion, if only to refuse it.
    XConvertSelection(display, ManagerSelection(display), XInternAtom(display, "TARGETS", False),
                      XInternAtom(display, "CORVANE_MANAGER_PROBE", False), ProbeWindowOf(display, info.info.x11.window),
                      CurrentTime);
    XFlush(display);
}

void SdlWindowManager::ReadNetWmState(SDL_Window* window, bool& fullscreen, bool& hidden, bool& maximised) {
    fullscreen = false;
    hidden = false;
    maximised = false;
    SDL_SysWMinfo info;
    if (!X11Info(window, info)) {
        return;
    }
    ::Display* display = info.info.x11.display;
    const std::vector<unsigned long> state =
        Items(display, info.info.x11.window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 4096);
    auto holds = [&](const char* name) {
        return std::find(state.begin(), state.end(), static_cast<unsigned long>(XInternAtom(display, name, False))) != state.end();
    };
    fullscreen = holds("_NET_WM_STATE_FULLSCREEN");
    hidden = holds("_NET_WM_STATE_HIDDEN");
    maximised = holds("_NET_WM_STATE_MAXIMIZED_VERT") || holds("_NET_WM_STATE_MAXIMIZED_HORZ");
}

namespace {

// Asks the X manager to add (1) or remove (0) up to two of the window's states.
void ChangeNetWmState(SDL_Window* window, long change, const char* first, const char* second) {
    SDL_SysWMinfo info;
    if (!X11Info(window, info)) {
        return;
    }
    ::Display* display = info.info.x11.display;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = info.info.x11.window;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = change;
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, first, False));
    event.xclient.data.l[2] = second != nullptr ? static_cast<long>(XInternAtom(display, second, False)) : 0;
    event.xclient.data.l[3] = 1;  // from an application
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureNotifyMask | SubstructureRedirectMask, &event);
    XFlush(display);
}

} // namespace

void SdlWindowManager::AskFullscreenAgain(SDL_Window* window) {
    ChangeNetWmState(window, 1, "_NET_WM_STATE_FULLSCREEN", nullptr);
}

void SdlWindowManager::AskFullscreenAnew(SDL_Window* window) {
    ChangeNetWmState(window, 0, "_NET_WM_STATE_FULLSCREEN", nullptr);
    ChangeNetWmState(window, 1, "_NET_WM_STATE_FULLSCREEN", nullptr);
}

void SdlWindowManager::PresetFullscreen(SDL_Window* window, int x, int y, int width, int height) {
    SDL_SysWMinfo info;
    if (!X11Info(window, info)) {
        return;
    }
    ::Display* display = info.info.x11.display;
    const long state = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    XChangeProperty(display, info.info.x11.window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&state), 1);
    // Of a fixed size as it appears, a window is kept out of the state by
    // some managers (fvwm): SDL lifts the bounds only as it asks on a window
    // already shown.
    XSizeHints* hints = XAllocSizeHints();
    long supplied = 0;
    if (hints != nullptr) {
        XGetWMNormalHints(display, info.info.x11.window, hints, &supplied);
        hints->flags &= ~(PMinSize | PMaxSize);
        XSetWMNormalHints(display, info.info.x11.window, hints);
        XFree(hints);
    }
    XMoveResizeWindow(display, info.info.x11.window, x, y, static_cast<unsigned int>(width), static_cast<unsigned int>(height));
    XFlush(display);
}

void SdlWindowManager::DropFullscreenState(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!X11Info(window, info)) {
        return;
    }
    ::Display* display = info.info.x11.display;
    const Atom netWmState = XInternAtom(display, "_NET_WM_STATE", False);
    std::vector<unsigned long> state = Items(display, info.info.x11.window, netWmState, XA_ATOM, 4096);
    const auto fullscreen = static_cast<unsigned long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    const auto kept = std::remove(state.begin(), state.end(), fullscreen);
    if (kept == state.end()) {
        return;
    }
    state.erase(kept, state.end());
    XChangeProperty(display, info.info.x11.window, netWmState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(state.data()), static_cast<int>(state.size()));
    XFlush(display);
}

void SdlWindowManager::TakeFocus(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!X11Info(window, info)) {
        return;
    }
    XSetInputFocus(info.info.x11.display, info.info.x11.window, RevertToPointerRoot, CurrentTime);
    XFlush(info.info.x11.display);
}

void SdlWindowManager::Unmaximise(SDL_Window* window) {
    ChangeNetWmState(window, 0, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
}

} // namespace Platform::Gfx
