/*
 * Turns SDL events into Win32-style window messages. Translate finds the target window through
 * _resolver, then appends zero or more messages to the caller's vector. Button and modifier state
 * is remembered between events, because mouse and text messages carry it too, so events must be
 * passed in the order they happened. Characters come from two sources: key-downs give the control
 * characters, and SDL's text events give the printable ones.
 */
#include "platform/gfx/sdl/SdlEventTranslator.h"

#include "platform/Utf.h"

namespace Platform::Gfx {

namespace {

// Flag bits of a key message's lParam, above the repeat count in the low word and the scan code in
// bits 16 to 23.
constexpr uint32_t kExtendedKey = 1u << 24;
constexpr uint32_t kAltContext = 1u << 29;
constexpr uint32_t kPreviousDown = 1u << 30;
constexpr uint32_t kTransitionUp = 1u << 31;

// Tells apart keys that share a virtual key code: the keypad's Enter and the main one both give
// 0x0D, and only the extended bit differs.
bool IsExtended(SDL_Keycode key) {
    switch (key) {
    case SDLK_RCTRL: case SDLK_RALT: case SDLK_INSERT: case SDLK_DELETE: case SDLK_HOME: case SDLK_END:
    case SDLK_PAGEUP: case SDLK_PAGEDOWN: case SDLK_LEFT: case SDLK_RIGHT: case SDLK_UP: case SDLK_DOWN:
    case SDLK_KP_ENTER: case SDLK_KP_DIVIDE: case SDLK_NUMLOCKCLEAR: case SDLK_PRINTSCREEN:
        return true;
    default:
        return false;
    }
}

// Decodes one UTF-8 sequence; false at a malformed one (the byte is skipped).
bool NextCodePoint(const unsigned char*& p, uint32_t& cp) {
    unsigned char c = *p++;
    int extra = 0;
    if (c < 0x80) {
        cp = c;
        return true;
    } else if ((c & 0xE0) == 0xC0) {
        cp = c & 0x1F;
        extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
        cp = c & 0x0F;
        extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
        cp = c & 0x07;
        extra = 3;
    } else {
        return false;
    }
    for (int i = 0; i < extra; ++i) {
        // The offending byte is not consumed, so decoding resumes at it. A string cut short stops
        // here too, as its terminating zero is no continuation byte.
        if ((*p & 0xC0) != 0x80) {
            return false;
        }
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        cp = (cp << 6) | (*p++ & 0x3F);
    }
    return true;
}

} // namespace

// Returns 0 for a key without a code here, and TranslateKey then sends no message. Left and right
// modifiers share one code.
uint16_t SdlEventTranslator::VirtualKeyOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<uint16_t>(0x41 + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<uint16_t>(0x30 + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<uint16_t>(0x70 + (key - SDLK_F1));
    // A range of its own, since SDL's codes for F13 onwards do not follow F12 directly, though the
    // virtual keys do: 0x70 + 12 is 0x7C.
    if (key >= SDLK_F13 && key <= SDLK_F24) return static_cast<uint16_t>(0x7C + (key - SDLK_F13));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<uint16_t>(0x61 + (key - SDLK_KP_1));
    switch (key) {
    case SDLK_BACKSPACE: return 0x08;
    case SDLK_TAB: return 0x09;
    case SDLK_CLEAR: return 0x0C;
    case SDLK_RETURN: case SDLK_KP_ENTER: return 0x0D;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return 0x10;
    case SDLK_LCTRL: case SDLK_RCTRL: return 0x11;
    case SDLK_LALT: case SDLK_RALT: return 0x12;
    case SDLK_PAUSE: return 0x13;
    case SDLK_CAPSLOCK: return 0x14;
    case SDLK_ESCAPE: return 0x1B;
    case SDLK_SPACE: return 0x20;
    case SDLK_PAGEUP: return 0x21;
    case SDLK_PAGEDOWN: return 0x22;
    case SDLK_END: return 0x23;
    case SDLK_HOME: return 0x24;
    case SDLK_LEFT: return 0x25;
    case SDLK_UP: return 0x26;
    case SDLK_RIGHT: return 0x27;
    case SDLK_DOWN: return 0x28;
    case SDLK_SELECT: return 0x29;
    case SDLK_EXECUTE: return 0x2B;
    case SDLK_PRINTSCREEN: return 0x2C;
    case SDLK_INSERT: return 0x2D;
    case SDLK_DELETE: return 0x2E;
    case SDLK_HELP: return 0x2F;
    case SDLK_LGUI: return 0x5B;
    case SDLK_RGUI: return 0x5C;
    case SDLK_APPLICATION: return 0x5D;
    case SDLK_SLEEP: return 0x5F;
    // SDL numbers keypad 0 after keypad 9, so it cannot join the range above.
    case SDLK_KP_0: return 0x60;
    case SDLK_KP_MULTIPLY: return 0x6A;
    case SDLK_KP_PLUS: return 0x6B;
    case SDLK_KP_MINUS: return 0x6D;
    case SDLK_KP_PERIOD: return 0x6E;
    case SDLK_KP_DIVIDE: return 0x6F;
    case SDLK_NUMLOCKCLEAR: return 0x90;
    case SDLK_SCROLLLOCK: return 0x91;
    case SDLK_SEMICOLON: return 0xBA;
    case SDLK_EQUALS: case SDLK_PLUS: return 0xBB;
    case SDLK_COMMA: return 0xBC;
    case SDLK_MINUS: return 0xBD;
    case SDLK_PERIOD: return 0xBE;
    case SDLK_SLASH: return 0xBF;
    case SDLK_BACKQUOTE: return 0xC0;
    case SDLK_LEFTBRACKET: return 0xDB;
    case SDLK_BACKSLASH: return 0xDC;
    case SDLK_RIGHTBRACKET: return 0xDD;
    case SDLK_QUOTE: return 0xDE;
    default: return 0;
    }
}

uint8_t SdlEventTranslator::ToWindows1252(uint32_t cp) {
    return Platform::Utf::Utf16ToWindows1252(cp);
}

uint32_t SdlEventTranslator::KeyStateOf(uint16_t mod) const {
    uint32_t s = 0;
    if (mod & KMOD_SHIFT) s |= KeyState::Shift;
    if (mod & KMOD_CTRL) s |= KeyState::Control;
    if (mod & KMOD_ALT) s |= KeyState::Alt;
    return s;
}

uintptr_t SdlEventTranslator::MouseKeys() const {
    uintptr_t k = 0;
    if (_buttons & SDL_BUTTON_LMASK) k |= MouseKeys::LButton;
    if (_buttons & SDL_BUTTON_RMASK) k |= MouseKeys::RButton;
    if (_buttons & SDL_BUTTON_MMASK) k |= MouseKeys::MButton;
    if (_mod & KMOD_SHIFT) k |= MouseKeys::Shift;
    if (_mod & KMOD_CTRL) k |= MouseKeys::Control;
    return k;
}

// False means the window is unknown or the event is not handled here. True means it was consumed,
// even if no message came of it, as with a fourth mouse button or a wheel event of zero steps.
bool SdlEventTranslator::Translate(const SDL_Event& event, std::vector<Message>& out) {
    Target target;
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (!_resolver(event.key.windowID, target)) return false;
        return TranslateKey(event.key, target, out);
    case SDL_TEXTINPUT:
        if (!_resolver(event.text.windowID, target)) return false;
        TranslateText(event.text, target, out);
        return true;
    case SDL_MOUSEMOTION:
        if (!_resolver(event.motion.windowID, target)) return false;
        // Motion carries the full button mask, so it replaces the remembered one and corrects any
        // press or release that was not seen.
        _buttons = event.motion.state;
        TranslateMotion(event.motion.x, event.motion.y, target, out);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (!_resolver(event.button.windowID, target)) return false;
        const SDL_MouseButtonEvent& b = event.button;
        int index = b.button == SDL_BUTTON_LEFT ? 0 : b.button == SDL_BUTTON_RIGHT ? 1 : b.button == SDL_BUTTON_MIDDLE ? 2 : -1;
        if (index < 0) return true;
        uint32_t mask = SDL_BUTTON(b.button);
        bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // Updated before MouseKeys() is called, so a press lists its own button as held and a
        // release does not.
        _buttons = down ? (_buttons | mask) : (_buttons & ~mask);
        // The middle button, index 2, starts at LButtonDown + 6. For a window that wants double
        // clicks, presses with click counts 1, 2, 3, 4 become down, double, down, double.
        uint32_t base = Msg::LButtonDown + 3 * static_cast<uint32_t>(index);  // down, up, double click
        // With a double-click class the second press of a pair is a double click.
        uint32_t message = !down ? base + 1 : (target.doubleClicks && b.clicks >= 2 && b.clicks % 2 == 0) ? base + 2 : base;
        out.push_back({target.window, message, MouseKeys(), MakeLParam(b.x, b.y), KeyStateOf(_mod)});
        return true;
    }
    case SDL_MOUSEWHEEL: {
        if (!_resolver(event.wheel.windowID, target)) return false;
        int32_t steps = event.wheel.y;
        // A flipped wheel reports its steps negated; this undoes it, so that the same sign means
        // the same direction.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
        if (steps == 0) return true;
        int32_t delta = steps * kWheelDelta;
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        // The delta is cut to 16 bits before the shift, so a negative one does not spread sign
        // bits above its field: -120 becomes 0xFF88 in bits 16 to 31.
        uintptr_t wParam = (static_cast<uintptr_t>(static_cast<uint16_t>(delta)) << 16) | MouseKeys();
        out.push_back({target.window, Msg::MouseWheel, wParam, MakeLParam(x, y), KeyStateOf(_mod)});
        return true;
    }
    case SDL_WINDOWEVENT:
        if (!_resolver(event.window.windowID, target)) return false;
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.push_back({target.window, Msg::SetFocus, 0, 0, 0});
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Releases that happen while another window has the focus do not arrive here; a Shift
            // held on leaving would otherwise mark later mouse messages.
            _mod = 0;
            out.push_back({target.window, Msg::KillFocus, 0, 0, 0});
            return true;
        case SDL_WINDOWEVENT_LEAVE:
            out.push_back({target.window, Msg::SetCursor, reinterpret_cast<uintptr_t>(target.window),
                           MakeLParam(HitTest::Nowhere, Msg::MouseMove), 0});
            return true;
        case SDL_WINDOWEVENT_ENTER:
            // Windows asks for the cursor as soon as the pointer is over the client area.
            out.push_back({target.window, Msg::SetCursor, reinterpret_cast<uintptr_t>(target.window),
                           MakeLParam(HitTest::Client, Msg::MouseMove), 0});
            return true;
        case SDL_WINDOWEVENT_CLOSE:
            out.push_back({target.window, Msg::Close, 0, 0, 0});
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

bool SdlEventTranslator::TranslateKey(const SDL_KeyboardEvent& key, const Target& target, std::vector<Message>& out) {
    SDL_Keycode code = key.keysym.sym;
    bool down = key.type == SDL_KEYDOWN;
    bool isAlt = code == SDLK_LALT || code == SDLK_RALT;
    // The modifiers as they are after this key: SDL may report them either way.
    uint16_t mod = key.keysym.mod;
    // The bit this key itself stands for, 0 for a key that is no Shift, Ctrl or Alt; the next step
    // forces it on for a press and off for a release.
    uint16_t own = code == SDLK_LSHIFT ? KMOD_LSHIFT : code == SDLK_RSHIFT ? KMOD_RSHIFT : code == SDLK_LCTRL ? KMOD_LCTRL
                 : code == SDLK_RCTRL ? KMOD_RCTRL : code == SDLK_LALT ? KMOD_LALT : code == SDLK_RALT ? KMOD_RALT : 0;
    mod = down ? (mod | own) : (mod & ~own);
    // A release is judged by the modifiers as SDL reported them, not by the adjusted ones.
    bool altHeld = (down ? mod : key.keysym.mod) & KMOD_ALT;
    _mod = mod;
    uint16_t vk = VirtualKeyOf(code);
    if (vk == 0) {
        return true;
    }
    // Keys pressed with Alt, Alt itself and F10 go out as system key messages.
    bool system = altHeld || isAlt || vk == VirtualKey::F10;
    if (down) {
        _systemDown[vk] = system;
    } else {
        // A key that went down as a system key also comes up as one. With Alt down, Enter down,
        // Alt up, Enter up, the last is still SysKeyUp though Alt is no longer held.
        system = system || _systemDown[vk];
        _systemDown[vk] = false;
    }
    uint32_t message = down ? (system ? Msg::SysKeyDown : Msg::KeyDown) : (system ? Msg::SysKeyUp : Msg::KeyUp);
    // Repeat count 1 plus the low eight bits of SDL's own scan code: the A key, SDL scan code 4,
    // gives 0x00040001.
    uint32_t lParam = 1 | ((key.keysym.scancode & 0xFF) << 16);
    if (IsExtended(code)) lParam |= kExtendedKey;
    if (altHeld) lParam |= kAltContext;
    if (!down) lParam |= kPreviousDown | kTransitionUp;
    if (down && key.repeat) lParam |= kPreviousDown;
    uint32_t keyState = KeyStateOf(down ? mod : key.keysym.mod);
    out.push_back({target.window, message, vk, static_cast<intptr_t>(lParam), keyState});
    // Only a plain key-down goes on to make a character.
    if (!down || system) {
        return true;
    }
    // The control characters Win32 makes from key-downs; SDL sends no text for them.
    int character = -1;
    bool control = (mod & KMOD_CTRL) != 0;
    switch (vk) {
    case VirtualKey::Back: character = control ? 0x7F : 0x08; break;
    case VirtualKey::Tab: character = control ? -1 : 0x09; break;
    case VirtualKey::Return: character = control ? 0x0A : 0x0D; break;
    case VirtualKey::Escape: character = 0x1B; break;
    default:
        // Ctrl with a letter gives codes 1 to 26: Ctrl+C is 0x43 - 0x40 = 3.
        if (control && vk >= 0x41 && vk <= 0x5A) character = vk - 0x40;
        break;
    }
    if (character >= 0) {
        out.push_back({target.window, Msg::Char, static_cast<uintptr_t>(character), static_cast<intptr_t>(lParam), keyState});
    }
    return true;
}

// Sends one Char message per code point. Only the left Alt suppresses text, so characters typed
// with the right Alt, as many layouts need, still come through.
void SdlEventTranslator::TranslateText(const SDL_TextInputEvent& text, const Target& target, std::vector<Message>& out) {
    // With the left Alt held Win32 makes system characters, which the game ignores.
    if (_mod & KMOD_LALT) {
        return;
    }
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.text);
    const unsigned char* end = p + SDL_strlen(text.text);
    while (p < end && *p) {
        uint32_t cp = 0;
        // Control characters are skipped because TranslateKey already made them from the key-down.
        // A failed decode has still consumed at least one byte, so the loop moves on.
        if (!NextCodePoint(p, cp) || cp < 0x20 || cp == 0x7F) {
            continue;
        }
        out.push_back({target.window, Msg::Char, ToWindows1252(cp), 1, KeyStateOf(_mod)});
    }
}

// SetCursor goes out before MouseMove, so the cursor is chosen before the move is handled. In a
// client area 800 wide, x 799 is inside and 800 is not; MouseMove is sent either way.
void SdlEventTranslator::TranslateMotion(int32_t x, int32_t y, const Target& target, std::vector<Message>& out) {
    bool inside = x >= 0 && y >= 0 && x < target.clientWidth && y < target.clientHeight;
    out.push_back({target.window, Msg::SetCursor, reinterpret_cast<uintptr_t>(target.window),
                   MakeLParam(inside ? HitTest::Client : HitTest::Nowhere, Msg::MouseMove), 0});
    out.push_back({target.window, Msg::MouseMove, MouseKeys(), MakeLParam(x, y), KeyStateOf(_mod)});
}

} // namespace Platform::Gfx
