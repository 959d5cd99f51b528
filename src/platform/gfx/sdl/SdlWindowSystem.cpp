#include "platform/gfx/sdl/SdlWindowSystem.h"

#include "platform/Program.h"
#include "platform/gfx/sdl/GlDevice.h"
#include "platform/gfx/sdl/SdlServerSize.h"
#include "platform/gfx/sdl/SdlWindowManager.h"
#include "platform/gfx/sdl/XErrorLog.h"

#include <algorithm>
#include <vector>

namespace Platform::Gfx {

namespace {

// A window nobody draws in is shown all the same after this long.
constexpr uint64_t kHeldForFirstFrameMs = 5000;

// The SDL window's data that leads back to its window record.
const char* const kSdlWindowRecord = "corvane.window";
// And to the window system it belongs to.
const char* const kSdlWindowSystem = "corvane.windows";

Format FormatOfSdl(uint32_t format) {
    if (SDL_BITSPERPIXEL(format) == 16 && SDL_PIXELTYPE(format) == SDL_PIXELTYPE_PACKED16) {
        return Format::R5G6B5;
    }
    return Format::X8R8G8B8;
}

// "the display ':9' named by DISPLAY": what the environment names, for the
// message when no display opens.
std::string NamedDisplays() {
    std::string named;
    int count = 0;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const char* value = SDL_getenv(variable)) {
            named += std::string(count++ == 0 ? "" : " and ") + "'" + value + "' named by " + variable;
        }
    }
    if (count == 0) {
        return "a display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    }
    return (count == 1 ? "the display " : "the displays ") + named;
}

} // namespace

SdlWindowSystem::SdlWindowSystem(const DisplayFacts* facts)
    : WindowSystemBase(DisplayFacts()),
      _translator([this](uint32_t id, SdlEventTranslator::Target& target) {
          Window* w = FindBySdlId(id);
          if (!w) {
              return false;
          }
          target.window = HandleOf(w);
          target.doubleClicks = (ClassStyleOf(*w) & ClassStyle::DoubleClicks) != 0;
          Rect client = ClientRectOf(*w);
          target.clientWidth = client.right;
          target.clientHeight = client.bottom;
          return true;
      }) {
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool driverRequested = requested != nullptr && *requested != 0;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        _initError = driverRequested ? std::string("SDL video could not start (SDL_VIDEODRIVER=") + requested + "): " + SDL_GetError()
                                     : "cannot open " + NamedDisplays() + ": " + SDL_GetError();
        if (facts) {
            SetDisplayFacts(*facts);
        }
        return;
    }
    // Unasked, SDL falls back to a driver that shows nothing when the named
    // display does not answer (a stale DISPLAY of an ssh session): the game
    // would run on unseen, with nobody able to play or close it.
    if (!driverRequested && IsUnseenDriver(SDL_GetCurrentVideoDriver())) {
        _initError = "cannot open " + NamedDisplays();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (facts) {
            SetDisplayFacts(*facts);
        }
        return;
    }
    _videoReady = true;
    SdlServerSize::Listen();
    if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
        XErrorLog::Install();
    }
    // Held for the window system's life: otherwise closing the last window
    // unloads the driver, and reopening one (a mode switch, the next test)
    // loads it again.
    _glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    SetDisplayFacts(facts ? *facts : ReadDisplayFacts());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_EventState(SDL_DROPFILE, SDL_DISABLE);
}

SdlWindowSystem::~SdlWindowSystem() {
    if (_arrow) SDL_FreeCursor(_arrow);
    if (_hand) SDL_FreeCursor(_hand);
    if (_glLoaded) {
        SDL_GL_UnloadLibrary();
    }
    if (_videoReady) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool SdlWindowSystem::GetDrawableSize(WindowHandle window, uint32_t& width, uint32_t& height) {
    Window* w = Find(window);
    if (!w || !w->platform) {
        return WindowSystemBase::GetDrawableSize(window, width, height);
    }
    int shownWidth = 0;
    int shownHeight = 0;
    GetShownSize(static_cast<SDL_Window*>(w->platform), shownWidth, shownHeight);
    width = static_cast<uint32_t>(std::max(shownWidth, 0));
    height = static_cast<uint32_t>(std::max(shownHeight, 0));
    return true;
}

void SdlWindowSystem::GetShownSize(SDL_Window* window, int& width, int& height) {
    const auto* record = static_cast<const Window*>(SDL_GetWindowData(window, kSdlWindowRecord));
    if (record != nullptr && record->shownWidth >= 0 && record->shownHeight >= 0) {
        width = record->shownWidth;
        height = record->shownHeight;
        return;
    }
    SDL_GL_GetDrawableSize(window, &width, &height);
}

bool SdlWindowSystem::NoteShownSizesSincePump(SDL_Window* window) {
    auto* system = static_cast<SdlWindowSystem*>(SDL_GetWindowData(window, kSdlWindowSystem));
    if (system == nullptr || SdlServerSize::XWindowOf(window) == 0) {
        return false;
    }
    SDL_PumpEvents();
    // One at a time: a server event's message lives only until the next peek.
    // What the manager said meanwhile is carried out at the next pump.
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_SYSWMEVENT, SDL_SYSWMEVENT) == 1) {
        system->HearServer(event);
    }
    return true;
}

void SdlWindowSystem::HearServer(const SDL_Event& event) {
    SdlServerSize::Configure configure;
    if (SdlServerSize::ReadConfigure(event, configure)) {
        NoteShownSize(configure);
        return;
    }
    uint64_t xWindow = 0;
    const SdlWindowManager::Answer answer = SdlWindowManager::HearAnswer(event, xWindow);
    if (answer == SdlWindowManager::Answer::Nothing) {
        return;
    }
    const uint64_t nowMs = SDL_GetTicks64();
    for (const auto& w : Windows()) {
        auto* sdl = static_cast<SDL_Window*>(w->platform);
        const uint64_t own = sdl ? SdlServerSize::XWindowOf(sdl) : 0;
        if (own == 0) {
            continue;
        }
        WindowManagerDialogue& dialogue = DialogueOf(*w);
        switch (answer) {
        case SdlWindowManager::Answer::WmState:
            if (xWindow == own) {
                // A manager may take the window over before it names itself.
                HearManager(*w, sdl, nowMs);
                bool managed = false;
                bool iconic = false;
                SdlWindowManager::ReadWmState(sdl, managed, iconic);
                dialogue.OnWmState(managed, iconic, nowMs);
            }
            break;
        case SdlWindowManager::Answer::NetWmState:
            if (xWindow == own) {
                bool fullscreen = false;
                bool hidden = false;
                bool maximised = false;
                SdlWindowManager::ReadNetWmState(sdl, fullscreen, hidden, maximised);
                dialogue.OnNetWmState(fullscreen, hidden, maximised, nowMs);
            }
            break;
        case SdlWindowManager::Answer::Focus:
            dialogue.OnFocus(SdlWindowManager::ReadFocus(sdl), nowMs);
            break;
        case SdlWindowManager::Answer::Manager:
            HearManager(*w, sdl, nowMs);
            break;
        case SdlWindowManager::Answer::Probe:
            if (xWindow == own) {
                dialogue.OnProbeAnswered(nowMs);
            }
            break;
        case SdlWindowManager::Answer::Nothing:
            break;
        }
    }
}

void SdlWindowSystem::HearManager(const Window& window, SDL_Window* sdl, uint64_t nowMs) {
    DialogueOf(window).OnManager(SdlWindowManager::CurrentManager(sdl), SdlWindowManager::OwnsManagerSelection(sdl), nowMs);
}

WindowManagerDialogue& SdlWindowSystem::DialogueOf(const Window& window) {
    auto found = _dialogues.find(&window);
    if (found == _dialogues.end()) {
        // Only on X does a manager answer.
        auto* sdl = static_cast<SDL_Window*>(window.platform);
        found = _dialogues.emplace(&window, WindowManagerDialogue(sdl != nullptr && SdlServerSize::XWindowOf(sdl) != 0)).first;
        found->second.SetMonitors(GetDisplayFacts().monitors);
    }
    return found->second;
}

void SdlWindowSystem::NoteShownSize(const SdlServerSize::Configure& configure) {
    for (const auto& w : Windows()) {
        if (w->platform && SdlServerSize::XWindowOf(static_cast<SDL_Window*>(w->platform)) == configure.xWindow) {
            w->shownWidth = configure.width;
            w->shownHeight = configure.height;
            WindowManagerDialogue& dialogue = DialogueOf(*w);
            dialogue.OnConfigured(SDL_GetTicks64());
            const Rect client = ClientRectOf(*w);
            if (configure.placeOnScreen && configure.width == client.right && configure.height == client.bottom) {
                dialogue.OnPlacedByManager(configure.x, configure.y);
            }
        }
    }
}

bool SdlWindowSystem::IsUnseenDriver(const char* driver) {
    // "evdev" is SDL's dummy video driver with evdev input (SDL 2.26 lists
    // it as "SDL dummy video driver with evdev"): it shows nothing either.
    return driver != nullptr &&
           (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "evdev") == 0);
}

DisplayFacts SdlWindowSystem::ReadDisplayFacts() {
    DisplayFacts facts;
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        facts.desktop = {static_cast<uint32_t>(desktop.w), static_cast<uint32_t>(desktop.h),
                         static_cast<uint32_t>(desktop.refresh_rate), FormatOfSdl(desktop.format)};
    }
    facts.modes.clear();
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(0, i, &m) == 0) {
            facts.modes.push_back({static_cast<uint32_t>(m.w), static_cast<uint32_t>(m.h), static_cast<uint32_t>(m.refresh_rate),
                                   FormatOfSdl(m.format)});
        }
    }
    if (facts.modes.empty()) {
        facts.modes.push_back(facts.desktop);
    }
    facts.monitors.clear();
    int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; i < displays; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayBounds(i, &r) == 0) {
            facts.monitors.push_back({r.x, r.y, r.x + r.w, r.y + r.h});
        }
    }
    if (facts.monitors.empty()) {
        facts.monitors.push_back({0, 0, static_cast<int32_t>(facts.desktop.width), static_cast<int32_t>(facts.desktop.height)});
    }
    // SDL's windows draw their own frames: the window rectangle is the client area.
    facts.frameWidth = 0;
    facts.frameHeight = 0;
    facts.captionHeight = 0;
    facts.AddWindowModeOnLargeDesktop();
    return facts;
}

SDL_Window* SdlWindowSystem::GetSdlWindow(WindowHandle window) const {
    Window* w = Find(window);
    return w ? static_cast<SDL_Window*>(w->platform) : nullptr;
}

SdlWindowSystem::Window* SdlWindowSystem::FindBySdlId(uint32_t id) const {
    for (const auto& w : Windows()) {
        if (w->platform && SDL_GetWindowID(static_cast<SDL_Window*>(w->platform)) == id) {
            return w.get();
        }
    }
    return nullptr;
}

Rect SdlWindowSystem::ClientToOuter(const Window& window, int32_t x, int32_t y, int32_t width, int32_t height) const {
    const DisplayFacts& f = GetDisplayFacts();
    if (window.style & Style::Caption) {
        return {x - f.frameWidth, y - f.captionHeight - f.frameHeight, x + width + f.frameWidth, y + height + f.frameHeight};
    }
    return {x, y, x + width, y + height};
}

void SdlWindowSystem::ClientOrigin(const Window& window, const Rect& outer, int& x, int& y) const {
    const DisplayFacts& f = GetDisplayFacts();
    const bool caption = (window.style & Style::Caption) != 0;
    x = outer.left + (caption ? f.frameWidth : 0);
    y = outer.top + (caption ? f.captionHeight + f.frameHeight : 0);
}

void SdlWindowSystem::FollowMove(Window& window, int x, int y) {
    const Rect client = ClientRectOf(window);
    window.outer = ClientToOuter(window, x, y, client.right, client.bottom);
    DialogueOf(window).MoveWindowed(window.outer.left, window.outer.top);
}

bool SdlWindowSystem::CoversMonitor(const Window& window) const {
    if (window.style & Style::Caption) {
        return false;
    }
    const auto& monitors = GetDisplayFacts().monitors;
    return std::find(monitors.begin(), monitors.end(), window.outer) != monitors.end();
}

bool SdlWindowSystem::OnWindowCreated(Window& window) {
    if (!_videoReady) {
        return false;
    }
    bool caption = (window.style & Style::Caption) != 0;
    Rect client = ClientRectOf(window);
    int x = 0;
    int y = 0;
    ClientOrigin(window, window.outer, x, y);
    // Made hidden: how it covers a monitor is settled before it is first shown.
    uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | (caption ? 0 : SDL_WINDOW_BORDERLESS);
    SDL_Window* sdl = SDL_CreateWindow(window.title.c_str(), x, y, client.right > 0 ? client.right : 1,
                                       client.bottom > 0 ? client.bottom : 1, flags);
    if (!sdl) {
        _initError = std::string("SDL_CreateWindow failed: ") + SDL_GetError();
        return false;
    }
    window.platform = sdl;
    SDL_SetWindowData(sdl, kSdlWindowRecord, &window);
    SDL_SetWindowData(sdl, kSdlWindowSystem, this);
    WindowManagerDialogue& dialogue = DialogueOf(window);
    if (SdlServerSize::XWindowOf(sdl) != 0) {
        // The server made it at this size; its configure events tell the rest.
        window.shownWidth = client.right > 0 ? client.right : 1;
        window.shownHeight = client.bottom > 0 ? client.bottom : 1;
        // A manager that comes, goes or passes the focus on says so on the root.
        SdlWindowManager::WatchRoot(sdl);
        const uint64_t nowMs = SDL_GetTicks64();
        HearManager(window, sdl, nowMs);
        dialogue.OnFocus(SdlWindowManager::ReadFocus(sdl), nowMs);
    }
    dialogue.SetWindowed(window.outer);
    if (CoversMonitor(window)) {
        Cover(window, sdl);
    }
    SDL_SetWindowAlwaysOnTop(sdl, (window.exStyle & Style::ExTopmost) ? SDL_TRUE : SDL_FALSE);
    if (window.style & Style::Visible) {
        // Mapped now, the window would show framed and black until the game
        // draws, and a game that then turns full screen would show it so
        // for seconds.
        _held[&window] = SDL_GetTicks64();
    }
    SDL_StartTextInput();
    return true;
}

void SdlWindowSystem::ShowWithFirstFrame(SDL_Window* window) {
    auto* system = static_cast<SdlWindowSystem*>(SDL_GetWindowData(window, kSdlWindowSystem));
    auto* record = static_cast<Window*>(SDL_GetWindowData(window, kSdlWindowRecord));
    if (system != nullptr && record != nullptr) {
        system->ShowHeld(*record, window);
    }
}

void SdlWindowSystem::ShowHeld(Window& window, SDL_Window* sdl) {
    if (_held.erase(&window) == 0) {
        return;
    }
    if (DialogueOf(window).GetCover() == WindowManagerDialogue::Cover::DesktopFullscreen) {
        // SDL asks for the state only once the window is mapped, and the
        // manager frames it meanwhile: asked on the window itself, it is
        // full screen as it first appears.
        SdlWindowManager::PresetFullscreen(sdl, window.outer.left, window.outer.top, window.outer.Width(), window.outer.Height());
    }
    SDL_ShowWindow(sdl);
}

void SdlWindowSystem::Cover(Window& window, SDL_Window* sdl) {
    // A window manager moves a window it frames by the frame it had, and
    // keeps its panels above it: only the desktop's own full-screen state
    // lands on the whole monitor, and it does whenever the manager answers.
    // Nobody would answer the request without one: the window is placed over
    // the monitor.
    DialogueOf(window).AskCover(SdlWindowManager::TakesFullscreenRequests(sdl), SDL_GetTicks64());
    CarryOut(window, sdl);
}

void SdlWindowSystem::CarryOut(Window& window, SDL_Window* sdl) {
    WindowManagerDialogue& dialogue = DialogueOf(window);
    using Kind = WindowManagerDialogue::Request::Kind;
    for (auto requests = dialogue.TakeRequests(); !requests.empty(); requests = dialogue.TakeRequests()) {
        for (const WindowManagerDialogue::Request& request : requests) {
            switch (request.kind) {
            case Kind::AskFullscreen:
                if (SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
                    dialogue.OnFullscreenUnasked(SDL_GetTicks64());
                }
                break;
            case Kind::AskFullscreenAgain:
                SdlWindowManager::AskFullscreenAgain(sdl);
                break;
            case Kind::AskFullscreenAnew:
                SdlWindowManager::AskFullscreenAnew(sdl);
                break;
            case Kind::LeaveFullscreen: {
                // Asked while full screen, the size is the one SDL gives the window back.
                const Rect client = ClientRectOf(window);
                SDL_SetWindowSize(sdl, std::max(client.right, 1), std::max(client.bottom, 1));
                SDL_SetWindowFullscreen(sdl, 0);
                break;
            }
            case Kind::ForgoFrame:
                SdlWindowManager::ForgoFrame(sdl);
                break;
            case Kind::CoverByHand:
                SDL_SetWindowBordered(sdl, SDL_FALSE);
                Place(window, sdl);
                break;
            case Kind::Probe:
                SdlWindowManager::Probe(sdl);
                break;
            case Kind::Minimise:
                if (!(SDL_GetWindowFlags(sdl) & SDL_WINDOW_MINIMIZED)) {
                    SDL_MinimizeWindow(sdl);
                }
                break;
            case Kind::Unmaximise:
                SdlWindowManager::Unmaximise(sdl);
                break;
            case Kind::MoveTo:
                MoveAsked(window, sdl, request.x, request.y);
                break;
            case Kind::MoveOnto: {
                // Covering, the window's moves are not followed: its windowed
                // place stays where the player left it.
                int x = 0;
                int y = 0;
                ClientOrigin(window, Rect{request.x, request.y, request.x, request.y}, x, y);
                SDL_SetWindowPosition(sdl, x, y);
                break;
            }
            case Kind::Settle:
                FollowMove(window, request.x, request.y);
                break;
            case Kind::DropFullscreenState:
                SdlWindowManager::DropFullscreenState(sdl);
                break;
            }
        }
    }
}

void SdlWindowSystem::Place(Window& window, SDL_Window* sdl) {
    const Rect client = ClientRectOf(window);
    int x = 0;
    int y = 0;
    ClientOrigin(window, window.outer, x, y);
    const int width = std::max(client.right, 1);
    const int height = std::max(client.bottom, 1);
    // SDL on X waits up to 100 ms for a move or a size that does not come
    // when the window is already there. Where the server has it counts as
    // much as where SDL takes it to be: out of a state that no manager left
    // (it died), SDL takes the window back at the size it had before.
    int nowX = 0;
    int nowY = 0;
    SDL_GetWindowPosition(sdl, &nowX, &nowY);
    int serverX = nowX;
    int serverY = nowY;
    SdlWindowManager::ReadPlace(sdl, serverX, serverY);
    const bool move = nowX != x || nowY != y || serverX != x || serverY != y;
    if (move) {
        DialogueOf(window).NotePlaceAsked(x, y, SDL_GetTicks64());
        MoveAsked(window, sdl, x, y);
    }
    int nowWidth = 0;
    int nowHeight = 0;
    SDL_GetWindowSize(sdl, &nowWidth, &nowHeight);
    const bool shownOther = window.shownWidth >= 0 && (window.shownWidth != width || window.shownHeight != height);
    if (nowWidth != width || nowHeight != height || shownOther) {
        SDL_SetWindowSize(sdl, width, height);
    }
}

void SdlWindowSystem::MoveAsked(Window& window, SDL_Window* sdl, int x, int y) {
    SDL_SetWindowPosition(sdl, x, y);
    // SDL waits a moment for the manager's answer, and takes the place the
    // window landed at for its own: it tells no move there.
    int landedX = x;
    int landedY = y;
    SDL_GetWindowPosition(sdl, &landedX, &landedY);
    if ((landedX != x || landedY != y) && DialogueOf(window).OnMoved(landedX, landedY)) {
        FollowMove(window, landedX, landedY);
    }
}

void SdlWindowSystem::OnWindowDestroyed(Window& window) {
    _taps.Forget(HandleOf(&window));
    _dialogues.erase(&window);
    _held.erase(&window);
    if (window.platform) {
        SDL_Window* sdl = static_cast<SDL_Window*>(window.platform);
        SdlWindowManager::ForgetProbe(sdl);
        SDL_SetWindowData(sdl, kSdlWindowRecord, nullptr);
        SDL_SetWindowData(sdl, kSdlWindowSystem, nullptr);
        if (!GlDevice::DeferWindowDestroy(sdl)) {
            SDL_DestroyWindow(sdl);
        }
        window.platform = nullptr;
    }
}

void SdlWindowSystem::OnWindowChanged(Window& window) {
    SDL_Window* sdl = static_cast<SDL_Window*>(window.platform);
    if (!sdl) {
        return;
    }
    WindowManagerDialogue& dialogue = DialogueOf(window);
    const uint64_t nowMs = SDL_GetTicks64();
    if (CoversMonitor(window)) {
        if (dialogue.GetCover() == WindowManagerDialogue::Cover::None) {
            Cover(window, sdl);
        } else if (dialogue.GetCover() == WindowManagerDialogue::Cover::ByHand) {
            Place(window, sdl);
        }
        // Already the desktop's full-screen state: nothing to ask again.
    } else {
        bool putBack = false;
        if (dialogue.GetCover() != WindowManagerDialogue::Cover::None) {
            // The manager puts the window back where it was; asked again now,
            // the place would be offset by the frame it had while full screen.
            // A manager killed leaves its name on the root: only its check
            // window's end tells it is gone.
            HearManager(window, sdl, nowMs);
            int x = 0;
            int y = 0;
            ClientOrigin(window, window.outer, x, y);
            putBack = dialogue.AskUncover(x, y, nowMs) && window.outer == dialogue.GetWindowed();
            CarryOut(window, sdl);
        }
        SDL_SetWindowBordered(sdl, (window.style & Style::Caption) ? SDL_TRUE : SDL_FALSE);
        if (!putBack) {
            Place(window, sdl);
        }
        dialogue.SetWindowed(window.outer);
    }
    SDL_SetWindowAlwaysOnTop(sdl, (window.exStyle & Style::ExTopmost) ? SDL_TRUE : SDL_FALSE);
    if (!(window.style & Style::Visible)) {
        _held.erase(&window);
        SDL_HideWindow(sdl);
        return;
    }
    if (_held.count(&window) == 0) {
        SDL_ShowWindow(sdl);
    }
    if (window.showCommand == ShowCommand::ShowMinimized) {
        // A full-screen game minimises when the focus goes: the dialogue
        // tells a manager's passing focus change from another client's.
        dialogue.OnFocus(SdlWindowManager::ReadFocus(sdl), nowMs);
        dialogue.AskMinimised(nowMs);
        CarryOut(window, sdl);
    } else {
        dialogue.AskShown();
        // Maximised means covering the monitor, which the rectangle already does.
        if (SDL_GetWindowFlags(sdl) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(sdl);
        if (window.showCommand == ShowCommand::ShowMaximized) SDL_RaiseWindow(sdl);
    }
}

void SdlWindowSystem::OnCaptureChanged(bool captured) {
    if (_videoReady) {
        SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE);
    }
}

void SdlWindowSystem::OnCursorChanged(CursorHandle cursor) {
    if (!_videoReady) {
        return;
    }
    uint32_t id = CursorId(cursor);
    // Called again for the cursor SDL has (a window shown since, the pointer
    // entering one), it is redrawn: SDL skips a cursor or a state it has.
    if (id == 0) {
        SDL_ShowCursor(SDL_DISABLE);
        SDL_SetCursor(nullptr);
        return;
    }
    SDL_Cursor*& slot = id == SystemCursor::Hand ? _hand : _arrow;
    if (!slot) {
        slot = SDL_CreateSystemCursor(id == SystemCursor::Hand ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW);
    }
    if (slot) {
        SDL_SetCursor(slot);
    }
    SDL_ShowCursor(SDL_ENABLE);
    SDL_SetCursor(nullptr);
}

void SdlWindowSystem::HandleWindowEvent(const SDL_WindowEvent& event) {
    Window* w = FindBySdlId(event.windowID);
    if (!w) {
        return;
    }
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        if (DialogueOf(*w).GetCover() != WindowManagerDialogue::Cover::None) {
            // Covering the monitor, the window is the monitor's whatever a
            // manager does with it meanwhile (minimised, say); GL follows
            // the size the server shows.
            break;
        }
        int x = 0;
        int y = 0;
        ClientOrigin(*w, w->outer, x, y);
        w->outer = ClientToOuter(*w, x, y, event.data1, event.data2);
        ReportSize(*w, false);
        break;
    }
    case SDL_WINDOWEVENT_MOVED: {
        if (DialogueOf(*w).GetCover() != WindowManagerDialogue::Cover::None) {
            break;
        }
        // The player moved it, or the manager placed it. While a place asked
        // is looked at, the record keeps that place: a switch to full screen
        // meanwhile must not take a manager's miss for where to come back to.
        if (DialogueOf(*w).OnMoved(event.data1, event.data2)) {
            FollowMove(*w, event.data1, event.data2);
        }
        break;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
        w->showCommand = ShowCommand::ShowMinimized;
        ReportSize(*w, false);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        w->showCommand = ShowCommand::ShowMaximized;
        ReportSize(*w, false);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        if (w->showCommand == ShowCommand::ShowMinimized) {
            w->showCommand = ShowCommand::ShowNormal;
            ReportSize(*w, false);
        }
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        Post({HandleOf(w), Msg::Paint, 0, 0, 0});
        break;
    default:
        break;
    }
}

void SdlWindowSystem::PumpEvents() {
    if (!_videoReady) {
        return;
    }
    SDL_PumpEvents();
    std::vector<Message> messages;
    std::vector<Message> ready;
    auto postReady = [this, &ready] {
        for (const Message& m : ready) {
            Post(m);
        }
        ready.clear();
    };
    if (_pumpOver) {
        _pumpOver = false;
        _taps.BeginPump(ready);
        postReady();
    }
    // Ctrl+C or a termination signal: every window is asked to close, as its
    // close box would, so the game saves and ends. The program's own signal
    // handlers, when installed, take the place of SDL's.
    auto askWindowsToClose = [this](std::vector<Message>& messages) {
        for (const auto& w : Windows()) {
            if (w->platform) {
                messages.push_back({HandleOf(w.get()), Msg::Close, 0, 0, 0});
            }
        }
    };
    if (!_terminationTaken && Program::IsTerminationRequested()) {
        _terminationTaken = true;
        Program::MarkTerminationRequestTaken();
        askWindowsToClose(messages);
        for (const Message& m : messages) {
            _taps.Add(m, ready);
        }
        postReady();
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        messages.clear();
        if (event.type == SDL_SYSWMEVENT) {
            HearServer(event);
            continue;
        }
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            TakeFocusOnClick(event.button.windowID);
        }
        if (event.type == SDL_QUIT) {
            askWindowsToClose(messages);
        } else if (!_translator.Translate(event, messages) && event.type == SDL_WINDOWEVENT) {
            HandleWindowEvent(event.window);
        }
        for (const Message& m : messages) {
            _taps.Add(m, ready);
        }
        postReady();
    }
    const uint64_t nowMs = SDL_GetTicks64();
    for (const auto& w : Windows()) {
        if (!_held.empty()) {
            auto held = _held.find(w.get());
            if (held != _held.end() && nowMs >= held->second + kHeldForFirstFrameMs && w->platform != nullptr) {
                ShowHeld(*w, static_cast<SDL_Window*>(w->platform));
            }
        }
        FollowUp(*w, nowMs);
        AskWindowedSizeAgain(*w);
    }
}

void SdlWindowSystem::TakeFocusOnClick(uint32_t sdlId) {
    Window* w = FindBySdlId(sdlId);
    auto* sdl = w != nullptr ? static_cast<SDL_Window*>(w->platform) : nullptr;
    if (sdl == nullptr || (SDL_GetWindowFlags(sdl) & SDL_WINDOW_INPUT_FOCUS) || SdlServerSize::XWindowOf(sdl) == 0) {
        return;
    }
    // A manager killed leaves its name on the root: only its check window's
    // end tells it is gone.
    if (SdlWindowManager::CurrentManager(sdl) == 0) {
        SdlWindowManager::TakeFocus(sdl);
    }
}

void SdlWindowSystem::FollowUp(Window& window, uint64_t nowMs) {
    SDL_Window* sdl = static_cast<SDL_Window*>(window.platform);
    if (!sdl) {
        return;
    }
    WindowManagerDialogue& dialogue = DialogueOf(window);
    dialogue.Tick(nowMs);
    const Rect client = ClientRectOf(window);
    if (dialogue.IsPlaceCheckDue(nowMs, window.shownWidth == client.right && window.shownHeight == client.bottom)) {
        int x = 0;
        int y = 0;
        if (!SdlWindowManager::ReadPlace(sdl, x, y)) {
            SDL_GetWindowPosition(sdl, &x, &y);
        }
        dialogue.CheckPlace(x, y, nowMs);
    }
    if (dialogue.IsCoverCheckDue(nowMs)) {
        // Covering, the record's rectangle is the monitor's.
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        const bool read = SdlWindowManager::ReadShownRect(sdl, x, y, width, height);
        dialogue.CheckCover(!read || Rect{x, y, x + width, y + height} == window.outer, nowMs);
    }
    CarryOut(window, sdl);
}

void SdlWindowSystem::AskWindowedSizeAgain(Window& window) {
    SDL_Window* sdl = static_cast<SDL_Window*>(window.platform);
    WindowManagerDialogue& dialogue = DialogueOf(window);
    if (!sdl || !dialogue.MayAskWindowedSizeAgain(window.outer.Width(), window.outer.Height())) {
        return;
    }
    // The player cannot size the window: a manager did, as some give a window
    // back from full screen a few rows taller. Once SDL too has it back in its
    // place (asked before, SDL would move it to where it was on the way), the
    // size is asked once more, so a manager that insists is not fought.
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(sdl, &x, &y);
    int placeX = 0;
    int placeY = 0;
    const Rect& windowed = dialogue.GetWindowed();
    ClientOrigin(window, windowed, placeX, placeY);
    if (x != placeX || y != placeY) {
        return;
    }
    const DisplayFacts& f = GetDisplayFacts();
    const bool caption = (window.style & Style::Caption) != 0;
    dialogue.NoteWindowedSizeAskedAgain();
    const int width = windowed.Width() - (caption ? 2 * f.frameWidth : 0);
    const int height = windowed.Height() - (caption ? f.captionHeight + 2 * f.frameHeight : 0);
    SDL_SetWindowSize(sdl, std::max(width, 1), std::max(height, 1));
}

} // namespace Platform::Gfx
