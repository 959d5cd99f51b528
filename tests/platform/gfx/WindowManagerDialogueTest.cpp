/*
 * Plays written-out conversations between a game window, its window manager and the server against
 * WindowManagerDialogue, on a clock that exists only as numbers in the steps. A case is a list of
 * Steps: RunCases gives each case a dialogue of its own, Play turns a step into a call, and
 * Describe turns the requests queued by it into text to compare. Framed and Fullscreen supply
 * common beginnings, other helpers supply stretches that repeat. The order of the steps carries
 * the meaning: the same answers in another order, or some milliseconds later, can call for other
 * requests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/WindowManagerDialogue.h"

using namespace Platform::Gfx;
using Focus = WindowManagerDialogue::Focus;

namespace {

// One thing the game asks or the manager answers, at a time on a fake
// clock, and what the dialogue asks of the server in return.
struct Step {
    // The meaning of a to c depends on the kind, so a new kind needs a case in Play as well. The
    // switch there has no default, and a kind left out would pass as a step that does nothing.
    enum What {
        Manager,       // a: the manager (0: none); b: whether it owns the selection probed
        WmState,       // a: managed; b: iconic
        NetWmState,    // a: full screen; b: hidden; c: maximised
        FocusOn,       // a: a Focus
        ProbeAnswer,
        Unasked,       // SDL could not ask for the full-screen state
        Cover,         // a: whether the manager takes full-screen requests
        Uncover,       // a, b: the place to come back to; c: whether the manager puts it back
        PlaceAsked,    // a, b
        Minimise,
        Show,
        Moved,         // a, b: where SDL says it is now
        Configured,
        Tick,
        Look,          // the place, when due: a, b where the window is
        LookCover,     // in the full-screen state, when due: a, whether the window covers the monitor
        Monitors,      // 1280 x 1024 monitors at a, 0 (the one covered) and, when c, at b, 0
        Windowed,      // a, b: where a 1024 x 768 window is while it covers none
    } what;
    // Milliseconds, handed to the dialogue as the present time; within a case they stand still or
    // go forward. For kinds whose call takes no time, such as Show and Moved, the number only
    // appears in the trace of a failure.
    uint64_t atMs;
    int a = 0;
    int b = 0;
    int c = 0;
    int d = 0;
    // Seventh in the braces, so a step that expects requests writes out a to d first, also where
    // Play has no use for them: in {Step::Cover, 10, 1, 0, 0, 0, "AskFullscreen Probe"} only the
    // 10 and the 1 reach the dialogue.
    const char* asks = "";  // the requests that follow, in order
};

// Joins the requests in the order they were made, so the order is part of what a case checks:
// "LeaveFullscreen CoverByHand" does not match the same two the other way round. MoveTo, MoveOnto
// and Settle show their x and y; coordinates set on another kind would go unnoticed.
std::string Describe(const std::vector<WindowManagerDialogue::Request>& requests) {
    using Kind = WindowManagerDialogue::Request::Kind;
    std::string text;
    for (const auto& r : requests) {
        if (!text.empty()) {
            text += " ";
        }
        // There is no default, so a kind added to Request needs a case here too. Without one it
        // would leave at most a stray space in the text, and a failure would not name it.
        switch (r.kind) {
        case Kind::AskFullscreen: text += "AskFullscreen"; break;
        case Kind::AskFullscreenAgain: text += "AskFullscreenAgain"; break;
        case Kind::AskFullscreenAnew: text += "AskFullscreenAnew"; break;
        case Kind::LeaveFullscreen: text += "LeaveFullscreen"; break;
        case Kind::ForgoFrame: text += "ForgoFrame"; break;
        case Kind::CoverByHand: text += "CoverByHand"; break;
        case Kind::Probe: text += "Probe"; break;
        case Kind::Minimise: text += "Minimise"; break;
        case Kind::Unmaximise: text += "Unmaximise"; break;
        case Kind::MoveTo: text += "MoveTo(" + std::to_string(r.x) + "," + std::to_string(r.y) + ")"; break;
        case Kind::MoveOnto: text += "MoveOnto(" + std::to_string(r.x) + "," + std::to_string(r.y) + ")"; break;
        case Kind::Settle: text += "Settle(" + std::to_string(r.x) + "," + std::to_string(r.y) + ")"; break;
        case Kind::DropFullscreenState: text += "DropFullscreenState"; break;
        }
    }
    return text;
}

// Carries out one step. Where a number stands for a flag, anything but 0 is true. Only the result
// of Uncover is compared here; the requests a call leaves queued are for RunCases to take.
void Play(WindowManagerDialogue& dialogue, const Step& step) {
    const uint64_t t = step.atMs;
    switch (step.what) {
    case Step::Manager: dialogue.OnManager(static_cast<uint64_t>(step.a), step.b != 0, t); break;
    case Step::WmState: dialogue.OnWmState(step.a != 0, step.b != 0, t); break;
    case Step::NetWmState: dialogue.OnNetWmState(step.a != 0, step.b != 0, step.c != 0, t); break;
    case Step::FocusOn: dialogue.OnFocus(static_cast<Focus>(step.a), t); break;
    case Step::ProbeAnswer: dialogue.OnProbeAnswered(t); break;
    case Step::Unasked: dialogue.OnFullscreenUnasked(t); break;
    case Step::Cover: dialogue.AskCover(step.a != 0, t); break;
    // In the cases this is true when the window leaves a granted full screen under a live manager,
    // and false when it was covered by hand or the manager is gone. With false nobody else puts
    // the window back, so its place has to be asked for, which is what a PlaceAsked step stands
    // for.
    case Step::Uncover: EXPECT_EQ(dialogue.AskUncover(step.a, step.b, t), step.c != 0) << "whether the manager puts it back"; break;
    case Step::PlaceAsked: dialogue.NotePlaceAsked(step.a, step.b, t); break;
    case Step::Minimise: dialogue.AskMinimised(t); break;
    case Step::Show: dialogue.AskShown(); break;
    case Step::Moved: dialogue.OnMoved(step.a, step.b); break;
    case Step::Configured: dialogue.OnConfigured(t); break;
    case Step::Tick: dialogue.Tick(t); break;
    // A look that comes too early is dropped, which in a case reads the same as a look that finds
    // nothing to ask. The cases fix the limits: 100 ms after the last Configured a miss is not yet
    // acted on, 200 ms after it is. With no Configured at all, a place asked at 100 is acted on at
    // 2100 but not at 2050, two seconds after the ask.
    case Step::Look:
        if (dialogue.IsPlaceCheckDue(t, true)) {
            dialogue.CheckPlace(step.a, step.b, t);
        }
        break;
    // Dropped when too early, as for Look, but the window has to be quiet for longer: with
    // Configured at 2010, a look at 2500 asks nothing and one at 3100 does. A look that finds the
    // window over the monitor ends the watch until another Configured comes.
    case Step::LookCover:
        if (dialogue.IsCoverCheckDue(t)) {
            dialogue.CheckCover(step.a != 0, t);
        }
        break;
    case Step::Monitors: {
        // Rectangles hold left, top, right and bottom, so the right edge is a plus the width: an a
        // of 1280 gives 1280 to 2560. The covered monitor is the first in the list, wherever it
        // lies; one case has it to the right of the other.
        std::vector<Rect> monitors = {{step.a, 0, step.a + 1280, 1024}};
        if (step.c != 0) {
            monitors.push_back({step.b, 0, step.b + 1280, 1024});
        }
        dialogue.SetMonitors(monitors);
        break;
    }
    case Step::Windowed: dialogue.SetWindowed({step.a, step.b, step.a + 1024, step.b + 768}); break;
    }
}

struct Case {
    const char* name;
    std::vector<Step> steps;
    // What the dialogue is set on, not what the manager has granted: a case whose ask is still
    // open ends in DesktopFullscreen too, as the one never answered while minimised does. ByHand
    // is a window placed over the monitor without the state, None one that covers nothing.
    WindowManagerDialogue::Cover cover;  // at the end
};

// A new dialogue for each case keeps spent asks and remembered refusals out of the next one.
// EXPECT lets a case run on after a mismatch, so the first step reported is the one to look at;
// later ones may only follow from it.
void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowManagerDialogue dialogue;
        int index = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(testing::Message() << "step " << index++ << " at " << step.atMs << " ms");
            Play(dialogue, step);
            // Taking the requests after each step ties them to the step that caused them: one too
            // many, too few or too early fails there and not at the end. The expectations count on
            // TakeRequests emptying the queue, since a step does not list again what an earlier
            // one asked.
            EXPECT_EQ(Describe(dialogue.TakeRequests()), step.asks);
        }
        // Compared as ints, so that a failure prints both as plain numbers.
        EXPECT_EQ(static_cast<int>(dialogue.GetCover()), static_cast<int>(c.cover));
    }
}

// Step holds plain ints, so a focus goes in as a number and Play casts it back.
constexpr int kThis = static_cast<int>(Focus::ThisWindow);
constexpr int kNobody = static_cast<int>(Focus::Nobody);
constexpr int kOther = static_cast<int>(Focus::AnotherClient);
using C = WindowManagerDialogue::Cover;

// A window in a window under a manager that owns its selection (a) and has
// taken the window over.
std::vector<Step> Then(std::vector<Step> steps, const std::vector<Step>& then) {
    // steps is the function's own copy, so a beginning kept in a variable, such as appeared
    // further down, can be continued differently in several cases.
    steps.insert(steps.end(), then.begin(), then.end());
    return steps;
}

std::vector<Step> Framed(bool probed, const std::vector<Step>& then) {
    // probed decides how a refusal becomes known. With it, an ask is followed by a Probe, and that
    // probe answered without the state counts as a no at once. Without it there is only the clock:
    // ten seconds, so that an ask at 10 is given up at 10010. WmState belongs here as well, since
    // before the window is taken over an ask goes out without a Probe even when probed is set.
    return Then({{Step::Manager, 0, 1, probed}, {Step::WmState, 0, 1, 0}, {Step::FocusOn, 0, kThis}}, then);
}

// The same, switched to full screen and shown so.
std::vector<Step> Fullscreen(const std::vector<Step>& then) {
    // The grant comes at 20 and the probe's answer at 21, and the order matters: an answer ahead
    // of the grant would be a refusal, and the window would be covered by hand. Ending on the
    // answer also leaves no probe open, so a ProbeAnswer in the continuation belongs to an ask
    // made there.
    return Then(Framed(true, {{Step::Cover, 10, 1, 0, 0, 0, "AskFullscreen Probe"}, {Step::NetWmState, 20, 1, 0}, {Step::ProbeAnswer, 21}}),
                then);
}

// The state taken away at each second from 1 s on and granted again when
// asked, so many times.
std::vector<Step> TakenAwayAndGranted(int times) {
    std::vector<Step> steps;
    for (int i = 1; i <= times; i++) {
        const uint64_t t = 1000u * static_cast<uint64_t>(i);
        // Each loss is met by a new ask, up to three: after three rounds, a fourth loss at 4000
        // brings LeaveFullscreen CoverByHand. Cases pass 3 to spend the asks exactly and 2 to
        // leave a last one.
        steps.push_back({Step::NetWmState, t, 0, 0, 0, 0, "AskFullscreenAgain Probe"});
        steps.push_back({Step::NetWmState, t + 100, 1, 0});
        steps.push_back({Step::ProbeAnswer, t + 101});
    }
    return steps;
}

// Minimised by the game at t, the focus gone to another client (SDL leaves
// the state first), and shown again 3 s later, where SDL's own ask has not
// come yet.
std::vector<Step> MinimisedAndShown(uint64_t t) {
    // The missing state must not be answered while the window is on its way down. At t + 10 it is
    // gone and the window is not yet known to be iconic, so only the Minimise asked just before
    // explains it. From t + 3000 the window is up again, and the state still missing at t + 3010
    // leads to a new ask. A round lasts 3031 ms, so rounds that follow one another start 5 s
    // apart. Four rounds bring four asks, one more than the three allowed for a state taken away:
    // minimising does not use those up.
    return {{Step::FocusOn, t, kOther},
            {Step::Minimise, t + 1, 0, 0, 0, 0, "Minimise"},
            {Step::NetWmState, t + 10, 0, 0},
            {Step::WmState, t + 20, 1, 1},
            {Step::NetWmState, t + 30, 0, 1},
            {Step::WmState, t + 3000, 1, 0},
            {Step::NetWmState, t + 3010, 0, 0, 0, 0, "AskFullscreenAgain Probe"},
            {Step::NetWmState, t + 3020, 1, 0},
            {Step::ProbeAnswer, t + 3021},
            {Step::FocusOn, t + 3030, kThis},
            {Step::Show, t + 3031}};
}

// Looked at from 3.1 s on, each 1.1 s, elsewhere than over the monitor:
// asked anew so many times, the manager answering and moving the window
// again, not over the monitor.
std::vector<Step> AskedAnewAndLeftElsewhere(int times) {
    std::vector<Step> steps;
    for (int i = 0; i < times; i++) {
        // Three rounds look at 3100, 4200 and 5300, so the look that follows them belongs at 6400.
        // With Configured at t + 50, the next look falls 1050 ms after it, late enough to count.
        const uint64_t t = 3100u + 1100u * static_cast<uint64_t>(i);
        // The probe is answered while the state still shows, so this is no refusal. Only the look
        // at where the window lies tells that the ask did not help.
        steps.push_back({Step::LookCover, t, 0, 0, 0, 0, "AskFullscreenAnew Probe"});
        steps.push_back({Step::ProbeAnswer, t + 40});
        steps.push_back({Step::Configured, t + 50});
    }
    return steps;
}

} // namespace

// The state being absent is no refusal by itself, since an answer may be late, or describe the
// time before the ask. An ask is given up only when its own probe is answered without the state,
// or when the time is up. While the window is iconic nothing is asked, as the state may be gone
// for that reason alone.
TEST(WindowManagerDialogueTest, FullScreenHoldsHoweverLateOrInWhateverOrderTheManagerAnswers) {
    // The case of the earlier probe shows why answers are matched to asks. One probe goes out at
    // 10 and another at 30, after the state is lost. The answer at 40 belongs to the first, so the
    // state missing at that moment proves nothing; judged by it, the window would be covered by
    // hand although the grant comes at 2000. Only the answer at 2001 belongs to the second ask.
    RunCases({
        {"a start in full screen, answered seconds late",
         {{Step::Manager, 0, 1, 1},
          // Not yet taken over: a probe now would be answered before the ask.
          {Step::Cover, 0, 1, 0, 0, 0, "AskFullscreen"},
          {Step::WmState, 4000, 1, 0, 0, 0, "AskFullscreenAgain Probe"},
          {Step::Tick, 9000},
          {Step::NetWmState, 9500, 1, 0},
          {Step::ProbeAnswer, 9600},
          {Step::Tick, 30000}},
         C::DesktopFullscreen},
        {"out of order: a state without full screen, the grant, then the probe's answer",
         Framed(true, {{Step::Cover, 10, 1, 0, 0, 0, "AskFullscreen Probe"},
                       {Step::NetWmState, 20, 0, 0},
                       {Step::NetWmState, 3000, 1, 0},
                       {Step::ProbeAnswer, 3001}}),
         C::DesktopFullscreen},
        {"an answer to an earlier probe does not judge a later ask",
         Framed(true, {{Step::Cover, 10, 1, 0, 0, 0, "AskFullscreen Probe"},
                       {Step::NetWmState, 20, 1, 0},
                       {Step::NetWmState, 30, 0, 0, 0, 0, "AskFullscreenAgain Probe"},
                       {Step::ProbeAnswer, 40},
                       {Step::NetWmState, 2000, 1, 0},
                       {Step::ProbeAnswer, 2001}}),
         C::DesktopFullscreen},
        {"a manager held up longer than the other answers",
         Framed(false, {{Step::Cover, 10, 1, 0, 0, 0, "AskFullscreen"},
                        {Step::Tick, 9000},
                        {Step::NetWmState, 9900, 1, 0},
                        {Step::Tick, 60000}}),
         C::DesktopFullscreen},
        {"another client takes the state away: asked again, a few times",
         Fullscreen(TakenAwayAndGranted(3)),
         C::DesktopFullscreen},
        {"minimised by the game, again and again (SDL leaves the state first, and asks it again as it shows the window)",
         Fullscreen(Then(MinimisedAndShown(1000),
                         Then(MinimisedAndShown(6000), Then(MinimisedAndShown(11000), MinimisedAndShown(16000))))),
         C::DesktopFullscreen},
        {"minimised (SDL takes the state away meanwhile): not asked until shown",
         Fullscreen({{Step::WmState, 1000, 1, 1},
                     {Step::NetWmState, 1001, 0, 1},
                     {Step::WmState, 5000, 1, 0},
                     {Step::NetWmState, 5001, 0, 0, 0, 0, "AskFullscreenAgain Probe"}}),
         C::DesktopFullscreen},
    });
}

// The manager shows the state, and the window is elsewhere than over the
// monitor: the game would take itself for full screen.
TEST(WindowManagerDialogueTest, AWindowShownInTheStateElsewhereThanOverTheMonitorIsAskedIntoItAnew) {
    // Started in full screen: the state is written on the window before it
    // is mapped, and read back.
    const std::vector<Step> appeared = {{Step::Manager, 0, 1, 1},
                                        {Step::Cover, 0, 1, 0, 0, 0, "AskFullscreen"},
                                        {Step::NetWmState, 10, 1, 0},
                                        {Step::WmState, 2000, 1, 0},
                                        {Step::Configured, 2010}};
    // Asking anew may make the state vanish and return, as at 3110 and 3120, and that loss must
    // not be taken for one that needs another ask. A manager may also show no change at all, so
    // the probe's answer and the next look decide. With a window that stays elsewhere, the looks
    // at 3100, 4200 and 5300 each ask anew, and the one at 6400 gives up: LeaveFullscreen first,
    // then CoverByHand, so that the state is not left asked for under a window placed by hand.
    RunCases({
        {"awesome places a window that appears in the state below its bar, in the state",
         Then(appeared, {{Step::LookCover, 2500, 0},
                         {Step::LookCover, 3100, 0, 0, 0, 0, "AskFullscreenAnew Probe"},
                         {Step::NetWmState, 3110, 0, 0},
                         {Step::NetWmState, 3120, 1, 0},
                         {Step::Configured, 3130},
                         {Step::ProbeAnswer, 3140},
                         {Step::LookCover, 4200, 1},
                         // Idle, the window is not looked at again.
                         {Step::LookCover, 60000, 0},
                         {Step::Tick, 60000}}),
         C::DesktopFullscreen},
        {"asked anew, a manager that writes the state no differently",
         Then(appeared, {{Step::LookCover, 3100, 0, 0, 0, 0, "AskFullscreenAnew Probe"},
                         {Step::Configured, 3130},
                         {Step::ProbeAnswer, 3140},
                         {Step::LookCover, 4200, 1},
                         {Step::Tick, 60000}}),
         C::DesktopFullscreen},
        {"a manager that keeps it elsewhere: covered by hand once the asks are spent",
         Then(Then(appeared, AskedAnewAndLeftElsewhere(3)),
              {{Step::LookCover, 6400, 0, 0, 0, 0, "LeaveFullscreen CoverByHand"}, {Step::Tick, 60000}}),
         C::ByHand},
        {"moved off the monitor in the state later, by a manager's own doing",
         Fullscreen({{Step::Configured, 30},
                     {Step::LookCover, 1100, 1},
                     {Step::Configured, 5000},
                     {Step::LookCover, 6000, 0, 0, 0, 0, "AskFullscreenAnew Probe"},
                     {Step::NetWmState, 6010, 0, 0},
                     {Step::NetWmState, 6020, 1, 0},
                     {Step::ProbeAnswer, 6021},
                     {Step::Configured, 6030},
                     {Step::LookCover, 7100, 1}}),
         C::DesktopFullscreen},
    });
}

// Both ways of hearing no end alike, in LeaveFullscreen followed by CoverByHand. What differs is
// what is remembered: a refusal stays with the manager that gave it, so a later Cover under the
// same one goes straight to CoverByHand, while another manager is asked from the beginning.
TEST(WindowManagerDialogueTest, AManagerThatRefusesOrNeverAnswersLeavesTheWindowCoveringTheMonitorByHand) {
    // The new manager at 1000 is asked at once, but without a Probe, as it has not yet taken the
    // window over; the WmState at 1200 brings the ask again, now with one. In the case without an
    // answer, the ask at 10 is still open at 9000 and given up at 10010. Once the window is iconic
    // the same clock judges nothing, even at 30000. A window covered by hand asks for no Minimise,
    // whoever has the focus.
    RunCases({
        {"refused: the probe is answered without the state",
         Framed(true, {{Step::Cover, 10, 1, 0, 0, 0, "AskFullscreen Probe"},
                       {Step::ProbeAnswer, 30, 0, 0, 0, 0, "LeaveFullscreen CoverByHand"},
                       {Step::Uncover, 1000, 41, 80},
                       // The same manager, having said no, is not asked again.
                       {Step::Cover, 2000, 1, 0, 0, 0, "CoverByHand"},
                       {Step::WmState, 2100, 1, 0},
                       {Step::Tick, 20000}}),
         C::ByHand},
        {"never answered: the bound",
         Framed(false, {{Step::Cover, 10, 1, 0, 0, 0, "AskFullscreen"},
                        {Step::Tick, 9000},
                        {Step::Tick, 10010, 0, 0, 0, 0, "LeaveFullscreen CoverByHand"},
                        {Step::Tick, 30000}}),
         C::ByHand},
        {"never answered while minimised: nothing judged",
         Framed(false, {{Step::Cover, 10, 1, 0, 0, 0, "AskFullscreen"},
                        {Step::WmState, 20, 1, 1},
                        {Step::Tick, 30000}}),
         C::DesktopFullscreen},
        {"no manager: by hand, and a window placed so is never minimised",
         {{Step::Manager, 0, 0, 0},
          {Step::Cover, 10, 0, 0, 0, 0, "CoverByHand"},
          {Step::FocusOn, 20, kOther},
          {Step::Minimise, 30}},
         C::ByHand},
        {"a refusing manager replaced by one that grants",
         Framed(true, {{Step::Cover, 10, 1, 0, 0, 0, "AskFullscreen Probe"},
                       {Step::ProbeAnswer, 30, 0, 0, 0, 0, "LeaveFullscreen CoverByHand"},
                       {Step::Manager, 1000, 2, 1, 0, 0, "ForgoFrame AskFullscreen"},
                       {Step::WmState, 1200, 1, 0, 0, 0, "AskFullscreenAgain Probe"},
                       {Step::NetWmState, 1300, 1, 0},
                       {Step::ProbeAnswer, 1301}}),
         C::DesktopFullscreen},
    });
}

// Each case ended with the game taking itself for full screen while the
// manager did not show it so, or showed another size.
TEST(WindowManagerDialogueTest, WhereTheAsksOrTheTimeRunOutTheWindowCoversTheMonitorByHandUntilAskingAgainCanHelp) {
    // Taking a window over anew can lose an ask, so WmState brings it again, but within limits, or
    // a manager that writes WM_STATE at each ask would keep this going forever. In that case the
    // write at 20 repeats the ask, the answer at 30 belongs to the first probe, the write at 40
    // repeats nothing, and the answer at 50 is the refusal. The write at 60 has the refusal
    // forgotten, once; after the second one at 80, the write at 90 changes nothing. Repeating does
    // not move the time limit: asked at 10 and again at 5000, the window is covered by hand at
    // 10020.
    RunCases({
        {"the player takes the state away with the manager's own key, each time it is asked again",
         Fullscreen(Then(TakenAwayAndGranted(3),
                         {{Step::NetWmState, 4000, 0, 0, 0, 0, "LeaveFullscreen CoverByHand"},
                          {Step::Tick, 30000},
                          // The player's own switch, to a window and back, asks again.
                          {Step::Uncover, 40000, 129, 148},
                          {Step::Cover, 41000, 1, 0, 0, 0, "AskFullscreen Probe"}})),
         C::DesktopFullscreen},
        {"a new manager does not inherit the asks spent on the last",
         Fullscreen(Then(TakenAwayAndGranted(3), {{Step::Manager, 4000, 0, 0},
                                                  {Step::NetWmState, 4100, 0, 0},
                                                  {Step::Manager, 5000, 2, 1, 0, 0, "AskFullscreenAgain"},
                                                  {Step::WmState, 5500, 1, 0, 0, 0, "AskFullscreenAgain Probe"},
                                                  {Step::NetWmState, 6000, 1, 0},
                                                  {Step::ProbeAnswer, 6001}})),
         C::DesktopFullscreen},
        {"slower than the bound, and no probe answered: judged on time, granted after all",
         Framed(false, {{Step::Cover, 10, 1, 0, 0, 0, "AskFullscreen"},
                        {Step::Tick, 10010, 0, 0, 0, 0, "LeaveFullscreen CoverByHand"},
                        {Step::NetWmState, 12000, 1, 0, 0, 0, "ForgoFrame AskFullscreen"},
                        {Step::NetWmState, 12100, 0, 0},
                        {Step::NetWmState, 13000, 1, 0},
                        {Step::Tick, 40000}}),
         C::DesktopFullscreen},
        {"slower than the bound, the ask and its leave carried out in turn once the manager goes on: placed over the monitor again",
         Framed(false, {{Step::Cover, 10, 1, 0, 0, 0, "AskFullscreen"},
                        {Step::Tick, 10010, 0, 0, 0, 0, "LeaveFullscreen CoverByHand"},
                        {Step::PlaceAsked, 10010, 0, 0},
                        {Step::Look, 12010, 129, 148},
                        {Step::Look, 14010, 129, 148},
                        {Step::NetWmState, 15000, 0, 0},
                        {Step::Moved, 15010, -1, -20},
                        {Step::Configured, 15010},
                        {Step::Look, 15300, -1, -20, 0, 0, "MoveTo(1,20)"},
                        {Step::Moved, 15350, 1, 20},
                        {Step::Configured, 15350},
                        {Step::Look, 15600, 1, 20, 0, 0, "MoveTo(0,0)"},
                        {Step::Moved, 15650, 0, 0},
                        {Step::Configured, 15650},
                        {Step::Look, 15900, 0, 0},
                        {Step::Tick, 60000}}),
         C::ByHand},
        {"slower than the bound: the player's next switch asks again",
         Framed(false, {{Step::Cover, 10, 1, 0, 0, 0, "AskFullscreen"},
                        {Step::Tick, 10010, 0, 0, 0, 0, "LeaveFullscreen CoverByHand"},
                        {Step::Tick, 60000},
                        {Step::Uncover, 70000, 129, 148},
                        {Step::Cover, 71000, 1, 0, 0, 0, "AskFullscreen"},
                        {Step::NetWmState, 72000, 1, 0}}),
         C::DesktopFullscreen},
        {"the manager dies for good: back from full screen, nobody puts the window back",
         Fullscreen({{Step::Manager, 1000, 0, 0},
                     {Step::Tick, 20000},
                     {Step::Uncover, 30000, 129, 148, 0, 0, "LeaveFullscreen DropFullscreenState"},
                     {Step::Look, 45000, 1280, 1024}}),
         C::None},
        {"a manager that writes WM_STATE again at each ask it refuses: the ask is refunded once, then the answer counts, "
         "and a refusal is forgotten once",
         Framed(true, {{Step::Cover, 10, 1, 0, 0, 0, "AskFullscreen Probe"},
                       {Step::WmState, 20, 1, 0, 0, 0, "AskFullscreenAgain Probe"},
                       {Step::ProbeAnswer, 30},
                       {Step::WmState, 40, 1, 0},
                       {Step::ProbeAnswer, 50, 0, 0, 0, 0, "LeaveFullscreen CoverByHand"},
                       {Step::WmState, 60, 1, 0, 0, 0, "ForgoFrame AskFullscreen Probe"},
                       {Step::WmState, 70, 1, 0},
                       {Step::ProbeAnswer, 80, 0, 0, 0, 0, "LeaveFullscreen CoverByHand"},
                       {Step::WmState, 90, 1, 0},
                       {Step::Tick, 60000}}),
         C::ByHand},
        {"the same without a probe: the bound counts from the first ask not answered",
         Framed(false, {{Step::Cover, 10, 1, 0, 0, 0, "AskFullscreen"},
                        {Step::WmState, 20, 1, 0, 0, 0, "AskFullscreenAgain"},
                        {Step::WmState, 5000, 1, 0},
                        {Step::WmState, 9000, 1, 0},
                        {Step::Tick, 10000},
                        {Step::Tick, 10020, 0, 0, 0, 0, "LeaveFullscreen CoverByHand"},
                        {Step::WmState, 10030, 1, 0},
                        {Step::Tick, 60000}}),
         C::ByHand},
        {"taken over anew 5 s after the ask: the refund asks again, the bound still counts from the first ask",
         Framed(false, {{Step::Cover, 10, 1, 0, 0, 0, "AskFullscreen"},
                        {Step::WmState, 5000, 1, 0, 0, 0, "AskFullscreenAgain"},
                        {Step::Tick, 10000},
                        {Step::Tick, 10020, 0, 0, 0, 0, "LeaveFullscreen CoverByHand"},
                        {Step::Tick, 60000}}),
         C::ByHand},
        {"SDL cannot ask for the state: covered by hand once, asked again at the player's switch or of a new manager",
         Framed(true, {{Step::Cover, 10, 1, 0, 0, 0, "AskFullscreen Probe"},
                       {Step::Unasked, 11, 0, 0, 0, 0, "CoverByHand"},
                       {Step::ProbeAnswer, 30},
                       {Step::Tick, 20000},
                       {Step::Uncover, 30000, 129, 148},
                       {Step::Cover, 31000, 1, 0, 0, 0, "AskFullscreen Probe"},
                       {Step::Unasked, 31001, 0, 0, 0, 0, "CoverByHand"},
                       {Step::Manager, 40000, 2, 1, 0, 0, "ForgoFrame AskFullscreen"}}),
         C::DesktopFullscreen},
    });
}

// Two things have to be known before a window covered by hand is taken to full screen: that there
// is a manager, and that it has the window. They come in either order, and the later one sets off
// ForgoFrame and AskFullscreen. A window already set on full screen is asked for with
// AskFullscreenAgain instead, and not at all if the new manager still shows the state.
TEST(WindowManagerDialogueTest, AManagerThatComesOrIsReplacedTakesTheWindowIntoFullScreenOnceItHasIt) {
    // In the loaded case the probe is answered at 15723 without the state, which counts as a
    // refusal. The WmState at 15727 has it forgotten and asks again, and the one at 15803 repeats
    // that ask because the window was mapped once more. Two probes are then open, so the answer at
    // 16400 settles nothing and the one at 16501, after the grant, does. A manager that really
    // refuses gets the same second chance at 1300, but after its no at 1400 neither 1500 nor 1700
    // brings an ask.
    RunCases({
        {"started after a game in full screen",
         {{Step::Manager, 0, 0, 0},
          {Step::Cover, 10, 0, 0, 0, 0, "CoverByHand"},
          {Step::Manager, 5000, 1, 1},
          {Step::WmState, 6000, 1, 0, 0, 0, "ForgoFrame AskFullscreen Probe"},
          {Step::NetWmState, 8000, 1, 0},
          {Step::ProbeAnswer, 8001}},
         C::DesktopFullscreen},
        {"mutter, started after, withdraws the window and maps it again: a probe answered meanwhile judges nothing",
         {{Step::Manager, 0, 0, 0},
          {Step::Cover, 10, 0, 0, 0, 0, "CoverByHand"},
          {Step::Manager, 5000, 1, 1},
          {Step::WmState, 6000, 1, 0, 0, 0, "ForgoFrame AskFullscreen Probe"},
          {Step::NetWmState, 6100, 0, 0},
          {Step::NetWmState, 6200, 1, 0},
          {Step::ProbeAnswer, 6201},
          {Step::NetWmState, 6300, 0, 0, 0, 0, "AskFullscreenAgain Probe"},
          {Step::WmState, 6301, 0, 0},
          {Step::ProbeAnswer, 6400},
          {Step::WmState, 6500, 1, 0, 0, 0, "AskFullscreenAgain Probe"},
          {Step::NetWmState, 6600, 0, 0},
          {Step::NetWmState, 7000, 1, 0},
          {Step::ProbeAnswer, 7001}},
         C::DesktopFullscreen},
        {"mutter, started after, withdraws the window and maps it again between two reads of its state: asked again",
         {{Step::Manager, 0, 0, 0},
          {Step::Cover, 10, 0, 0, 0, 0, "CoverByHand"},
          {Step::Manager, 24000, 1, 1},
          {Step::WmState, 26480, 1, 0, 0, 0, "ForgoFrame AskFullscreen Probe"},
          {Step::NetWmState, 26484, 0, 0},
          {Step::WmState, 28036, 1, 0, 0, 0, "AskFullscreenAgain Probe"},
          {Step::ProbeAnswer, 28046},
          {Step::NetWmState, 28500, 1, 0},
          {Step::ProbeAnswer, 28501}},
         C::DesktopFullscreen},
        // As seen with the game's cores busy: mutter answers the probe
        // before it withdraws the window, and forgets the state it was asked.
        {"mutter, started after a loaded game, answers the probe and then maps the window again: asked again",
         {{Step::Manager, 0, 0, 0},
          {Step::Cover, 10, 0, 0, 0, 0, "CoverByHand"},
          {Step::Manager, 14692, 1, 1},
          {Step::WmState, 15166, 1, 0, 0, 0, "ForgoFrame AskFullscreen Probe"},
          {Step::NetWmState, 15171, 0, 0},
          {Step::ProbeAnswer, 15723, 0, 0, 0, 0, "LeaveFullscreen CoverByHand"},
          {Step::WmState, 15727, 1, 0, 0, 0, "ForgoFrame AskFullscreen Probe"},
          {Step::WmState, 15803, 1, 0, 0, 0, "AskFullscreenAgain Probe"},
          {Step::NetWmState, 15804, 0, 0},
          {Step::ProbeAnswer, 16400},
          {Step::NetWmState, 16500, 1, 0},
          {Step::ProbeAnswer, 16501}},
         C::DesktopFullscreen},
        {"the same, the window seen withdrawn between",
         {{Step::Manager, 0, 0, 0},
          {Step::Cover, 10, 0, 0, 0, 0, "CoverByHand"},
          {Step::Manager, 13733, 1, 1},
          {Step::WmState, 13733, 1, 0, 0, 0, "ForgoFrame AskFullscreen Probe"},
          {Step::NetWmState, 13734, 0, 0},
          {Step::ProbeAnswer, 14470, 0, 0, 0, 0, "LeaveFullscreen CoverByHand"},
          {Step::WmState, 14475, 0, 0},
          {Step::WmState, 14628, 1, 0, 0, 0, "ForgoFrame AskFullscreen Probe"},
          {Step::NetWmState, 14629, 1, 0},
          {Step::ProbeAnswer, 14700}},
         C::DesktopFullscreen},
        {"one that refuses and takes the window over anew each time: asked once more only",
         {{Step::Manager, 0, 0, 0},
          {Step::Cover, 10, 0, 0, 0, 0, "CoverByHand"},
          {Step::Manager, 1000, 1, 1},
          {Step::WmState, 1100, 1, 0, 0, 0, "ForgoFrame AskFullscreen Probe"},
          {Step::ProbeAnswer, 1200, 0, 0, 0, 0, "LeaveFullscreen CoverByHand"},
          {Step::WmState, 1300, 1, 0, 0, 0, "ForgoFrame AskFullscreen Probe"},
          {Step::ProbeAnswer, 1400, 0, 0, 0, 0, "LeaveFullscreen CoverByHand"},
          {Step::WmState, 1500, 1, 0},
          {Step::WmState, 1600, 0, 0},
          {Step::WmState, 1700, 1, 0},
          {Step::Tick, 30000}},
         C::ByHand},
        {"started after, naming itself only once it has the window",
         {{Step::Manager, 0, 0, 0},
          {Step::Cover, 10, 0, 0, 0, 0, "CoverByHand"},
          {Step::WmState, 6000, 1, 0},
          {Step::Manager, 6100, 1, 0, 0, 0, "ForgoFrame AskFullscreen"},
          {Step::NetWmState, 7000, 1, 0}},
         C::DesktopFullscreen},
        {"replaced: the new one reads the state the last one left",
         Fullscreen({{Step::FocusOn, 1000, kNobody},
                     {Step::Minimise, 1001},
                     {Step::Manager, 1100, 0, 0},
                     {Step::Manager, 4000, 2, 1},
                     {Step::WmState, 4500, 1, 0},
                     {Step::FocusOn, 5000, kThis},
                     {Step::Show, 5001},
                     {Step::Tick, 30000}}),
         C::DesktopFullscreen},
        {"taken over anew while asked, the asks all but spent: the ask lost meanwhile is not counted",
         Fullscreen(Then(TakenAwayAndGranted(2), {{Step::NetWmState, 3000, 0, 0, 0, 0, "AskFullscreenAgain Probe"},
                                                  {Step::WmState, 3010, 0, 0},
                                                  {Step::WmState, 3020, 1, 0, 0, 0, "AskFullscreenAgain Probe"},
                                                  {Step::ProbeAnswer, 3030},
                                                  {Step::NetWmState, 3100, 1, 0},
                                                  {Step::ProbeAnswer, 3101},
                                                  {Step::Tick, 30000}})),
         C::DesktopFullscreen},
        {"replaced by one that does not show the state: asked once it has the window",
         Fullscreen({{Step::Manager, 1100, 0, 0},
                     {Step::NetWmState, 1200, 0, 0},
                     {Step::Manager, 4000, 2, 1, 0, 0, "AskFullscreenAgain"},
                     {Step::WmState, 4500, 1, 0, 0, 0, "AskFullscreenAgain Probe"},
                     {Step::NetWmState, 6000, 1, 0},
                     {Step::ProbeAnswer, 6001}}),
         C::DesktopFullscreen},
    });
}

// In full screen a wish to minimise is kept until two things hold: the manager shows the state,
// and the focus is on another client. Whichever comes last sets off the request. Focus on nobody
// is not enough, since a manager may pass through that while it moves the focus about.
TEST(WindowManagerDialogueTest, AFullScreenWindowMinimisesOnlyWhenShownSoWithTheFocusOnAnotherClient) {
    // The three orders are all here: focus at 1000 before the wish at 1001, the wish at 1000
    // before the focus at 4000, and the state last, at 3000. Show withdraws a kept wish, so in the
    // first case the focus going to another client at 4000 no longer minimises the window.
    RunCases({
        {"a manager's passing focus change",
         Fullscreen({{Step::FocusOn, 1000, kNobody},
                     {Step::Minimise, 1001},
                     {Step::Tick, 1500},
                     {Step::FocusOn, 2500, kThis},
                     {Step::Show, 2501},
                     {Step::FocusOn, 4000, kOther}}),
         C::DesktopFullscreen},
        {"the focus on another client, told before the loss",
         Fullscreen({{Step::FocusOn, 1000, kOther}, {Step::Minimise, 1001, 0, 0, 0, 0, "Minimise"}}),
         C::DesktopFullscreen},
        {"the focus on another client, told seconds after the loss",
         Fullscreen({{Step::Minimise, 1000},
                     {Step::Tick, 3000},
                     {Step::FocusOn, 4000, kOther, 0, 0, 0, "Minimise"}}),
         C::DesktopFullscreen},
        {"asked, not yet shown full screen: kept until the manager shows it",
         Framed(true, {{Step::Cover, 10, 1, 0, 0, 0, "AskFullscreen Probe"},
                       {Step::FocusOn, 20, kOther},
                       {Step::Minimise, 21},
                       {Step::NetWmState, 3000, 1, 0, 0, 0, "Minimise"}}),
         C::DesktopFullscreen},
        {"refused, so by hand: never",
         Framed(true, {{Step::Cover, 10, 1, 0, 0, 0, "AskFullscreen Probe"},
                       {Step::ProbeAnswer, 30, 0, 0, 0, 0, "LeaveFullscreen CoverByHand"},
                       {Step::FocusOn, 40, kOther},
                       {Step::Minimise, 41}}),
         C::ByHand},
        {"in a window: at once",
         Framed(true, {{Step::FocusOn, 40, kOther}, {Step::Minimise, 41, 0, 0, 0, 0, "Minimise"}}),
         C::None},
    });
}

// A manager shows a window in the state over the monitor it is on; the
// game covers the first monitor, whichever the player left it on.
TEST(WindowManagerDialogueTest, AWindowOffTheMonitorItCoversIsMovedOntoItBeforeTheStateIsAsked) {
    // MoveOnto centres the window on the covered monitor: 1280 - 1024 and 1024 - 768 both leave
    // 256, half of which is 128, so the place is (128,128), or (1408,128) with that monitor
    // starting at 1280. It comes before AskFullscreen, or the state would be shown over the wrong
    // monitor. At 900 the window reaches to 1924, past the edge at 1280, and is moved too. The
    // manager later restores it to (128,128), so the player's own place, (1401,120), is asked for
    // afterwards.
    RunCases({
        {"on the second monitor: moved, shown in the state there, never asked anew; back where the player left it",
         Framed(true, {{Step::Monitors, 0, 0, 1280, 1},
                       {Step::Windowed, 0, 1401, 120},
                       {Step::Cover, 10, 1, 0, 0, 0, "MoveOnto(128,128) AskFullscreen Probe"},
                       {Step::Configured, 20},
                       {Step::NetWmState, 30, 1, 0},
                       {Step::ProbeAnswer, 31},
                       {Step::LookCover, 1100, 1},
                       {Step::LookCover, 9000, 1},
                       {Step::Uncover, 10000, 1401, 120, 1, 0, "LeaveFullscreen"},
                       {Step::NetWmState, 10010, 0, 0},
                       // The manager puts it back where the game moved it.
                       {Step::Moved, 10020, 128, 128},
                       {Step::Configured, 10020},
                       {Step::Look, 10300, 128, 128, 0, 0, "MoveTo(1401,120)"},
                       {Step::Moved, 10310, 1401, 120},
                       {Step::Configured, 10310},
                       {Step::Look, 10600, 1401, 120, 0, 0, "Settle(1401,120)"}}),
         C::None},
        {"across both: moved wholly onto the first",
         Framed(true, {{Step::Monitors, 0, 0, 1280, 1},
                       {Step::Windowed, 0, 900, 100},
                       {Step::Cover, 10, 1, 0, 0, 0, "MoveOnto(128,128) AskFullscreen Probe"}}),
         C::DesktopFullscreen},
        {"the first monitor on the right",
         Framed(true, {{Step::Monitors, 0, 1280, 0, 1},
                       {Step::Windowed, 0, 129, 148},
                       {Step::Cover, 10, 1, 0, 0, 0, "MoveOnto(1408,128) AskFullscreen Probe"}}),
         C::DesktopFullscreen},
        {"wholly on the first of two: not moved",
         Framed(true, {{Step::Monitors, 0, 0, 1280, 1},
                       {Step::Windowed, 0, 129, 148},
                       {Step::Cover, 10, 1, 0, 0, 0, "AskFullscreen Probe"}}),
         C::DesktopFullscreen},
        {"one monitor, the window partly off it: not moved",
         Framed(true, {{Step::Monitors, 0, 0, 0, 0},
                       {Step::Windowed, 0, 600, 400},
                       {Step::Cover, 10, 1, 0, 0, 0, "AskFullscreen Probe"}}),
         C::DesktopFullscreen},
        {"no manager: covered by hand, nothing moved first",
         {{Step::Monitors, 0, 0, 1280, 1}, {Step::Windowed, 0, 1401, 120}, {Step::Cover, 10, 0, 0, 0, 0, "CoverByHand"}},
         C::ByHand},
    });
}

// A manager that places the frame where the window was meant to go misses by the same offset each
// time, so the next ask is the last one less the miss: wanted (100,80), found (102,107), asked
// (98,53). A move that does not look like such a miss is the player's and is left alone. Settle
// then names the place where the window stays, and the looks after it ask nothing more.
TEST(WindowManagerDialogueTest, APlaceIsAskedAgainByTheManagersMissButAPlayersMoveStays) {
    // With vtwm the first landing counts: (140,218) for (134,173) is a miss of (6,45), hence
    // (128,128); the last one, (146,263), holds the frame twice. A steady miss of 12 is asked from
    // 80 to 68, 56 and 44, and the fourth look settles at 92. Back from full screen it was the
    // manager that chose the place, so there is no miss to subtract, and (41,80) is asked for as
    // it is. Unmaximise is asked once for each return.
    RunCases({
        {"twm moves the frame to the place asked: corrected by its offset",
         Framed(false, {{Step::PlaceAsked, 0, 100, 80},
                        {Step::Moved, 40, 102, 107},
                        {Step::Configured, 50},
                        {Step::Look, 100, 102, 107},
                        {Step::Look, 250, 102, 107, 0, 0, "MoveTo(98,53)"},
                        {Step::Moved, 390, 100, 80},
                        {Step::Configured, 400},
                        {Step::Look, 700, 100, 80, 0, 0, "Settle(100,80)"}}),
         C::None},
        {"vtwm, back from covering by hand: SDL, sizing the window, asks again where it saw it land, a frame further each time",
         {{Step::Manager, 0, 0, 0},
          {Step::WmState, 0, 1, 0},
          {Step::Cover, 1000, 0, 0, 0, 0, "CoverByHand"},
          {Step::Uncover, 5000, 134, 173},
          {Step::PlaceAsked, 5000, 134, 173},
          {Step::Moved, 5000, 140, 218},
          {Step::Moved, 5030, 146, 263},
          {Step::Configured, 5040},
          {Step::Look, 5300, 146, 263, 0, 0, "MoveTo(128,128)"},
          {Step::Moved, 5300, 134, 173},
          {Step::Configured, 5330},
          {Step::Look, 5600, 134, 173, 0, 0, "Settle(134,173)"}},
         C::None},
        {"a miss as wide as twm's title bar and border, 54 px, is the manager's",
         Framed(false, {{Step::PlaceAsked, 0, 100, 80},
                        {Step::Moved, 40, 100, 134},
                        {Step::Configured, 50},
                        {Step::Look, 250, 100, 134, 0, 0, "MoveTo(100,26)"},
                        {Step::Moved, 390, 100, 80},
                        {Step::Configured, 400},
                        {Step::Look, 700, 100, 80, 0, 0, "Settle(100,80)"}}),
         C::None},
        {"placed by hand where twm already has the frame: no answer, looked at all the same",
         Framed(false, {{Step::PlaceAsked, 100, 0, 0},
                        {Step::Look, 1000, 0, 27},
                        {Step::Look, 2050, 0, 27},
                        {Step::Look, 2100, 0, 27, 0, 0, "MoveTo(0,-27)"},
                        {Step::Moved, 2150, 0, 0},
                        {Step::Configured, 2150},
                        {Step::Look, 2400, 0, 0, 0, 0, "Settle(0,0)"}}),
         C::None},
        {"a manager held up 15 s as a place is asked: its late answer is waited for, and its miss asked again",
         Framed(false, {{Step::PlaceAsked, 100, 129, 148},
                        {Step::Look, 2100, 0, 0},
                        {Step::Look, 4200, 0, 0},
                        {Step::Look, 15000, 0, 0},
                        {Step::Moved, 15500, 130, 168},
                        {Step::Configured, 15500},
                        {Step::Look, 15800, 130, 168, 0, 0, "MoveTo(128,128)"},
                        {Step::Moved, 15900, 129, 148},
                        {Step::Configured, 15900},
                        {Step::Look, 16200, 129, 148, 0, 0, "Settle(129,148)"}}),
         C::None},
        {"a drag by the player while the place is checked",
         Framed(false, {{Step::PlaceAsked, 0, 100, 80},
                        {Step::Configured, 50},
                        {Step::Moved, 300, 300, 80},
                        {Step::Moved, 900, 500, 80},
                        {Step::Configured, 900},
                        {Step::Look, 1200, 500, 80, 0, 0, "Settle(500,80)"},
                        {Step::Configured, 2000},
                        {Step::Look, 3000, 500, 80}}),
         C::None},
        {"a drag by the player after the manager missed",
         Framed(false, {{Step::PlaceAsked, 0, 100, 80},
                        {Step::Moved, 40, 100, 107},
                        {Step::Configured, 40},
                        {Step::Moved, 100, 150, 120},
                        {Step::Configured, 100},
                        {Step::Look, 400, 150, 120, 0, 0, "Settle(150,120)"}}),
         C::None},
        {"moved by the player as soon as it is back from full screen",
         Fullscreen({{Step::Uncover, 1000, 129, 148, 1, 0, "LeaveFullscreen"},
                     {Step::NetWmState, 1100, 0, 0},
                     {Step::Moved, 1100, 129, 148},
                     {Step::Configured, 1100},
                     {Step::Moved, 1150, 42, 100},
                     {Step::Configured, 1150},
                     {Step::Look, 1400, 42, 100, 0, 0, "Settle(42,100)"}}),
         C::None},
        {"moved by the player before twm answered the place asked again",
         Framed(false, {{Step::PlaceAsked, 0, 130, 157},
                        {Step::Moved, 40, 130, 184},
                        {Step::Configured, 40},
                        {Step::Look, 300, 130, 184, 0, 0, "MoveTo(130,130)"},
                        {Step::Moved, 330, 41, 107},
                        {Step::Configured, 330},
                        {Step::Look, 600, 41, 107, 0, 0, "Settle(41,107)"}}),
         C::None},
        {"put back elsewhere from full screen (answered late): asked where it was",
         Fullscreen({{Step::Uncover, 1000, 41, 80, 1, 0, "LeaveFullscreen"},
                     {Step::NetWmState, 3000, 0, 0},
                     {Step::Moved, 3000, 128, 165},
                     {Step::Configured, 3000},
                     {Step::Look, 3100, 128, 165},
                     {Step::Look, 3300, 128, 165, 0, 0, "MoveTo(41,80)"},
                     {Step::Moved, 3400, 41, 80},
                     {Step::Configured, 3400},
                     {Step::Look, 3700, 41, 80, 0, 0, "Settle(41,80)"}}),
         C::None},
        {"back from full screen, the manager held up past the place's bound: the place asked back to is kept for its answer",
         Fullscreen({{Step::Uncover, 1000, 41, 80, 1, 0, "LeaveFullscreen"},
                     {Step::Look, 11100, 0, 0},
                     {Step::Tick, 15000},
                     {Step::NetWmState, 16000, 0, 0},
                     {Step::Moved, 16000, 41, 100},
                     {Step::Configured, 16000},
                     {Step::Look, 16100, 41, 100},
                     {Step::Look, 16300, 41, 100, 0, 0, "MoveTo(41,80)"},
                     {Step::Moved, 16400, 41, 80},
                     {Step::Configured, 16400},
                     {Step::Look, 16700, 41, 80, 0, 0, "Settle(41,80)"}}),
         C::None},
        {"pekwm leaves its maximised states on a window back from full screen: taken off, once",
         Fullscreen({{Step::Uncover, 1000, 129, 148, 1, 0, "LeaveFullscreen"},
                     {Step::NetWmState, 1100, 0, 0, 1, 0, "Unmaximise"},
                     {Step::Moved, 1100, 129, 148},
                     {Step::Configured, 1100},
                     {Step::NetWmState, 1150, 0, 0, 1},
                     {Step::Look, 1400, 129, 148, 0, 0, "Settle(129,148)"},
                     {Step::NetWmState, 1500, 0, 0, 0},
                     // Then dragged, and back from full screen there.
                     {Step::Moved, 2000, 302, 222},
                     {Step::Cover, 3000, 1, 0, 0, 0, "AskFullscreen Probe"},
                     {Step::NetWmState, 3100, 1, 0},
                     {Step::ProbeAnswer, 3101},
                     {Step::Uncover, 4000, 302, 222, 1, 0, "LeaveFullscreen"},
                     {Step::NetWmState, 4100, 0, 0, 1, 0, "Unmaximise"},
                     {Step::Moved, 4100, 302, 222},
                     {Step::Configured, 4100},
                     {Step::Look, 4400, 302, 222, 0, 0, "Settle(302,222)"}}),
         C::None},
        {"a manager that keeps missing is left after a few asks",
         Framed(false, {{Step::PlaceAsked, 0, 100, 80},
                        {Step::Moved, 5, 100, 92},
                        {Step::Configured, 10},
                        {Step::Look, 300, 100, 92, 0, 0, "MoveTo(100,68)"},
                        {Step::Configured, 310},
                        {Step::Look, 600, 100, 92, 0, 0, "MoveTo(100,56)"},
                        {Step::Configured, 610},
                        {Step::Look, 900, 100, 92, 0, 0, "MoveTo(100,44)"},
                        {Step::Configured, 910},
                        {Step::Look, 1200, 100, 92, 0, 0, "Settle(100,92)"}}),
         C::None},
    });
}

// One repeat only: a manager that insists on its own size would otherwise be asked without end,
// each answer setting off the next ask.
TEST(WindowManagerDialogueTest, TheWindowedSizeIsAskedAgainOnceAfterAManagerChangedIt) {
    WindowManagerDialogue dialogue;
    dialogue.SetWindowed({100, 100, 1124, 868});
    // The rectangle is 1124 - 100 by 868 - 100, which is 1024 x 768, so this size is the wanted
    // one. 790 is 22 too high and worth asking about.
    EXPECT_FALSE(dialogue.MayAskWindowedSizeAgain(1024, 768));
    EXPECT_TRUE(dialogue.MayAskWindowedSizeAgain(1024, 790));
    dialogue.NoteWindowedSizeAskedAgain();
    EXPECT_FALSE(dialogue.MayAskWindowedSizeAgain(1024, 790));
    // Moving keeps the size: 41 + 1024 is 1065 and 80 + 768 is 848.
    dialogue.MoveWindowed(41, 80);
    EXPECT_EQ(dialogue.GetWindowed(), (Rect{41, 80, 1065, 848}));
    // Setting the windowed rectangle allows one repeat again, even though the size is the same as
    // before.
    dialogue.SetWindowed({0, 0, 1024, 768});
    EXPECT_TRUE(dialogue.MayAskWindowedSizeAgain(1024, 790));
}
