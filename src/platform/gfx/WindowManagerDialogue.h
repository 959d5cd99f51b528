#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/Types.h"

namespace Platform::Gfx {

// One window's exchange with an X window manager. The game asks (cover the
// monitor, leave it, a place, minimised or shown), the manager answers (its
// arrival, WM_STATE, _NET_WM_STATE, the active window, configure events, the
// answer to a probe), and this says what to ask of the server next. It
// decides by the answers, whenever they come: time only bounds a manager that
// never answers. No SDL and no X here: the window system reads the server's
// events, gives them and the time, and carries out the requests in order.
class WindowManagerDialogue {
public:
    // How the window covers its monitor: not at all, in the desktop's
    // full-screen state, or placed over it by hand without frame.
    enum class Cover { None, DesktopFullscreen, ByHand };
    // What _NET_ACTIVE_WINDOW names.
    enum class Focus { Unknown, ThisWindow, Nobody, AnotherClient };

    struct Request {
        enum class Kind {
            AskFullscreen,       // the desktop's full-screen state
            AskFullscreenAgain,  // the same, once more: SDL holds it asked
            AskFullscreenAnew,   // out of the state and into it again, SDL's own left as it is
            LeaveFullscreen,
            ForgoFrame,          // no frame around the window
            CoverByHand,         // no frame, moved and sized over the monitor
            Probe,               // a request the manager answers in turn
            Minimise,
            Unmaximise,          // the manager's maximised states off
            MoveTo,              // x, y: where the client area is to start
            MoveOnto,            // x, y: where the window's outer corner is to be, before the state is asked
            Settle,              // the window's place is x, y from now on
            DropFullscreenState, // the state off the window, where no manager takes it off
        };
        Kind kind;
        int x = 0;
        int y = 0;
        bool operator==(const Request&) const = default;
    };

    // On X: where a manager answers; elsewhere (Wayland) the compositor
    // keeps the window and nothing is looked at.
    explicit WindowManagerDialogue(bool onX = true);

    // What the game asks.
    // The window is to cover its monitor: in the full-screen state when a
    // manager takes such requests (and has not refused it for good), else by
    // hand.
    void AskCover(bool takesFullscreen, uint64_t nowMs);
    // It is to cover none, its client area back at x, y; true when the
    // manager puts it back there itself (it was in the full-screen state and
    // a manager still runs), false when the caller places it.
    bool AskUncover(int x, int y, uint64_t nowMs);
    // A move of the client area to x, y was asked of the server.
    void NotePlaceAsked(int x, int y, uint64_t nowMs);
    void AskMinimised(uint64_t nowMs);
    void AskShown();

    // What the server and the manager answer.
    // The manager that takes full-screen requests now (0: none), and
    // whether it owns the selection a probe asks it about.
    void OnManager(uint64_t manager, bool probed, uint64_t nowMs);
    // WM_STATE was written (managed: it exists; iconic: minimised).
    void OnWmState(bool managed, bool iconic, uint64_t nowMs);
    // _NET_WM_STATE as it is now (maximised: either way).
    void OnNetWmState(bool fullscreen, bool hidden, bool maximised, uint64_t nowMs);
    void OnFocus(Focus focus, uint64_t nowMs);
    void OnProbeAnswered(uint64_t nowMs);
    // SDL could not ask for the full-screen state: covered by hand until the
    // player's next switch or another manager.
    void OnFullscreenUnasked(uint64_t nowMs);
    void OnConfigured(uint64_t nowMs);
    // The window moved there: true when its windowed place follows (no
    // place the manager could still be answering).
    bool OnMoved(int x, int y);
    // A manager's own word on where it put the window at the size asked (its
    // synthetic configure event). SDL tells no move back to where it takes
    // the window to be, so only this says where a window put back from full
    // screen landed; for a place asked, some managers (twm, fvwm) give their
    // frame's corner here, and SDL's moves are taken instead.
    void OnPlacedByManager(int x, int y);

    // Time passing, for a manager that never answers.
    void Tick(uint64_t nowMs);
    // Whether the place of the window is due a look: the server answered a
    // place asked and has been quiet since (longer when it shows another
    // size than asked), or said nothing of a place that changed nothing.
    bool IsPlaceCheckDue(uint64_t nowMs, bool showsSizeAsked) const;
    // The look: the client area at x, y, as the server has it.
    void CheckPlace(int x, int y, uint64_t nowMs);
    // Whether the window shown in the full-screen state is due a look at
    // where the server has it: the manager has said nothing of it for a
    // while since it last moved or sized it, or wrote its state.
    bool IsCoverCheckDue(uint64_t nowMs) const;
    // The look: whether the window covers its monitor, its place and size.
    void CheckCover(bool covers, uint64_t nowMs);

    // What to ask, in order, since the last call.
    std::vector<Request> TakeRequests();

    Cover GetCover() const { return _cover; }

    // Where the window last was while it covered no monitor (its outer
    // rectangle), at the size last asked; the size is asked once more when a
    // manager gave it another.
    const Rect& GetWindowed() const { return _windowed; }
    // The desktop's monitors; the first is the one the window covers.
    void SetMonitors(const std::vector<Rect>& monitors) { _monitors = monitors; }
    void SetWindowed(const Rect& windowed);
    void MoveWindowed(int32_t left, int32_t top);
    bool MayAskWindowedSizeAgain(int32_t outerWidth, int32_t outerHeight) const;
    void NoteWindowedSizeAskedAgain() { _windowedSizeAskedAgain = true; }

private:
    void Decide(uint64_t nowMs);
    // Whether the full-screen state, asked and not shown, is to be asked of
    // the manager once more now.
    bool IsDueAnotherAsk() const;
    bool IsRefusedByThisManager() const { return _refusedBy != 0 && _refusedBy == _manager; }
    // Back from a minimise the game asked.
    void ShownAgain();
    void Ask(Request::Kind kind, uint64_t nowMs);
    // A manager shows a window in the full-screen state over the monitor it
    // is on: one elsewhere is moved onto the monitor to cover first.
    void MoveOntoMonitor();
    void StartAskClock(uint64_t nowMs);
    // Answered, or no longer to be answered: the next ask begins a run.
    void EndAskRun() { _askClockRuns = false; }
    // Covers the monitor by hand, out of the full-screen state. For good
    // when the manager said no; else (time or asks run out) until the
    // player's next switch, another manager or a late grant.
    void Refuse(bool forGood);
    void CoverByHand();
    void BeginPlacing(int asks, uint64_t nowMs);
    void Settle(int x, int y);

    bool _onX;
    Cover _cover = Cover::None;
    std::vector<Request> _requests;

    // The manager and what it shows.
    uint64_t _manager = 0;
    bool _probed = false;
    bool _managed = false;
    bool _wmStateByManager = false;  // this manager has written WM_STATE: the window is its own
    bool _iconic = false;
    bool _shownFullscreen = false;
    uint64_t _stateMs = 0;  // the manager last wrote the window's states
    // Moved, sized or its states written since the window last covered its
    // monitor when looked at.
    bool _coverUnchecked = false;
    bool _hidden = false;
    bool _maximised = false;
    // The maximised states taken off once since the last return from full
    // screen, which is where a manager (pekwm) leaves them.
    bool _unmaximiseAsked = false;
    Focus _focus = Focus::Unknown;
    uint64_t _refusedBy = 0;  // the manager that refused the full-screen state
    bool _refusedForGood = false;  // in its own word, not judged on time or asks
    // Refused in this cover: a take-over anew forgets the refusal, once for
    // the cover and the manager.
    bool _refusalForgettable = false;
    bool _refusalForgotten = false;

    // The full-screen state asked and not yet answered.
    bool _asking = false;
    // The asks of a run have gone unanswered since then, counted once the
    // manager has the window: it cannot answer before.
    bool _askClockRuns = false;
    uint64_t _askedMs = 0;
    // An ask refunded since the manager last took the window over: one that
    // writes WM_STATE at each ask is not taking it over each time.
    bool _refunded = false;
    int _asks = 0;            // asks to this manager for this cover
    int _probesUnanswered = 0;
    bool _minimiseWanted = false;
    // Minimised in the full-screen state: SDL leaves the state first, and
    // asks it again itself when the window is shown.
    bool _minimised = false;

    // A place asked (or the window put back) not yet seen where asked.
    bool _placing = false;
    uint64_t _placingSinceMs = 0;
    uint64_t _placedMs = 0;
    uint64_t _configuredMs = 0;
    int _placeAsks = 0;
    int _askedX = 0;
    int _askedY = 0;
    int _wantedX = 0;
    int _wantedY = 0;
    bool _landed = false;  // where the manager's answer to the last place asked put it
    int _landedX = 0;
    int _landedY = 0;

    Rect _windowed;
    bool _windowedSizeAskedAgain = false;
    std::vector<Rect> _monitors;
};

} // namespace Platform::Gfx
