#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/gfx/TapSpreader.h"
#include "platform/gfx/WindowManagerDialogue.h"
#include "platform/gfx/WindowSystemBase.h"
#include "platform/gfx/sdl/SdlEventTranslator.h"
#include "platform/gfx/sdl/SdlServerSize.h"

namespace Platform::Gfx {

// The window system over SDL2: each window is an SDL window with an OpenGL
// 3.3 core surface, and the queue is filled from SDL's events. Without a
// working video driver no window can be made and GetInitError says why.
class SdlWindowSystem : public WindowSystemBase {
public:
    // With facts, they replace what the display reports.
    explicit SdlWindowSystem(const DisplayFacts* facts = nullptr);
    ~SdlWindowSystem() override;

    bool IsVideoAvailable() const { return _videoReady; }
    const std::string& GetInitError() const { return _initError; }
    SDL_Window* GetSdlWindow(WindowHandle window) const;

    // What the display reports, with 1024 x 768 added on a large desktop.
    static DisplayFacts ReadDisplayFacts();
    // SDL's drivers that show nothing: taken only when asked for by name.
    static bool IsUnseenDriver(const char* driver);
    // The size the window shows now: on X the server's last word, which may
    // lag behind a size asked for; elsewhere SDL's drawable size.
    bool GetDrawableSize(WindowHandle window, uint32_t& width, uint32_t& height) override;
    // The same for the SDL window of one of this system's windows.
    static void GetShownSize(SDL_Window* window, int& width, int& height);
    // Notes the sizes the X server told since the frame's pump, for this
    // system's windows, leaving every other event queued in order for the
    // next pump; false (nothing done) for a window not on X.
    static bool NoteShownSizesSincePump(SDL_Window* window);
    // A window made visible is first shown with its first frame: a game
    // that reads its options after it made its window, and finds full
    // screen there, shows no framed black window first. Called as a frame is
    // presented; nothing for a window already shown.
    static void ShowWithFirstFrame(SDL_Window* window);

protected:
    void PumpEvents() override;
    void OnQueueDrained() override { _pumpOver = true; }
    bool OnWindowCreated(Window& window) override;
    void OnWindowDestroyed(Window& window) override;
    void OnWindowChanged(Window& window) override;
    void OnCaptureChanged(bool captured) override;
    void OnCursorChanged(CursorHandle cursor) override;

private:
    Window* FindBySdlId(uint32_t id) const;
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void NoteShownSize(const SdlServerSize::Configure& configure);
    Rect ClientToOuter(const Window& window, int32_t x, int32_t y, int32_t width, int32_t height) const;
    // The other way: where the client area of a window of this outer rectangle starts.
    void ClientOrigin(const Window& window, const Rect& outer, int& x, int& y) const;
    // The window now starts its client area there, and its windowed place
    // follows.
    void FollowMove(Window& window, int x, int y);
    // A window without caption whose rectangle is a whole monitor is full
    // screen, as Win32 takes it too.
    bool CoversMonitor(const Window& window) const;
    void Cover(Window& window, SDL_Window* sdl);
    // Moves and sizes the SDL window to the record's rectangle where it differs.
    void Place(Window& window, SDL_Window* sdl);
    // Asks the server to move the window's client area to x, y.
    void MoveAsked(Window& window, SDL_Window* sdl, int x, int y);
    // A window a manager gave another size than asked is asked for it again, once.
    void AskWindowedSizeAgain(Window& window);
    // The window's exchange with the X window manager: made on first use.
    WindowManagerDialogue& DialogueOf(const Window& window);
    // Gives the window's dialogue what an X server event says.
    void HearServer(const SDL_Event& event);
    void HearManager(const Window& window, SDL_Window* sdl, uint64_t nowMs);
    // Carries out what the window's dialogue asks, until it asks nothing more.
    void CarryOut(Window& window, SDL_Window* sdl);
    // Time passing: a place due a look, a manager that never answers.
    void FollowUp(Window& window, uint64_t nowMs);
    // A click into a window without the focus gives it the focus where no
    // manager runs to give it: one killed leaves it on the root.
    void TakeFocusOnClick(uint32_t sdlId);
    // Maps a window held back for its first frame, in the state asked of it.
    void ShowHeld(Window& window, SDL_Window* sdl);

    bool _videoReady = false;
    bool _glLoaded = false;
    std::string _initError;
    SdlEventTranslator _translator;
    TapSpreader _taps;
    bool _pumpOver = true;  // the next PumpEvents begins a new pump
    bool _terminationTaken = false;
    SDL_Cursor* _arrow = nullptr;
    SDL_Cursor* _hand = nullptr;
    std::map<const Window*, WindowManagerDialogue> _dialogues;
    // Visible windows not yet mapped, since when: their first frame maps them.
    std::map<const Window*, uint64_t> _held;
};

} // namespace Platform::Gfx
