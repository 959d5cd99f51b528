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

// The SDL window's data that leads back to its window record.
const char* const kSdlWindowRecord = "corvane.window";
// And to the window system it belongs to.
const char* const kSdlWindowSystem = "corvane.windows";

// A focus lost and found again this soon is a window manager's own doing
// (some take it for a moment while they change a window's state): a minimise
// the loss asked for is put off this long and dropped when the focus is back.
constexpr uint64_t kFocusSettleMs = 300;
// How often the manager of a window that covers its monitor is looked at, and
// how long it has to show a full-screen state asked for before it is asked
// again, a few times at most.
constexpr uint64_t kManagerLookMs = 500;
constexpr uint64_t kFullscreenAnswerMs = 1000;
constexpr int kFullscreenAsks = 3;
// Placed, or back from full screen, a window is looked at once the server has
// said nothing of it for this long; a manager that has not shown it where
// asked within the limit, or after a few asks, is left as it is.
constexpr uint64_t kPlaceQuietMs = 200;
constexpr uint64_t kPlaceQuietOtherSizeMs = 1000;
constexpr uint64_t kPlaceLimitMs = 10000;
constexpr int kPlaceAsks = 4;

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
    // Those that are no configure event the pump would pass over anyway.
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_SYSWMEVENT, SDL_SYSWMEVENT) == 1) {
        uint64_t xWindow = 0;
        int width = 0;
        int height = 0;
        if (SdlServerSize::ReadConfigure(event, xWindow, width, height)) {
            system->NoteShownSize(xWindow, width, height);
        }
    }
    return true;
}

void SdlWindowSystem::NoteShownSize(uint64_t xWindow, int width, int height) {
    for (const auto& w : Windows()) {
        if (w->platform && SdlServerSize::XWindowOf(static_cast<SDL_Window*>(w->platform)) == xWindow) {
            w->shownWidth = width;
            w->shownHeight = height;
            _keeping[w.get()].configuredMs = SDL_GetTicks64();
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

void SdlWindowSystem::FollowMove(Window& window, int x, int y, bool windowedToo) {
    const Rect client = ClientRectOf(window);
    window.outer = ClientToOuter(window, x, y, client.right, client.bottom);
    if (windowedToo) {
        // Its size stays the one asked.
        window.windowed = {window.outer.left, window.outer.top, window.outer.left + window.windowed.Width(),
                           window.outer.top + window.windowed.Height()};
    }
}

void SdlWindowSystem::BeginPlacing(const Window& window, int asks) {
    Keeping& keeping = _keeping[&window];
    keeping.placing = true;
    keeping.placedMs = SDL_GetTicks64();
    keeping.placingSinceMs = keeping.placedMs;
    keeping.placeAsks = asks;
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
    if (SdlServerSize::XWindowOf(sdl) != 0) {
        // The server made it at this size; its configure events tell the rest.
        window.shownWidth = client.right > 0 ? client.right : 1;
        window.shownHeight = client.bottom > 0 ? client.bottom : 1;
    }
    window.windowed = window.outer;
    if (CoversMonitor(window)) {
        Cover(window, sdl);
    }
    SDL_SetWindowAlwaysOnTop(sdl, (window.exStyle & Style::ExTopmost) ? SDL_TRUE : SDL_FALSE);
    if (window.style & Style::Visible) {
        SDL_ShowWindow(sdl);
    }
    SDL_StartTextInput();
    return true;
}

void SdlWindowSystem::Cover(Window& window, SDL_Window* sdl) {
    Keeping& keeping = _keeping[&window];
    keeping.placing = false;
    // A window manager moves a window it frames by the frame it had, and
    // keeps its panels above it: only the desktop's own full-screen state
    // lands on the whole monitor, and it does whenever the manager answers.
    if (SdlWindowManager::TakesFullscreenRequests(sdl) && SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
        window.cover = Window::Cover::DesktopFullscreen;
        keeping.manager = SdlWindowManager::CurrentManager(sdl);
        keeping.askedMs = SDL_GetTicks64();
        keeping.asks = 1;
        keeping.lookMs = keeping.askedMs + kManagerLookMs;
        return;
    }
    // Nobody would answer the request: the window is placed over the monitor.
    window.cover = Window::Cover::ByHand;
    SDL_SetWindowBordered(sdl, SDL_FALSE);
    Place(window, sdl);
}

bool SdlWindowSystem::Uncover(Window& window, SDL_Window* sdl) {
    const bool byManager = window.cover == Window::Cover::DesktopFullscreen;
    window.cover = Window::Cover::None;
    Keeping& keeping = _keeping[&window];
    keeping.minimizePending = false;
    if (!byManager) {
        return false;
    }
    // Some managers put it back elsewhere: where it lands is looked at (on
    // X: elsewhere a client learns nothing of its place).
    if (SdlServerSize::XWindowOf(sdl) != 0) {
        BeginPlacing(window, 0);
    } else {
        keeping.placing = false;
    }
    // Asked while full screen, the size is the one SDL gives the window back.
    const Rect client = ClientRectOf(window);
    SDL_SetWindowSize(sdl, std::max(client.right, 1), std::max(client.bottom, 1));
    SDL_SetWindowFullscreen(sdl, 0);
    // The manager puts the window back where it was; asked again now, the
    // place would be offset by the frame the window had while full screen.
    return window.outer == window.windowed;
}

void SdlWindowSystem::Place(const Window& window, SDL_Window* sdl) {
    const Rect client = ClientRectOf(window);
    int x = 0;
    int y = 0;
    ClientOrigin(window, window.outer, x, y);
    const int width = std::max(client.right, 1);
    const int height = std::max(client.bottom, 1);
    // SDL on X waits up to 100 ms for a move or a size that does not come
    // when the window is already there.
    int nowX = 0;
    int nowY = 0;
    SDL_GetWindowPosition(sdl, &nowX, &nowY);
    const bool move = nowX != x || nowY != y;
    if (move) {
        SDL_SetWindowPosition(sdl, x, y);
    }
    int nowWidth = 0;
    int nowHeight = 0;
    SDL_GetWindowSize(sdl, &nowWidth, &nowHeight);
    if (nowWidth != width || nowHeight != height) {
        SDL_SetWindowSize(sdl, width, height);
    }
    // A manager that knows no frame extents (twm) moves the frame, not the
    // window, to the place asked: where it lands is looked at.
    if (move && SdlServerSize::XWindowOf(sdl) != 0) {
        BeginPlacing(window, 1);
        Keeping& keeping = _keeping[&window];
        keeping.askedX = x;
        keeping.askedY = y;
    }
}

void SdlWindowSystem::OnWindowDestroyed(Window& window) {
    _taps.Forget(HandleOf(&window));
    _keeping.erase(&window);
    if (window.platform) {
        SDL_Window* sdl = static_cast<SDL_Window*>(window.platform);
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
    const bool covers = CoversMonitor(window);
    if (covers) {
        if (window.cover == Window::Cover::None) {
            Cover(window, sdl);
        } else if (window.cover == Window::Cover::ByHand) {
            Place(window, sdl);
        }
        // Already the desktop's full-screen state: nothing to ask again.
    } else {
        const bool putBack = window.cover != Window::Cover::None && Uncover(window, sdl);
        SDL_SetWindowBordered(sdl, (window.style & Style::Caption) ? SDL_TRUE : SDL_FALSE);
        if (!putBack) {
            Place(window, sdl);
        }
        window.windowed = window.outer;
        window.windowedSizeAskedAgain = false;
    }
    SDL_SetWindowAlwaysOnTop(sdl, (window.exStyle & Style::ExTopmost) ? SDL_TRUE : SDL_FALSE);
    if (!(window.style & Style::Visible)) {
        SDL_HideWindow(sdl);
        return;
    }
    SDL_ShowWindow(sdl);
    uint32_t flags = SDL_GetWindowFlags(sdl);
    Keeping& keeping = _keeping[&window];
    if (window.showCommand == ShowCommand::ShowMinimized) {
        if (window.cover == Window::Cover::DesktopFullscreen) {
            // A full-screen game minimises when the focus goes: not on a
            // manager's passing focus change (Keep decides).
            if (!keeping.minimizePending) {
                keeping.minimizePending = true;
                keeping.minimizeDueMs = SDL_GetTicks64() + kFocusSettleMs;
            }
        } else if (window.cover == Window::Cover::None) {
            if (!(flags & SDL_WINDOW_MINIMIZED)) SDL_MinimizeWindow(sdl);
        }
        // Placed over the monitor by hand, no manager could give it back.
    } else {
        keeping.minimizePending = false;
        // Maximised means covering the monitor, which the rectangle already does.
        if (flags & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(sdl);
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
        if (w->cover != Window::Cover::None) {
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
        if (w->cover != Window::Cover::None) {
            break;
        }
        // The player moved it, or the manager placed it.
        FollowMove(*w, event.data1, event.data2, !_keeping[w].placing);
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
        uint64_t xWindow = 0;
        int width = 0;
        int height = 0;
        if (SdlServerSize::ReadConfigure(event, xWindow, width, height)) {
            NoteShownSize(xWindow, width, height);
            continue;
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
        Keep(*w, nowMs);
        AskWindowedSizeAgain(*w);
    }
}

void SdlWindowSystem::Keep(Window& window, uint64_t nowMs) {
    SDL_Window* sdl = static_cast<SDL_Window*>(window.platform);
    if (!sdl) {
        return;
    }
    Keeping& keeping = _keeping[&window];
    if (keeping.placing && window.cover != Window::Cover::DesktopFullscreen) {
        KeepPlace(window, sdl, keeping, nowMs);
    }
    if (window.cover != Window::Cover::None) {
        KeepCover(window, sdl, keeping, nowMs);
    }
}

void SdlWindowSystem::KeepCover(Window& window, SDL_Window* sdl, Keeping& keeping, uint64_t nowMs) {
    const uint32_t flags = SDL_GetWindowFlags(sdl);
    if (keeping.minimizePending && nowMs >= keeping.minimizeDueMs) {
        keeping.minimizePending = false;
        // Only the manager that took it into full screen gives it back.
        if (window.showCommand == ShowCommand::ShowMinimized && !(flags & (SDL_WINDOW_INPUT_FOCUS | SDL_WINDOW_MINIMIZED)) &&
            window.cover == Window::Cover::DesktopFullscreen && keeping.manager != 0 &&
            SdlWindowManager::CurrentManager(sdl) == keeping.manager) {
            SDL_MinimizeWindow(sdl);
            return;
        }
    }
    // A window the game takes for minimised may still be on the screen: a
    // minimise put off, or refused.
    if (nowMs < keeping.lookMs || !(window.style & Style::Visible) || (flags & SDL_WINDOW_MINIMIZED) || keeping.minimizePending ||
        SdlServerSize::XWindowOf(sdl) == 0) {
        return;
    }
    keeping.lookMs = nowMs + kManagerLookMs;
    const uint64_t manager = SdlWindowManager::CurrentManager(sdl);
    if (manager == 0) {
        // Gone, or not yet come: the window stays where it is.
        keeping.manager = 0;
        return;
    }
    if (window.cover == Window::Cover::ByHand) {
        // A manager started after the game: once it has taken the window
        // over, it is asked for the full-screen state as one running at the
        // start would have been, for a window without frame (framed, some
        // keep room for a title bar in full screen).
        if (!SdlWindowManager::IsManaged(sdl)) {
            return;
        }
        SdlWindowManager::ForgoFrame(sdl);
        if (SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
            window.cover = Window::Cover::DesktopFullscreen;
            keeping.manager = manager;
            keeping.askedMs = nowMs;
            keeping.asks = 1;
        }
        return;
    }
    if (manager != keeping.manager) {
        // A new manager reads the state the last one left on the window;
        // it is asked only when it does not show it.
        keeping.manager = manager;
        keeping.askedMs = nowMs;
        keeping.asks = 0;
        return;
    }
    if (keeping.asks < kFullscreenAsks && nowMs >= keeping.askedMs + kFullscreenAnswerMs &&
        !SdlWindowManager::IsShownFullscreen(sdl)) {
        SdlWindowManager::AskFullscreenAgain(sdl);
        keeping.askedMs = nowMs;
        ++keeping.asks;
    }
}

void SdlWindowSystem::KeepPlace(Window& window, SDL_Window* sdl, Keeping& keeping, uint64_t nowMs) {
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(sdl, &x, &y);
    // Over the monitor by hand, the monitor's corner; in a window, its place.
    const bool byHand = window.cover == Window::Cover::ByHand;
    int wantedX = 0;
    int wantedY = 0;
    ClientOrigin(window, byHand ? window.outer : window.windowed, wantedX, wantedY);
    // Where it is now is its place from now on; SDL tells no move it made itself.
    auto settle = [&] {
        keeping.placing = false;
        if (!byHand) {
            FollowMove(window, x, y, true);
        }
    };
    if (nowMs >= keeping.placingSinceMs + kPlaceLimitMs) {
        settle();
        return;
    }
    // SDL takes a place asked for the window's until the server answers (a
    // manager held up answers late); and until the manager has framed it
    // again, a place asked would be offset by the frame it had in full screen.
    const Rect client = ClientRectOf(window);
    const bool sizeAsked = window.shownWidth == client.right && window.shownHeight == client.bottom;
    const uint64_t quietMs = sizeAsked ? kPlaceQuietMs : kPlaceQuietOtherSizeMs;
    if (keeping.configuredMs < keeping.placedMs || nowMs < keeping.configuredMs + quietMs || SdlWindowManager::IsShownFullscreen(sdl)) {
        return;
    }
    if ((x == wantedX && y == wantedY) || keeping.placeAsks >= kPlaceAsks) {
        settle();
        return;
    }
    // Asked once more, and then off by as much as the manager missed the
    // last place asked by.
    if (keeping.placeAsks == 0) {
        keeping.askedX = wantedX;
        keeping.askedY = wantedY;
    } else {
        keeping.askedX += wantedX - x;
        keeping.askedY += wantedY - y;
    }
    ++keeping.placeAsks;
    keeping.placedMs = nowMs;
    SDL_SetWindowPosition(sdl, keeping.askedX, keeping.askedY);
}

void SdlWindowSystem::AskWindowedSizeAgain(Window& window) {
    SDL_Window* sdl = static_cast<SDL_Window*>(window.platform);
    if (!sdl || window.cover != Window::Cover::None || window.windowedSizeAskedAgain ||
        (window.outer.Width() == window.windowed.Width() && window.outer.Height() == window.windowed.Height())) {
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
    ClientOrigin(window, window.windowed, placeX, placeY);
    if (x != placeX || y != placeY) {
        return;
    }
    const DisplayFacts& f = GetDisplayFacts();
    const bool caption = (window.style & Style::Caption) != 0;
    window.windowedSizeAskedAgain = true;
    const int width = window.windowed.Width() - (caption ? 2 * f.frameWidth : 0);
    const int height = window.windowed.Height() - (caption ? f.captionHeight + 2 * f.frameHeight : 0);
    SDL_SetWindowSize(sdl, std::max(width, 1), std::max(height, 1));
}

} // namespace Platform::Gfx
