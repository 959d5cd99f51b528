/*
 * Forges SDL input events and pushes them into SDL's own queue. Each public call turns its window
 * handle into an SDL window id, gives up when that is 0, fills in one event and pushes it. The
 * held buttons and modifiers are shared by all windows and change only after a successful push, so
 * callers must send presses and releases in the order a player would: later motion and key events
 * report what is held by then. Key finds its SDL key by running the event translator's own mapping
 * backwards.
 */
#include "platform/gfx/sdl/SdlInputFeeder.h"

#include <SDL.h>

#include <cstring>

#include "platform/gfx/Backend.h"
#include "platform/gfx/sdl/SdlEventTranslator.h"
#include "platform/gfx/sdl/SdlWindowSystem.h"

namespace Platform::Gfx {

namespace {

// The buttons and modifiers held through the feeder, for the events that report them.
uint32_t gSdlInputFeederButtons = 0;
// KMOD bits, and only those SdlInputFeederModOf knows: left Shift, left Ctrl and left Alt.
uint16_t gSdlInputFeederMod = 0;

// 0 serves as the failure value because SDL never gives it to a window; the cast yields null when
// another kind of window system is installed.
uint32_t SdlInputFeederWindowId(WindowHandle window) {
    auto* windows = dynamic_cast<SdlWindowSystem*>(&Backend::Current().GetWindowSystem());
    if (windows == nullptr || !windows->IsVideoAvailable()) {
        return 0;
    }
    SDL_Window* sdlWindow = windows->GetSdlWindow(window);
    return sdlWindow == nullptr ? 0 : SDL_GetWindowID(sdlWindow);
}

// SDL_PushEvent answers 1 when queued, 0 when an event filter dropped the event and a negative
// number on error, so a filtered event counts as failed too. SDL copies the event, so a caller's
// local one will do.
bool SdlInputFeederPush(SDL_Event& event) {
    return SDL_PushEvent(&event) == 1;
}

// A window event (focus, the pointer crossing the edge) of the window.
bool SdlInputFeederWindowEvent(WindowHandle window, uint8_t windowEvent) {
    const uint32_t id = SdlInputFeederWindowId(window);
    if (id == 0) {
        return false;
    }
    SDL_Event event{};
    event.window.type = SDL_WINDOWEVENT;
    event.window.timestamp = SDL_GetTicks();
    event.window.windowID = id;
    event.window.event = windowEvent;
    return SdlInputFeederPush(event);
}

// The SDL key the translation turns into the virtual-key code, 0 for none.
SDL_Keycode SdlInputFeederKeycodeOf(uint16_t virtualKey) {
    // Modifiers stand here in their left form only, which SdlInputFeederModOf relies on. The
    // keypad's 0 is listed because SDL numbers it after the 9, outside the range searched below.
    static const SDL_Keycode kNamed[] = {
        SDLK_BACKSPACE, SDLK_TAB, SDLK_CLEAR, SDLK_RETURN, SDLK_LSHIFT, SDLK_LCTRL, SDLK_LALT, SDLK_PAUSE,
        SDLK_CAPSLOCK, SDLK_ESCAPE, SDLK_SPACE, SDLK_PAGEUP, SDLK_PAGEDOWN, SDLK_END, SDLK_HOME, SDLK_LEFT,
        SDLK_UP, SDLK_RIGHT, SDLK_DOWN, SDLK_SELECT, SDLK_EXECUTE, SDLK_PRINTSCREEN, SDLK_INSERT, SDLK_DELETE,
        SDLK_HELP, SDLK_LGUI, SDLK_RGUI, SDLK_APPLICATION, SDLK_SLEEP, SDLK_KP_0, SDLK_KP_MULTIPLY, SDLK_KP_PLUS,
        SDLK_KP_MINUS, SDLK_KP_PERIOD, SDLK_KP_DIVIDE, SDLK_NUMLOCKCLEAR, SDLK_SCROLLLOCK,
    };
    for (SDL_Keycode key = SDLK_a; key <= SDLK_z; key++) {
        if (SdlEventTranslator::VirtualKeyOf(key) == virtualKey) return key;
    }
    for (SDL_Keycode key = SDLK_0; key <= SDLK_9; key++) {
        if (SdlEventTranslator::VirtualKeyOf(key) == virtualKey) return key;
    }
    // SDL's key codes for F13 to F24 do not follow on from F12, hence two ranges for the function
    // keys.
    const SDL_Keycode ranges[][2] = {{SDLK_F1, SDLK_F12}, {SDLK_F13, SDLK_F24}, {SDLK_KP_1, SDLK_KP_9}};
    for (const auto& range : ranges) {
        for (SDL_Keycode key = range[0]; key <= range[1]; key++) {
            if (SdlEventTranslator::VirtualKeyOf(key) == virtualKey) return key;
        }
    }
    for (SDL_Keycode key : kNamed) {
        if (SdlEventTranslator::VirtualKeyOf(key) == virtualKey) return key;
    }
    return 0;
}

uint16_t SdlInputFeederModOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_LSHIFT: return KMOD_LSHIFT;
    case SDLK_LCTRL: return KMOD_LCTRL;
    case SDLK_LALT: return KMOD_LALT;
    default: return 0;
    }
}

} // namespace

bool SdlInputFeeder::MoveMouse(WindowHandle window, int32_t x, int32_t y) {
    const uint32_t id = SdlInputFeederWindowId(window);
    if (id == 0) {
        return false;
    }
    SDL_Event event{};
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.timestamp = SDL_GetTicks();
    event.motion.windowID = id;
    // A mask of SDL_BUTTON bits: with left (1) and right (4) held it is 5, which makes the motion
    // a drag.
    event.motion.state = gSdlInputFeederButtons;
    event.motion.x = x;
    event.motion.y = y;
    return SdlInputFeederPush(event);
}

bool SdlInputFeeder::Button(WindowHandle window, int button, bool down, int32_t x, int32_t y) {
    // SDL numbers middle 2 and right 3, so the caller's index cannot be passed on: 1 becomes
    // SDL_BUTTON_RIGHT.
    static const uint8_t kSdlButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    const uint32_t id = SdlInputFeederWindowId(window);
    if (id == 0 || button < 0 || button > 2) {
        return false;
    }
    const uint8_t sdlButton = kSdlButtons[button];
    SDL_Event event{};
    event.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.timestamp = SDL_GetTicks();
    event.button.windowID = id;
    event.button.button = sdlButton;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Stays 1 however quickly presses follow each other, so the event itself never reports a
    // double click.
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    if (!SdlInputFeederPush(event)) {
        return false;
    }
    // Updated only once the event is queued, so a failed push leaves no button held. With left
    // held (1), pressing right gives 5; releasing left then leaves 4.
    gSdlInputFeederButtons = down ? (gSdlInputFeederButtons | SDL_BUTTON(sdlButton))
                                  : (gSdlInputFeederButtons & ~SDL_BUTTON(sdlButton));
    return true;
}

bool SdlInputFeeder::Key(WindowHandle window, uint16_t virtualKey, bool down) {
    const uint32_t id = SdlInputFeederWindowId(window);
    const SDL_Keycode key = SdlInputFeederKeycodeOf(virtualKey);
    if (id == 0 || key == 0) {
        return false;
    }
    const uint16_t own = SdlInputFeederModOf(key);
    // The event carries the modifiers as they are after this key: pressing Alt already includes
    // KMOD_LALT, releasing it no longer does, and a Return sent between the two carries it.
    const uint16_t mod = down ? (gSdlInputFeederMod | own) : (gSdlInputFeederMod & ~own);
    SDL_Event event{};
    event.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.timestamp = SDL_GetTicks();
    event.key.windowID = id;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = mod;
    if (!SdlInputFeederPush(event)) {
        return false;
    }
    gSdlInputFeederMod = mod;
    return true;
}

// Only the event is queued; the desktop's real focus stays where it is.
bool SdlInputFeeder::Focus(WindowHandle window, bool gained) {
    return SdlInputFeederWindowEvent(window, gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
}

bool SdlInputFeeder::CrossWindowEdge(WindowHandle window, bool enter) {
    return SdlInputFeederWindowEvent(window, enter ? SDL_WINDOWEVENT_ENTER : SDL_WINDOWEVENT_LEAVE);
}

bool SdlInputFeeder::Text(WindowHandle window, const std::string& utf8) {
    const uint32_t id = SdlInputFeederWindowId(window);
    SDL_Event event{};
    // The strict bound keeps one byte of SDL's 32-byte array for the terminator: 31 bytes pass, 32
    // are refused whole rather than cut inside a character.
    if (id == 0 || utf8.empty() || utf8.size() >= sizeof(event.text.text)) {
        return false;
    }
    event.text.type = SDL_TEXTINPUT;
    event.text.timestamp = SDL_GetTicks();
    event.text.windowID = id;
    std::memcpy(event.text.text, utf8.data(), utf8.size());
    return SdlInputFeederPush(event);
}

} // namespace Platform::Gfx
