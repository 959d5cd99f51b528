#include "platform/gfx/WindowManagerDialogue.h"

#include <algorithm>
#include <cstdlib>

namespace Platform::Gfx {

namespace {

// A manager that has neither shown nor refused the full-screen state this
// long after it was asked never answers: the window is covered by hand. On a
// busy machine answers come seconds late; they are waited for.
constexpr uint64_t kFullscreenAnswerBoundMs = 10000;
// Asks for the full-screen state to one manager for one cover: each answer
// that calls for one asks once, and a manager that takes the state away
// each time is not fought for ever.
constexpr int kFullscreenAsks = 4;
// Placed, or back from full screen, a window is looked at once the server has
// said nothing of it for this long; a manager that has not shown it where
// asked within the limit, or after a few asks, is left as it is.
constexpr uint64_t kPlaceQuietMs = 200;
constexpr uint64_t kPlaceQuietOtherSizeMs = 1000;
// A place asked where the manager already has the frame (twm, after it
// framed a window placed by hand) changes nothing, and some managers then
// say nothing: the window is looked at all the same.
constexpr uint64_t kPlaceUnansweredMs = 2000;
constexpr uint64_t kPlaceLimitMs = 10000;
// A window in the full-screen state is looked at once the manager has said
// nothing of it for this long: it may write the state before it sizes the
// window.
constexpr uint64_t kCoverQuietMs = 1000;
constexpr int kPlaceAsks = 4;
// No manager here misses a place by more than its frame (a title bar and a
// border: 12 to 54 px seen, twm's the most): a window further than that from
// where it was asked, or from where the manager put it, was moved by the player.
constexpr int kManagerMissPx = 64;

bool BeyondAMiss(int x, int y, int fromX, int fromY) {
    return std::abs(x - fromX) > kManagerMissPx || std::abs(y - fromY) > kManagerMissPx;
}

} // namespace

WindowManagerDialogue::WindowManagerDialogue(bool onX) : _onX(onX) {}

void WindowManagerDialogue::AskCover(bool takesFullscreen, uint64_t nowMs) {
    _placing = false;
    _minimiseWanted = false;
    _minimised = false;
    _asks = 0;
    EndAskRun();
    _refusalForgettable = false;
    _refusalForgotten = false;
    if (takesFullscreen && !(IsRefusedByThisManager() && _refusedForGood)) {
        // A refusal judged on time or on asks was the game's guess: the
        // player's switch asks again.
        _refusedBy = 0;
        _cover = Cover::DesktopFullscreen;
        MoveOntoMonitor();
        Ask(Request::Kind::AskFullscreen, nowMs);
        return;
    }
    CoverByHand();
}

bool WindowManagerDialogue::AskUncover(int x, int y, uint64_t nowMs) {
    const bool inState = _cover == Cover::DesktopFullscreen;
    _cover = Cover::None;
    _minimiseWanted = false;
    _asking = false;
    EndAskRun();
    _placing = false;
    if (!inState) {
        return false;
    }
    // SDL holds the state asked until it is left, whoever still runs.
    _requests.push_back({Request::Kind::LeaveFullscreen});
    _unmaximiseAsked = false;
    if (_onX && _manager == 0) {
        // The manager that granted it is gone: nobody puts the window back,
        // nor takes the state off, and the next manager would read it there.
        _requests.push_back({Request::Kind::DropFullscreenState});
        return false;
    }
    // Some managers put it back elsewhere: where it lands is looked at.
    if (_onX) {
        _wantedX = x;
        _wantedY = y;
        BeginPlacing(0, nowMs);
    }
    return true;
}

void WindowManagerDialogue::NotePlaceAsked(int x, int y, uint64_t nowMs) {
    if (!_onX) {
        return;
    }
    // A manager that knows no frame extents (twm) moves the frame, not the
    // window, to the place asked: where it lands is looked at.
    BeginPlacing(1, nowMs);
    _askedX = _wantedX = x;
    _askedY = _wantedY = y;
}

bool WindowManagerDialogue::OnMoved(int x, int y) {
    if (_placing && !_landed) {
        _landed = true;
        _landedX = x;
        _landedY = y;
    }
    return !_placing;
}

void WindowManagerDialogue::OnPlacedByManager(int x, int y) {
    if (_placeAsks == 0) {
        OnMoved(x, y);
    }
}

void WindowManagerDialogue::AskMinimised(uint64_t nowMs) {
    switch (_cover) {
    case Cover::None:
        _requests.push_back({Request::Kind::Minimise});
        break;
    case Cover::DesktopFullscreen:
        // Only once the manager shows it full screen and the focus has gone
        // to another client: a manager takes the focus for a moment as it
        // changes a window's state, and gives it back.
        _minimiseWanted = _onX;
        Decide(nowMs);
        break;
    case Cover::ByHand:
        // Not in the full-screen state, no manager could give it back.
        break;
    }
}

void WindowManagerDialogue::AskShown() {
    _minimiseWanted = false;
    ShownAgain();
}

void WindowManagerDialogue::ShownAgain() {
    if (_minimised) {
        // Shown anew, as at a switch: the asks spent before the minimise
        // were not the manager taking the state away.
        _minimised = false;
        _asks = 0;
        EndAskRun();
    }
}

void WindowManagerDialogue::OnManager(uint64_t manager, bool probed, uint64_t nowMs) {
    _probed = probed;
    if (manager == _manager) {
        return;
    }
    // A new manager reads the state the last one left on the window; it is
    // asked only when it does not show it. What was asked of the last one
    // is no longer answered.
    _manager = manager;
    _asks = 0;
    _asking = false;
    EndAskRun();
    _refunded = false;
    _probesUnanswered = 0;
    _wmStateByManager = false;
    _refusalForgotten = false;
    Decide(nowMs);
}

void WindowManagerDialogue::OnWmState(bool managed, bool iconic, uint64_t nowMs) {
    if (_iconic && !iconic) {
        ShownAgain();
    }
    _managed = managed;
    _iconic = iconic;
    _stateMs = nowMs;
    _coverUnchecked = true;
    if (!managed) {
        // Withdrawn: the manager forgets the window's state, and takes it over
        // anew when it is mapped again.
        _wmStateByManager = false;
        _refunded = false;
    } else if (_manager != 0) {
        // Taken over, or written again as the manager takes the window over
        // anew (mutter, as it starts under a game, withdraws it and maps it
        // again quicker than the state can be read): an ask not yet answered
        // may have reached it while the window was not its own. Once per
        // take-over: a manager may write it again at each ask it refuses.
        _wmStateByManager = true;
        if (_asking) {
            StartAskClock(nowMs);
            if (!_refunded) {
                _refunded = true;
                _asking = false;
                --_asks;
            }
        }
        // Taken over anew after it answered (mutter, as it starts under a
        // loaded game, answers the probe and then withdraws the window and
        // maps it again): the state it refused is asked of it once more.
        if (_refusalForgettable && IsRefusedByThisManager() && !iconic) {
            _refusalForgettable = false;
            _refusalForgotten = true;
            _refusedBy = 0;
        }
    }
    Decide(nowMs);
}

void WindowManagerDialogue::OnNetWmState(bool fullscreen, bool hidden, bool maximised, uint64_t nowMs) {
    if (_placing && _shownFullscreen && !fullscreen) {
        // The manager answers the leave: from now on it puts the window back.
        _placingSinceMs = nowMs;
    }
    _shownFullscreen = fullscreen;
    _hidden = hidden;
    _maximised = maximised;
    _stateMs = nowMs;
    _coverUnchecked = true;
    if (fullscreen) {
        _asking = false;
        EndAskRun();
        if (IsRefusedByThisManager() && !_refusedForGood) {
            // Granted after all, later than judged: it is asked again.
            _refusedBy = 0;
        }
    }
    Decide(nowMs);
}

void WindowManagerDialogue::OnFocus(Focus focus, uint64_t nowMs) {
    _focus = focus;
    Decide(nowMs);
}

void WindowManagerDialogue::OnProbeAnswered(uint64_t nowMs) {
    if (_probesUnanswered == 0) {
        // Asked of a manager since replaced.
        return;
    }
    // The manager answers its requests in turn: once the probe sent after
    // the last ask is answered, that ask was handled, and a state it does
    // not show was refused. Unless the window was withdrawn meanwhile (mutter
    // does as it starts): the ask was lost, and is made again once the
    // manager has the window anew.
    if (--_probesUnanswered == 0 && _asking && _wmStateByManager) {
        if (!_shownFullscreen) {
            Refuse(true);
        } else {
            // Granted: a manager asked out of the state and into it again
            // may write it no differently.
            _asking = false;
            EndAskRun();
        }
    }
    Decide(nowMs);
}

void WindowManagerDialogue::OnFullscreenUnasked(uint64_t nowMs) {
    if (_cover == Cover::DesktopFullscreen) {
        // Asked again at once, it would fail again, for ever.
        _refusedBy = _manager;
        _refusedForGood = false;
        _asking = false;
        EndAskRun();
        CoverByHand();
    }
    Decide(nowMs);
}

void WindowManagerDialogue::OnConfigured(uint64_t nowMs) {
    _configuredMs = nowMs;
    _coverUnchecked = true;
}

void WindowManagerDialogue::Tick(uint64_t nowMs) {
    if (_asking && _askClockRuns && _manager != 0 && _managed && !_iconic && nowMs >= _askedMs + kFullscreenAnswerBoundMs) {
        Refuse(false);
    }
    Decide(nowMs);
}

bool WindowManagerDialogue::IsPlaceCheckDue(uint64_t nowMs, bool showsSizeAsked) const {
    if (!_placing || _cover == Cover::DesktopFullscreen) {
        return false;
    }
    // SDL takes a place asked for the window's until the server answers (a
    // manager held up answers late); and until the manager has framed it
    // again, a place asked would be offset by the frame it had in full screen.
    // However late it answers the leave, the place asked back to is kept for
    // it: where the window is meanwhile is full screen's.
    if (_shownFullscreen) {
        return false;
    }
    if (nowMs >= _placingSinceMs + kPlaceLimitMs) {
        return true;
    }
    if (_configuredMs < _placedMs) {
        return nowMs >= _placedMs + kPlaceUnansweredMs;
    }
    const uint64_t quietMs = showsSizeAsked ? kPlaceQuietMs : kPlaceQuietOtherSizeMs;
    return nowMs >= _configuredMs + quietMs;
}

void WindowManagerDialogue::CheckPlace(int x, int y, uint64_t nowMs) {
    if (_configuredMs < _placedMs && !_landed && _placeAsks > 0 && BeyondAMiss(x, y, _askedX, _askedY)) {
        // Nothing said and nothing moved, far from the place asked: a manager
        // held up, which carries the move out once it goes on. Its answer is
        // waited for, however late, and the bound counts from then.
        _placedMs = nowMs;
        _placingSinceMs = nowMs;
        return;
    }
    if (nowMs >= _placingSinceMs + kPlaceLimitMs || (x == _wantedX && y == _wantedY) || _placeAsks >= kPlaceAsks) {
        Settle(x, y);
        return;
    }
    // A manager that knows no frame extents (vtwm) puts its frame at each
    // place asked, the window a frame further; SDL, as it sizes the window,
    // asks again for the place it saw the window land at, which the manager
    // moves by its frame once more. The same step again is the manager's:
    // the next ask is reckoned from the place it answered.
    const bool stepAgain = _landed && _placeAsks > 0 && (x != _landedX || y != _landedY) && x - _landedX == _landedX - _askedX &&
                           y - _landedY == _landedY - _askedY;
    if (stepAgain) {
        _askedX = _landedX;
        _askedY = _landedY;
    }
    // Moved since the manager answered the place asked, by nobody but the
    // player: it stays there. Back from full screen, a manager may still take
    // a step of its own, within its frame.
    if (!stepAgain && _landed && (x != _landedX || y != _landedY) && (_placeAsks > 0 || BeyondAMiss(x, y, _landedX, _landedY))) {
        Settle(x, y);
        return;
    }
    // Far from every place asked, the player's move, even one that came before
    // the manager's answer (twm gives none to a place where the frame is).
    if (_placeAsks > 0 && BeyondAMiss(x, y, _askedX, _askedY) && BeyondAMiss(x, y, _wantedX, _wantedY)) {
        Settle(x, y);
        return;
    }
    // Asked once more, and then off by as much as the manager missed the
    // last place asked by.
    if (_placeAsks == 0) {
        _askedX = _wantedX;
        _askedY = _wantedY;
    } else {
        _askedX += _wantedX - x;
        _askedY += _wantedY - y;
    }
    ++_placeAsks;
    _placedMs = nowMs;
    _landed = false;
    _requests.push_back({Request::Kind::MoveTo, _askedX, _askedY});
}

bool WindowManagerDialogue::IsCoverCheckDue(uint64_t nowMs) const {
    return _onX && _coverUnchecked && _cover == Cover::DesktopFullscreen && _shownFullscreen && !_asking && _wmStateByManager &&
           !_iconic && !_hidden && !_minimised && nowMs >= std::max(_configuredMs, _stateMs) + kCoverQuietMs;
}

void WindowManagerDialogue::CheckCover(bool covers, uint64_t nowMs) {
    _coverUnchecked = false;
    if (covers) {
        return;
    }
    // The state shown, the window elsewhere: awesome, taking over a window
    // that appears in the state, sizes it to the monitor and then places it
    // below its bar, where its picture's last rows are off the monitor. Only
    // the state taken and granted anew sizes and places it again; a manager
    // that keeps it so is not fought for ever.
    if (_asks < kFullscreenAsks) {
        Ask(Request::Kind::AskFullscreenAnew, nowMs);
    } else {
        Refuse(false);
    }
}

std::vector<WindowManagerDialogue::Request> WindowManagerDialogue::TakeRequests() {
    std::vector<Request> taken;
    taken.swap(_requests);
    return taken;
}

void WindowManagerDialogue::SetWindowed(const Rect& windowed) {
    _windowed = windowed;
    _windowedSizeAskedAgain = false;
}

void WindowManagerDialogue::MoveWindowed(int32_t left, int32_t top) {
    // Its size stays the one asked.
    _windowed = {left, top, left + _windowed.Width(), top + _windowed.Height()};
}

bool WindowManagerDialogue::MayAskWindowedSizeAgain(int32_t outerWidth, int32_t outerHeight) const {
    return _cover == Cover::None && !_windowedSizeAskedAgain &&
           (outerWidth != _windowed.Width() || outerHeight != _windowed.Height());
}

void WindowManagerDialogue::Decide(uint64_t nowMs) {
    if (!_onX) {
        return;
    }
    if (_cover == Cover::ByHand) {
        // A manager started after the game, once it has taken the window
        // over, is asked for the full-screen state as one running at the
        // start would have been, for a window without frame (framed, some
        // keep room for a title bar in full screen).
        if (_manager != 0 && _managed && !IsRefusedByThisManager() && _asks < kFullscreenAsks) {
            _cover = Cover::DesktopFullscreen;
            _placing = false;
            _requests.push_back({Request::Kind::ForgoFrame});
            Ask(Request::Kind::AskFullscreen, nowMs);
        }
        return;
    }
    if (_cover == Cover::None) {
        // The game never maximises a window of a fixed size. Left on it, pekwm
        // puts the window back from its next full screen where it would be
        // maximised, not where the player put it.
        if (_maximised && !_shownFullscreen && !_unmaximiseAsked) {
            _unmaximiseAsked = true;
            _requests.push_back({Request::Kind::Unmaximise});
        }
        return;
    }
    if (_cover != Cover::DesktopFullscreen) {
        return;
    }
    if (IsDueAnotherAsk()) {
        if (_asks < kFullscreenAsks) {
            Ask(Request::Kind::AskFullscreenAgain, nowMs);
        } else {
            // Taken away each time (the player, with the manager's own key):
            // a window the game took for full screen would stay framed.
            Refuse(false);
            return;
        }
    }
    if (_minimiseWanted && _shownFullscreen && _focus == Focus::AnotherClient) {
        _minimiseWanted = false;
        _minimised = true;
        _requests.push_back({Request::Kind::Minimise});
    }
}

bool WindowManagerDialogue::IsDueAnotherAsk() const {
    // Taken away (another client, a manager that replaced the one that
    // granted it, one that took the window over after the ask): once the
    // manager has the window and shows it.
    return _cover == Cover::DesktopFullscreen && !_shownFullscreen && !_asking && _manager != 0 && _managed && !_iconic &&
           !_hidden && !_minimised && !IsRefusedByThisManager();
}

void WindowManagerDialogue::Ask(Request::Kind kind, uint64_t nowMs) {
    _requests.push_back({kind});
    if (!_onX) {
        return;
    }
    _asking = true;
    if (_managed) {
        StartAskClock(nowMs);
    }
    ++_asks;
    // Only a manager that has the window answers for it: a probe sent before
    // would be answered before the ask reached it.
    if (_probed && _wmStateByManager) {
        _requests.push_back({Request::Kind::Probe});
        ++_probesUnanswered;
    }
}

void WindowManagerDialogue::MoveOntoMonitor() {
    if (!_onX || _monitors.size() < 2) {
        return;
    }
    const Rect& monitor = _monitors.front();
    const bool within = _windowed.left >= monitor.left && _windowed.top >= monitor.top && _windowed.right <= monitor.right &&
                        _windowed.bottom <= monitor.bottom;
    if (within) {
        return;
    }
    // Centred, as wholly on it as it fits. The windowed place stays the
    // player's: the manager puts the window back here, and the place is
    // then asked as after any return.
    const int x = monitor.left + std::max(0, (monitor.Width() - _windowed.Width()) / 2);
    const int y = monitor.top + std::max(0, (monitor.Height() - _windowed.Height()) / 2);
    _requests.push_back({Request::Kind::MoveOnto, x, y});
}

void WindowManagerDialogue::StartAskClock(uint64_t nowMs) {
    if (!_askClockRuns) {
        _askClockRuns = true;
        _askedMs = nowMs;
    }
}

void WindowManagerDialogue::Refuse(bool forGood) {
    // The manager keeps the window out of the full-screen state (fvwm does
    // for one that was of a fixed size when it appeared), or the game cannot
    // tell it grants it: it covers the monitor as without a manager.
    _refusedBy = _manager;
    _refusedForGood = forGood;
    _refusalForgettable = forGood && _manager != 0 && !_refusalForgotten;
    _asking = false;
    EndAskRun();
    _requests.push_back({Request::Kind::LeaveFullscreen});
    CoverByHand();
}

void WindowManagerDialogue::CoverByHand() {
    _cover = Cover::ByHand;
    _minimiseWanted = false;
    _requests.push_back({Request::Kind::CoverByHand});
}

void WindowManagerDialogue::BeginPlacing(int asks, uint64_t nowMs) {
    _placing = true;
    _placedMs = nowMs;
    _placingSinceMs = nowMs;
    _placeAsks = asks;
    _landed = false;
}

void WindowManagerDialogue::Settle(int x, int y) {
    _placing = false;
    // Where it is now is its place from now on; SDL tells no move it made itself.
    if (_cover != Cover::ByHand) {
        _requests.push_back({Request::Kind::Settle, x, y});
    }
}

} // namespace Platform::Gfx
