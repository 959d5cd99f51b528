/*
 * Drives the interface manager through level loads, messages, Escape presses and direct calls, and
 * checks which screen ends up current, visible and holding the input. Most tests swap the game's
 * screens for recording ones, so the order of the manager's calls can be compared as text. A
 * counting clock shows whether pauses taken by overlays are given back. The fixture owns the
 * surroundings: a test activates a manager, sets the level name, calls OnLoad and then acts. Tests
 * that loop over cases deactivate the manager before activating the next, because clock, input and
 * log are shared.
 */
#include "views/InterfaceManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "foundation/util/CommandLineArgs.h"
#include "game/GameAttributes.h"
#include "game/GlobalAttrsManager.h"
#include "game/InterfaceSeams.h"
#include "game/W2DGameFeatureUnit.h"
#include "game/Win32TimeManager.h"
#include "game/Win32TimeSource.h"
#include "gameplay/W2DInputMessages.h"
#include "graphics/input/InputServer.h"
#include "managers/ConfigManager.h"
#include "managers/CursorManager.h"
#include "managers/GameMessages.h"
#include "support/ClassRegistration.h"
#include "ui/LoadFinished.h"
#include "ui/UITestScope.h"
#include "views/BaseLoadingView.h"
#include "views/BasePauseView.h"

namespace {

using Log = std::vector<std::string>;
using IM = InterfaceManagerBase;

// A screen that logs the calls the manager makes, as "<type> <call>".
class RecordingScreen : public ViewContainer {
public:
    // The type is kept as decimal text, so a log entry starts with the screen's number: type 29
    // and the call "show" give "29 show".
    RecordingScreen(Log* log, int32_t type) : _log(log), _type(std::to_string(type)) {}
    // Show, Hide and the two input calls log first and then run the base class, because the tests
    // also read IsVisible and IsInputEnabled from these screens. Logging first keeps the entry
    // ahead of anything the base call might log.
    void Show() override { Note("show"), ViewContainer::Show(); }
    void Hide() override { Note("hide"), ViewContainer::Hide(); }
    void EnableInput() override { Note("enable"), ViewContainer::EnableInput(); }
    void DisableInput() override { Note("disable"), ViewContainer::DisableInput(); }
    // Frames, loads and messages stop at the log. The base class never sees them, so a recording
    // screen does no work of its own that could add calls to the expected lists.
    void OnFrame() override { Note("frame"); }
    void OnLoad() override { Note("load"); }
    void HandleMessage(const Ptr<Messaging::Message>& message) override {
        Note(message->GetClassName().AsCharPtr());
    }

private:
    void Note(const std::string& call) { _log->push_back(_type + " " + call); }

    // Borrowed from the fixture and shared by the recording screens, which is what makes the order
    // of calls across different screens visible.
    Log* _log;
    std::string _type;
};

// The game's manager with recording screens; the loading and pause screens
// are the real classes without a layout.
class RecordingInterfaceManager : public CorvaneInterfaceManager {
public:
    explicit RecordingInterfaceManager(Log* log) : _log(log) {}
    // Types 4 and 7 are missing from the expected logs because the loading and pause screens are
    // real classes that write nothing there. The real loading screen is needed by
    // ReportLoadFinished, which asks it for its message.
    void CreateViews() override {
        for (int32_t type : {IM::MainMenu, IM::PlayScreen, IM::Options, IM::Credits, IM::Escape, IM::ChoosePlayer,
                             IM::Survey, IM::AfterGame}) {
            AddView(type, new RecordingScreen(_log, type));
        }
        AddView(IM::Loading, Ptr<ViewContainer>(BaseLoadingView::Create()));
        AddView(IM::Pause, Ptr<ViewContainer>(BasePauseView::Create()));
    }

private:
    Log* _log;
};

// Counts the pauses the manager holds, and continues without a pause.
class CountingTimeSource : public Win32TimeSource {
public:
    // Pauses add up: survey and escape screen open together give a depth of 2. The call is passed
    // on so the clock really stops.
    void Pause() override { ++depth, Win32TimeSource::Pause(); }
    // A continue at depth 0 is counted apart instead of making depth negative. With one plain
    // counter, a stray continue followed by a pause would end at 0 and look balanced; here it
    // leaves depth 1 and one stray continue.
    void Continue() override {
        if (depth == 0) {
            ++strayContinues;
        } else {
            --depth;
        }
        Win32TimeSource::Continue();
    }
    int depth = 0;
    int strayContinues = 0;
};

// What the manager reads around it: the current level, the time sources, the
// keyboard, and the UI with the demo's layouts below "export:ui/".
class InterfaceManagerTest : public ::testing::Test {
public:  // the escape table's set-up steps reach in
    // The clock has to be attached before a manager is activated, so that pauses are counted from
    // the first one on.
    InterfaceManagerTest() {
        _time->AttachTimeSource(_clock.Cast<Win32TimeSource>());
        _input->Open();
    }
    // Some tests never set a manager and others deactivate it themselves, hence both checks.
    // Deactivation comes before the input closes and the clock is removed, so pauses still held
    // are continued on a clock that is attached.
    ~InterfaceManagerTest() override {
        if (_manager.IsValid() && _manager->IsActive()) {
            _manager->OnDeactivate();
        }
        _input->Close();
        _time->RemoveTimeSource(_clock.Cast<Win32TimeSource>());
    }

    // Activation leaves the start-up loading screen waiting for a report. It is finished here so
    // that tests begin without an active load screen, which would otherwise keep Escape from
    // opening anything.
    void Activate(const Ptr<InterfaceManagerBase>& manager) {
        _manager = manager;
        _manager->OnActivate();
        ReportLoadFinished();
    }
    // What the renderer does once the level is on screen: the loading screen
    // lets go of its message on its next frame (the start-up one included).
    void ReportLoadFinished() {
        // The cast holds for both managers used here: the recording one adds a BaseLoadingView
        // itself, and the test of the ten screens checks the type for the real one.
        auto* loading = static_cast<BaseLoadingView*>(View(IM::Loading));
        const Ptr<CoreUI::LoadFinished> message = loading->GetLoadFinished();
        // Without a pending load there is no message, and the call does nothing.
        if (message.IsValid()) {
            message->SetFinished(true);
            message->SetHandled(true);
            // The frame goes straight to the loading screen, not through the manager, so no
            // "frame" entry of another screen lands in the log.
            loading->OnFrame();
        }
    }
    void ActivateRecording() { Activate(new RecordingInterfaceManager(&_log)); }
    void LoadLevel(const char* level) {
        // The manager takes the level from this global attribute, so the name must be set before
        // OnLoad.
        _globals->SetString(Attr::CurrentLevel, level);
        _manager->OnLoad();
    }
    // One frame in which Escape went down.
    void PressEscape() {
        // The manager's frame has to fall between the key's down event and the end of the input
        // frame, or it would not see the press. The release and the new frame afterwards let a
        // second call count as a fresh press and not as a held key.
        _input->BeginFrame();
        Input::InputEvent down(Input::InputEvent::KeyDown);
        down.SetKeyCode(9);
        _input->PutEvent(down);
        _manager->OnFrame();
        Input::InputEvent up(Input::InputEvent::KeyUp);
        up.SetKeyCode(9);
        _input->PutEvent(up);
        _input->EndFrame();
        _input->BeginFrame();
    }
    // Without a fill function the message goes out with its default fields. Tests rely on this: a
    // plain SetEscape refuses the escape screen, since its enabled flag starts as false. The
    // message is handed over directly, without asking AcceptsMessage.
    template <class MESSAGE>
    void Send(const std::function<void(MESSAGE&)>& fill = nullptr) {
        Ptr<MESSAGE> message = MESSAGE::Create();
        if (fill) {
            fill(*message);
        }
        _manager->HandleMessage(message.template Cast<Messaging::Message>());
    }
    void SetEscapeWindow(bool show) {
        Send<W2DGameFeature::SetEscapeWindow>([show](W2DGameFeature::SetEscapeWindow& m) { m.show = show; });
    }
    ViewContainer* View(int32_t type) const { return _manager->GetView(type); }

    UITest::Scope _scope{CORVANE_DEMO_DATA};
    Ptr<GlobalAttrsManager> _globals = GlobalAttrsManager::Create();
    Ptr<Win32TimeManager> _time = Win32TimeManager::Create();
    Ptr<CountingTimeSource> _clock{new CountingTimeSource()};
    Ptr<Input::InputServer> _input = Input::InputServer::Create();
    // Declared after the scope, the globals, the clock and the input, so this reference is dropped
    // before theirs.
    Ptr<InterfaceManagerBase> _manager;
    Log _log;
};

// Both Instance calls must give the same object although they belong to different classes of the
// hierarchy. The local pointer is the last reference, so clearing it destroys the manager and must
// empty both.
TEST_F(InterfaceManagerTest, ClassesAndSingletons) {
    TestSupport::ExpectRegistered({"InterfaceManagerBase", "INMB", "Game::Manager"});
    TestSupport::ExpectRegistered({"CorvaneInterfaceManager", "CINM", "InterfaceManagerBase"});
    TestSupport::ExpectRegistered({"InterfaceManager", "IFMA", "CorvaneInterfaceManager"});
    Ptr<InterfaceManager> manager = InterfaceManager::Create();
    EXPECT_EQ(InterfaceManager::Instance(), manager.Get());
    EXPECT_EQ(InterfaceManagerBase::Instance(), manager.Get());
    manager = nullptr;
    EXPECT_EQ(InterfaceManager::Instance(), nullptr);
    EXPECT_EQ(InterfaceManagerBase::Instance(), nullptr);
}

TEST_F(InterfaceManagerTest, TheGameCreatesItsTenScreensHiddenAndPicksOneByLevel) {
    Activate(Ptr<InterfaceManagerBase>(InterfaceManager::Create()));
    // The numbers are written out, gaps included, so a changed type value shows up here.
    const int32_t types[] = {0, 1, 2, 3, 4, 5, 6, 7, 18, 29};
    for (int32_t type : types) {
        SCOPED_TRACE(type);
        ASSERT_NE(View(type), nullptr);
        EXPECT_FALSE(View(type)->IsVisible());
        // The main menu asks before the game ends and tells of files set aside:
        // a window of its own for each.
        EXPECT_EQ(View(type)->GetOwnWindows().Size(), type == IM::MainMenu ? 3 : 1);
    }
    EXPECT_TRUE(View(IM::Loading)->IsA(BaseLoadingView::RTTI));

    struct Case {
        const char* level;
        int32_t current;
    };
    // The cases run on one manager, so each starts from the screen the one before left. The
    // after-game marker counts anywhere in the name: the sixth case has text before and after it.
    // A name with no special meaning, such as "garden", gives the play screen.
    const Case cases[] = {
        {"menu_final", IM::MainMenu},
        {"hall", IM::PlayScreen},
        {"credits", IM::Credits},
        {"garden", IM::PlayScreen},
        {"Ziva_zeved_Edov_3", IM::AfterGame},
        {"end_Ziva_zeved_Edov_3b", IM::AfterGame},
        {"menu_final", IM::MainMenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LoadLevel(c.level);
        EXPECT_EQ(_manager->GetCurrentInterface(), c.current);
        // These four are the screens a level can pick in the cases above. Both the screen's own
        // flag and its first window must agree, since either could be left behind.
        for (int32_t type : {IM::MainMenu, IM::PlayScreen, IM::Credits, IM::AfterGame}) {
            EXPECT_EQ(View(type)->IsVisible(), type == c.current) << "screen " << type;
            EXPECT_EQ(View(type)->GetOwnWindows()[0]->IsHidden(), type != c.current) << "screen " << type;
        }
    }
}

TEST_F(InterfaceManagerTest, LevelLoadSwitchesThenLoadsTheScreen) {
    ActivateRecording();
    struct Case {
        const char* level;
        Log calls;
    };
    // A switch makes four calls: the previous screen gets its input back, the current one is
    // hidden, and the new one is shown and enabled. Before "credits" the previous screen is 0 and
    // the current one 1, hence "0 enable" and the second "1 hide". The load call comes last, when
    // the screen is already current.
    const Case cases[] = {
        {"menu_final", {"0 show", "0 load"}},  // 0 is current from the start
        {"hall", {"0 enable", "0 hide", "1 show", "1 enable", "1 load"}},
        // The play screen is hidden for the credits even when another is current.
        {"credits", {"1 hide", "0 enable", "1 hide", "3 show", "3 enable", "3 load"}},
        {"x_Ziva_zeved_Edov_3", {"1 enable", "3 hide", "29 show", "29 enable", "29 load"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        _log.clear();
        LoadLevel(c.level);
        EXPECT_EQ(_log, c.calls);
    }
}

TEST_F(InterfaceManagerTest, SetInterfaceLaysOverlaysAndSwitches) {
    ActivateRecording();
    struct Step {
        int32_t type;
        Log calls;
        int32_t current;
        int32_t previous;
    };
    // The steps build on each other. Options and ChoosePlayer are overlays: the screen below loses
    // its input but is not hidden, and the overlay becomes current. Leaving for Credits then
    // enables 0, the previous screen, and hides 2, the current one. Types without a screen must
    // leave both current and previous as they were.
    const Step steps[] = {
        {IM::MainMenu, {"0 show"}, 0, 0},                                 // the current type only shows
        {IM::Options, {"0 disable", "2 show"}, 2, 0},                     // overlay: 0 stays visible
        {IM::Credits, {"0 enable", "2 hide", "3 show", "3 enable"}, 3, 2},  // 0 gets its input back, not hidden
        {IM::ChoosePlayer, {"3 disable", "6 show"}, 6, 3},
        {IM::PlayScreen, {"3 enable", "6 hide", "1 show", "1 enable"}, 1, 6},
        {IM::ChooseMode, {}, 1, 6},  // a name without a screen: nothing changes
        {IM::Dossie, {}, 1, 6},
        {42, {}, 1, 6},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.type);
        _log.clear();
        _manager->SetInterface(step.type);
        EXPECT_EQ(_log, step.calls);
        EXPECT_EQ(_manager->GetCurrentInterface(), step.current);
        EXPECT_EQ(_manager->GetPreviousInterface(), step.previous);
    }
    _log.clear();
    // Showing or hiding a type that has no screen is ignored without touching the others.
    _manager->ShowInterface(IM::Final);
    _manager->HideInterface(19);
    EXPECT_TRUE(_log.empty());
}

TEST_F(InterfaceManagerTest, SetInterfaceMessageSwitchesShowsOrHidesAndPassesOn) {
    ActivateRecording();
    // The log is cleared first, so the result holds the calls of this one message.
    auto setInterface = [this](const char* name, bool visible) {
        _log.clear();
        Send<W2DGameFeature::SetInterface>([&](W2DGameFeature::SetInterface& m) {
            m.interface = name;
            m.visible = visible;
        });
        // Keep the manager's own calls and one screen's copy of the message.
        Log calls;
        for (const std::string& entry : _log) {
            // A match at position 0 means the entry belongs to screen 0. Its copy stands for the
            // whole round of messages, which would otherwise add eight entries to each
            // expectation.
            if (entry.find("W2DGameFeature") == std::string::npos || entry.rfind("0 ", 0) == 0) {
                calls.push_back(entry);
            }
        }
        return calls;
    };
    // With an empty name the message acts on the current screen: it is hidden or shown without a
    // switch, and the message is passed on afterwards.
    EXPECT_EQ(setInterface("", false), (Log{"0 hide", "0 W2DGameFeature::SetInterface"}));
    EXPECT_EQ(_manager->GetCurrentInterface(), IM::MainMenu);
    EXPECT_EQ(setInterface("", true), (Log{"0 show", "0 W2DGameFeature::SetInterface"}));
    // The first four calls are the switch from 0 to 1. The visible flag then applies to the screen
    // that is now current, which gives the second "1 show".
    EXPECT_EQ(setInterface("PlayScreen", true),
              (Log{"0 enable", "0 hide", "1 show", "1 enable", "1 show", "0 W2DGameFeature::SetInterface"}));
    // ChooseMode is a known name without a screen, so no switch happens and the flag still applies
    // to the play screen.
    EXPECT_EQ(setInterface("ChooseMode", true), (Log{"1 show", "0 W2DGameFeature::SetInterface"}));
    EXPECT_EQ(_manager->GetCurrentInterface(), IM::PlayScreen);
    // An unknown name ends the process with code 3. The check runs in a child process, so this
    // manager is unaffected.
    EXPECT_EXIT(setInterface("Nonsense", true), ::testing::ExitedWithCode(3), "Unknown interface type!.*Nonsense");
}

TEST_F(InterfaceManagerTest, MessagesReachEveryScreenInTypeOrderExceptTheOnesItKeeps) {
    ActivateRecording();
    _log.clear();
    Send<W2DGameFeature::SetTask>();
    EXPECT_EQ(_log, (Log{"0 W2DGameFeature::SetTask", "1 W2DGameFeature::SetTask", "2 W2DGameFeature::SetTask",
                         "3 W2DGameFeature::SetTask", "5 W2DGameFeature::SetTask", "6 W2DGameFeature::SetTask",
                         "18 W2DGameFeature::SetTask", "29 W2DGameFeature::SetTask"}));
    _log.clear();
    Send<W2DInputFeature::KeyPressed>();
    Send<W2DGameFeature::SetEscape>();
    Send<W2DGameFeature::SetEscape>([](W2DGameFeature::SetEscape& m) { m.enabled = true; });
    SetEscapeWindow(false);
    // The log may hold calls the manager makes while handling these messages. What must not appear
    // is a message's class name, which would mean it was passed on to a screen.
    for (const std::string& entry : _log) {
        EXPECT_EQ(entry.find("W2DGameFeature"), std::string::npos) << entry;
        EXPECT_EQ(entry.find("W2DInputFeature"), std::string::npos) << entry;
    }

    const Messaging::Id* accepted[] = {
        &W2DGameFeature::MiniGameFinished::MessageId, &W2DGameFeature::MiniGameStarted::MessageId,
        &W2DGameFeature::StartAddingItemToInventoryMsg::MessageId, &W2DGameFeature::ShowLoadScreen::MessageId,
        &W2DGameFeature::HideLoadScreen::MessageId, &W2DGameFeature::SetEscapeWindow::MessageId,
        &W2DInputFeature::KeyPressed::MessageId, &W2DGameFeature::SetEscape::MessageId,
        &W2DGameFeature::SetSurveyWindow::MessageId,
    };
    for (const Messaging::Id* id : accepted) {
        EXPECT_TRUE(_manager->AcceptsMessage(*id));
    }
    // SetTask was passed on above although it is not accepted: HandleMessage does not limit itself
    // to the ids that AcceptsMessage confirms.
    EXPECT_FALSE(_manager->AcceptsMessage(W2DGameFeature::SetTask::MessageId));
}

// Each case gets a new manager and level, then an optional set-up step, then one press. Blocked
// input stops the escape screen from opening but not from closing. On the menu and credits levels
// the key can close the options but never brings up the escape screen.
TEST_F(InterfaceManagerTest, EscapeKeyByLevelAndState) {
    struct Case {
        const char* what;
        const char* level;
        std::function<void(InterfaceManagerTest&)> before;
        bool escapeAfter;
        bool optionsAfter;
        int pausesAfter;
    };
    const Case cases[] = {
        {"menu: nothing", "menu_final", nullptr, false, false, 0},
        {"menu: closes options only", "menu_final", [](InterfaceManagerTest& t) { t._manager->ShowOptions(); },
         false, false, 0},
        {"credits: closes options only", "credits", [](InterfaceManagerTest& t) { t._manager->ShowOptions(); },
         false, false, 0},
        {"play: opens escape", "hall", nullptr, true, false, 1},
        {"play: closes escape", "hall", [](InterfaceManagerTest& t) { t._manager->ShowEscape(); }, false, false, 0},
        {"play: closes the escape screen's options and escape at once", "hall",
         [](InterfaceManagerTest& t) {
             t._manager->ShowEscape();
             t._manager->ShowOptions();
         },
         false, false, 0},
        {"play, input blocked: never opens", "hall",
         [](InterfaceManagerTest& t) { t._manager->SetInputBlocked(true); }, false, false, 0},
        {"play, input blocked: closes", "hall",
         [](InterfaceManagerTest& t) {
             t._manager->ShowEscape();
             t._manager->SetInputBlocked(true);
         },
         false, false, 0},
        {"play, escape refused", "hall", [](InterfaceManagerTest& t) { t.Send<W2DGameFeature::SetEscape>(); },
         false, false, 0},
        {"play, load screen up", "hall",
         [](InterfaceManagerTest& t) {
             // This is the function the manager installs on activation; with the load screen up,
             // the press must open nothing and take no pause.
             Game::Interface().showLoadScreen("Load", "study");
         },
         false, false, 0},
        // The survey keeps its pause and the screen below stays without input.
        {"play, survey up", "hall", [](InterfaceManagerTest& t) { t.Send<W2DGameFeature::SetSurveyWindow>(); }, true,
         false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActivateRecording();
        LoadLevel(c.level);
        if (c.before) {
            c.before(*this);
        }
        PressEscape();
        EXPECT_EQ(_manager->IsEscapeShown(), c.escapeAfter);
        EXPECT_EQ(_manager->IsOptionsShown(), c.optionsAfter);
        EXPECT_EQ(_clock->depth, c.pausesAfter);
        EXPECT_EQ(_clock->strayContinues, 0);
        // The first screen was only shown, never given its input.
        const bool firstScreen = std::string(c.level) == "menu_final" && !c.before;
        // The current screen has input exactly when no overlay holds a pause, apart from the
        // untouched first menu. In the second case the same menu does have input, because closing
        // the options gave it back.
        EXPECT_EQ(View(_manager->GetCurrentInterface())->IsInputEnabled(), c.pausesAfter == 0 && !firstScreen);
        // The clock outlives the manager, so a pause left over here would also spoil the counts of
        // the next case.
        _manager->OnDeactivate();
        // Deactivation ends the pauses the overlays held.
        EXPECT_EQ(_clock->depth, 0);
        EXPECT_EQ(_clock->strayContinues, 0);
    }
}

TEST_F(InterfaceManagerTest, EscapeTwiceStopsAndRestartsTheGameTime) {
    ActivateRecording();
    LoadLevel("hall");
    // The first update brings the time to 0.5. The second falls into the pause, so the time must
    // still be 0.5 after it.
    _clock->UpdateTime(0.5, 1);
    PressEscape();
    EXPECT_TRUE(_clock->IsPaused());
    _clock->UpdateTime(0.5, 2);
    EXPECT_DOUBLE_EQ(_clock->GetTime(), 0.5);
    _log.clear();
    PressEscape();
    EXPECT_FALSE(_clock->IsPaused());
    EXPECT_FALSE(_manager->IsEscapeShown());
    // The pause screen closes with the escape screen; the play screen gets the mouse back.
    EXPECT_NE(std::find(_log.begin(), _log.end(), "1 enable"), _log.end());
    // These searches check that the calls happened, not in which order.
    EXPECT_NE(std::find(_log.begin(), _log.end(), "5 hide"), _log.end());
    EXPECT_NE(std::find(_log.begin(), _log.end(), "1 W2DGameFeature::HidePauseScreen"), _log.end());
}

// Overlay requests in any order and repetition: every pause is continued once.
TEST_F(InterfaceManagerTest, OverlaySequencesContinueEveryPauseOnce) {
    enum Op { EscOn, EscOff, Allow, Refuse, Survey, SurveyOff, Key, OptOn, OptOff };
    // Taking the second row, the depth runs 1, 1, 2, 1, 0, 0: the repeated survey adds no pause,
    // the first key opens the escape screen over it, the second closes it, and the repeated
    // SurveyOff continues nothing.
    const std::vector<std::vector<Op>> sequences = {
        {EscOn, EscOn, EscOff, EscOff},
        {Survey, Survey, Key, Key, SurveyOff, SurveyOff},
        {Survey, Key, SurveyOff, Key},
        {Refuse, Key, EscOn, Allow, EscOn, Refuse, Key, Key},
        {OptOn, OptOn, Key, OptOff, Key},
        {EscOn, OptOn, Survey, EscOff, OptOff, Key, SurveyOff},
        {Key, Survey, OptOn, Key, Key, Key, EscOff, SurveyOff, OptOff},
    };
    for (size_t i = 0; i < sequences.size(); i++) {
        SCOPED_TRACE(i);
        ActivateRecording();
        LoadLevel("hall");
        for (Op op : sequences[i]) {
            switch (op) {
            // This goes through the message, so an earlier Refuse makes it do nothing until Allow.
            case EscOn: SetEscapeWindow(true); break;
            case EscOff: SetEscapeWindow(false); break;
            case Allow: Send<W2DGameFeature::SetEscape>([](W2DGameFeature::SetEscape& m) { m.enabled = true; }); break;
            case Refuse: Send<W2DGameFeature::SetEscape>(); break;
            case Survey: Send<W2DGameFeature::SetSurveyWindow>(); break;
            case SurveyOff: _manager->HideSurvey(); break;
            case Key: PressEscape(); break;
            case OptOn: _manager->ShowOptions(); break;
            case OptOff: _manager->HideOptions(); break;
            }
            // The expected depth is taken from the manager's own answers after each step: one
            // pause for each open overlay, however often it was asked for. The play screen gets
            // its input back when the last overlay is gone, not the first.
            const int overlays = int(_manager->IsEscapeShown()) + int(_manager->IsOptionsShown()) +
                                 int(_manager->IsSurveyShown());
            EXPECT_EQ(_clock->depth, overlays);
            EXPECT_EQ(View(IM::PlayScreen)->IsInputEnabled(), overlays == 0);
        }
        // Whatever the sequence left open is closed here. Overlays that are already closed get the
        // request too and must not continue a second time, which would count as stray.
        SetEscapeWindow(false);
        _manager->HideOptions();
        _manager->HideSurvey();
        EXPECT_EQ(_clock->depth, 0);
        EXPECT_EQ(_clock->strayContinues, 0);
        _manager->OnDeactivate();
    }
}

TEST_F(InterfaceManagerTest, TheCursorIsInItsEscapeMenuModeWhileTheEscapeScreenIsUp) {
    // Created before the press, so that it is there to receive the change of mode.
    Ptr<CursorManager> cursors = CursorManager::Create();
    ActivateRecording();
    LoadLevel("hall");
    PressEscape();
    EXPECT_TRUE(cursors->IsEscapeMenu());
    PressEscape();
    EXPECT_FALSE(cursors->IsEscapeMenu());
}

TEST_F(InterfaceManagerTest, TheAfterGameMarkerComesFromTheConfiguration) {
    Ptr<ConfigManager> config = ConfigManager::Create();
    // The configured marker replaces the built-in one instead of adding to it: "garden_epilogue"
    // now gives the after-game screen, and the name that did so by default falls back to the play
    // screen.
    config->SetString("content", "aftergame_marker", "epilogue", false);
    ActivateRecording();
    LoadLevel("garden_epilogue");
    EXPECT_EQ(_manager->GetCurrentInterface(), IM::AfterGame);
    LoadLevel("Ziva_zeved_Edov_3");
    EXPECT_EQ(_manager->GetCurrentInterface(), IM::PlayScreen);
}

TEST_F(InterfaceManagerTest, OnStateLeaveAllowsEscapeAgain) {
    ActivateRecording();
    LoadLevel("hall");
    // The default message refuses the escape screen, so the first request below fails. The same
    // request succeeds after OnReset with no allowing message in between, so the reset itself
    // lifts the refusal.
    Send<W2DGameFeature::SetEscape>();
    SetEscapeWindow(true);
    EXPECT_FALSE(_manager->IsEscapeShown());
    _manager->OnReset();
    SetEscapeWindow(true);
    EXPECT_TRUE(_manager->IsEscapeShown());
}

TEST_F(InterfaceManagerTest, FramesGoToTheCurrentLoadingAndOptionsScreens) {
    ActivateRecording();
    LoadLevel("hall");
    _log.clear();
    _manager->OnFrame();
    EXPECT_EQ(_log, (Log{"1 frame"}));
    _manager->ShowOptions();
    _log.clear();
    _manager->OnFrame();
    // The options lie over the play screen without stopping its frames, and the screen below gets
    // its frame first.
    EXPECT_EQ(_log, (Log{"1 frame", "2 frame"}));
    _manager->HideOptions();
    Game::Interface().showLoadScreen("Load", "study");
    _log.clear();
    _manager->OnFrame();
    // While the load screen is up the play screen gets no frames. The loading screen's own frame
    // is not in the log because that screen is the real class.
    EXPECT_TRUE(_log.empty());
}

TEST_F(InterfaceManagerTest, QueriesAndSeams) {
    // The seams are function slots through which other code reaches the manager. They are empty
    // before activation, filled by it and emptied again by deactivation.
    EXPECT_FALSE(static_cast<bool>(Game::Interface().showLoadScreen));
    EXPECT_FALSE(static_cast<bool>(UI::Seams().isLoadScreenShown));
    ActivateRecording();
    const Game::InterfaceSeams& seams = Game::Interface();
    // These are assertions that end the test, because the slots are called further down and must
    // not be empty then.
    ASSERT_TRUE(static_cast<bool>(seams.showLoadScreen));
    ASSERT_TRUE(static_cast<bool>(UI::Seams().isLoadScreenShown));
    EXPECT_FALSE(_manager->IsLoadScreenActive());
    EXPECT_TRUE(seams.isReadyForLevelSwitch());

    seams.showLoadScreen("Load", "hall");
    EXPECT_TRUE(_manager->IsLoadScreenActive());
    EXPECT_TRUE(seams.isLoadScreenActive());
    EXPECT_TRUE(UI::Seams().isLoadScreenShown());
    EXPECT_TRUE(View(IM::Loading)->IsVisible());
    // Asking for "Clean" does not take the load screen down. It stays active until the load is
    // reported as finished, so a caller must not treat this request as the end of loading.
    seams.showLoadScreen("Clean", "hall");
    EXPECT_TRUE(_manager->IsLoadScreenActive());  // until the renderer reports
    ReportLoadFinished();
    EXPECT_FALSE(_manager->IsLoadScreenActive());

    EXPECT_FALSE(_manager->IsPauseShown());
    Send<W2DGameFeature::ShowPauseScreen>();
    EXPECT_TRUE(_manager->IsPauseShown());
    EXPECT_TRUE(seams.isPauseShown());
    Send<W2DGameFeature::HidePauseScreen>();
    EXPECT_FALSE(_manager->IsPauseShown());

    EXPECT_FALSE(_manager->IsInputBlocked());
    _manager->SetInputBlocked(true);
    EXPECT_TRUE(_manager->IsInputBlocked());
    EXPECT_FALSE(_manager->IsChooseModeShown());

    // The queries must still answer after deactivation, with false, although the slots are gone.
    // The fixture's destructor then finds an inactive manager and does not deactivate it twice.
    _manager->OnDeactivate();
    EXPECT_FALSE(static_cast<bool>(Game::Interface().showLoadScreen));
    EXPECT_FALSE(static_cast<bool>(Game::Interface().isPauseShown));
    EXPECT_FALSE(static_cast<bool>(UI::Seams().isLoadScreenShown));
    EXPECT_FALSE(_manager->IsLoadScreenActive());
    EXPECT_FALSE(_manager->IsPauseShown());
}

TEST_F(InterfaceManagerTest, CheatModeComesFromTheExactArgument) {
    struct Case {
        const char* commandLine;
        bool cheats;
    };
    // The word must match as a whole argument, with the same case and no dash, but may stand
    // anywhere: in the second case it counts although it follows an option.
    const Case cases[] = {
        {"game cheats", true},
        {"game -headless cheats -frames 2", true},
        {"game Cheats", false},
        {"game -cheats", false},
        {"game", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        // The unit carries the command line and is made anew for each case. Its arguments are set
        // before the manager is activated, and it lives until the case ends.
        Ptr<W2DGameFeatureUnit> unit = W2DGameFeatureUnit::Create();
        unit->SetCmdLineArgs(Util::CommandLineArgs(c.commandLine));
        ActivateRecording();
        EXPECT_EQ(_manager->IsCheatMode(), c.cheats);
        _manager->OnDeactivate();
    }
}

} // namespace
