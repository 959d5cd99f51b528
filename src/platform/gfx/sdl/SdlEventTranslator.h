#pragma once

#include <SDL.h>

#include <bitset>
#include <functional>
#include <vector>

#include "platform/gfx/WindowTypes.h"

namespace Platform::Gfx {

// Turns SDL input events into the window messages the engine's window
// procedure expects, with the Win32 habits it relies on (see WindowSystem).
// Window state events (size, minimise, restore, paint) are the window
// system's; Translate answers false for them and for events of unknown windows.
class SdlEventTranslator {
public:
    struct Target {
        WindowHandle window = nullptr;
        bool doubleClicks = false;  // the class asks for double-click messages
        int32_t clientWidth = 0;
        int32_t clientHeight = 0;
    };
    // Finds the window of an SDL window id.
    using Resolver = std::function<bool(uint32_t sdlWindowId, Target& target)>;

    explicit SdlEventTranslator(Resolver resolver) : _resolver(std::move(resolver)) {}

    bool Translate(const SDL_Event& event, std::vector<Message>& out);

    // The Windows virtual-key code of an SDL key, 0 for keys without one.
    static uint16_t VirtualKeyOf(SDL_Keycode key);
    // The Windows-1252 byte of a Unicode character, '?' when it has none.
    static uint8_t ToWindows1252(uint32_t codePoint);

private:
    bool TranslateKey(const SDL_KeyboardEvent& key, const Target& target, std::vector<Message>& out);
    void TranslateText(const SDL_TextInputEvent& text, const Target& target, std::vector<Message>& out);
    void TranslateMotion(int32_t x, int32_t y, const Target& target, std::vector<Message>& out);
    uintptr_t MouseKeys() const;
    uint32_t KeyStateOf(uint16_t mod) const;

    Resolver _resolver;
    // The virtual keys last pressed as system keys (with Alt): their release
    // is a system key-up too, also after Alt went up first, so the Return of
    // Alt+Enter, which switches the window, never reaches the game.
    std::bitset<256> _systemDown;
    uint16_t _mod = 0;
    uint32_t _buttons = 0;  // SDL button mask
};

} // namespace Platform::Gfx
