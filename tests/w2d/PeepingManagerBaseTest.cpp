#include "w2d/PeepingManagerBase.h"

#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "game/GlobalAttrsManager.h"
#include "gameplay/W2DInputManager.h"
#include "graphics/input/InputServer.h"
#include "graphics/input/Mouse.h"
#include "managers/GameMessages.h"
#include "views/BasePauseView.h"
#include "views/InterfaceManagerBase.h"
#include "views/ViewContainer.h"

#include <gtest/gtest.h>

namespace {

// Frames until the move is handled, and the offset it ends at.
struct AnchorRun {
    int frames = 0;
    float offset = 0.0f;
};

AnchorRun RunAnchorMove(PeepingManagerBase& manager, int target) {
    Ptr<W2DGameFeature::MoveToAnchor> move = W2DGameFeature::MoveToAnchor::Create();
    move->target = target;
    manager.MoveToAnchor(move);
    AnchorRun run;
    while (!move->Handled() && run.frames < 1000) {
        manager.OnFrame();
        run.frames++;
    }
    run.offset = manager.GetScrollOffset();
    return run;
}

// The fault of a fixed direction: from beyond the band a move went away
// for ever. Every move now ends in its band, whatever the start.
TEST(PeepingManagerBaseTest, AnchorMovesFromBeyondTheirBandComeBackAndEnd) {
    const struct {
        float start;
        int target;
    } cases[] = {{600.0f, 1}, {-700.0f, -1}, {513.0f, 0}, {-600.0f, 0}, {508.0f, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        Ptr<PeepingManagerBase> manager = PeepingManagerBase::Create();
        manager->OnActivate();
        manager->ScrollBy(c.start);
        const AnchorRun run = RunAnchorMove(*manager, c.target);
        ASSERT_LT(run.frames, 1000);
        const float low = c.target == 1 ? 500.0f : (c.target == -1 ? -512.0f : 0.0f);
        EXPECT_GE(run.offset, low);
        EXPECT_LE(run.offset, low + (c.target == 0 ? 10.0f : 12.0f));
        manager->OnDeactivate();
    }
}

TEST(PeepingManagerBaseTest, AnchorMovesStepTenUnitsAFrameIntoTheirBand) {
    struct Case {
        float start;
        int target;
        int frames;  // including the frame that finds the offset in the band
        float end;
    };
    const Case cases[] = {
        {0.0f, 1, 51, 500.0f},     // "leftborder": 50 steps of +10
        {0.0f, -1, 51, -500.0f},   // "rightborder"
        {-37.0f, 0, 5, 3.0f},      // "centre": -27, -17, -7, 3
        {505.0f, 1, 1, 505.0f},    // already in the band
        {512.0f, 1, 1, 512.0f},    // bounds included
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        SCOPED_TRACE(c.target);
        Ptr<PeepingManagerBase> manager = PeepingManagerBase::Create();
        manager->OnActivate();
        manager->ScrollBy(c.start);
        const AnchorRun run = RunAnchorMove(*manager, c.target);
        EXPECT_EQ(run.frames, c.frames);
        EXPECT_FLOAT_EQ(run.offset, c.end);
        EXPECT_FALSE(manager->IsAutoScrolling());
        manager->OnDeactivate();
    }
}

TEST(PeepingManagerBaseTest, OnlyMoveToAnchorStartsAMoveAndTheScrollLockIsKept) {
    Ptr<PeepingManagerBase> manager = PeepingManagerBase::Create();
    EXPECT_EQ(PeepingManagerBase::Instance(), manager.Get());
    manager->MoveToAnchor(W2DGameFeature::ShowPauseScreen::Create());
    EXPECT_FALSE(manager->IsAutoScrolling());
    manager->SetScrollLocked(true);
    EXPECT_TRUE(manager->IsScrollLocked());
    // A running border move still completes while locked.
    EXPECT_EQ(RunAnchorMove(*manager, 1).offset, 500.0f);
}

// The manager with a mouse, a game clock and the globals of the level
// "hall"; each frame moves the mouse, steps the clock and runs the update.
class PeepingScroll : public ::testing::Test {
protected:
    PeepingScroll() {
        _input->Open();
        SetGlobal(Attr::CurrentLevel, "hall");
        _manager->OnActivate();
        _manager->OnLoad();
    }
    ~PeepingScroll() override {
        _manager->OnDeactivate();
        _input->Close();
    }
    void SetGlobal(const Attr::AttributeDefinition& attr, const char* value) {
        _globals->attributes.SetAttr(Attr::Attribute(attr, Util::Variant(Util::String(value))));
    }
    Util::String Offsets() const {
        return _globals->attributes.HasAttr(Attr::Offset) ? _globals->attributes.GetAttr(Attr::Offset).GetString()
                                                          : Util::String();
    }
    // Release: the frame after the button went up. LetGo: the frame it goes
    // up, which the mouse still reports as held.
    enum Button { Up, Press, Held, Release, LetGo };
    void Frame(float x, double dt = 0.02, Button button = Up, float y = 300.0f) {
        Input::Mouse& mouse = *_input->GetDefaultMouse();
        mouse.OnBeginFrame();
        Input::InputEvent move(Input::InputEvent::MouseMove);
        move.SetPixelPosition(Math::float2(x, y));
        mouse.OnEvent(move);
        if (button == Press || button == Release || button == LetGo) {
            Input::InputEvent event(button == Press ? Input::InputEvent::MouseButtonDown
                                                    : Input::InputEvent::MouseButtonUp);
            event.SetMouseButton(0);
            event.SetPixelPosition(Math::float2(x, y));
            mouse.OnEvent(event);
            if (button == Release) {
                mouse.OnBeginFrame();  // the release frame has the button up
            }
        }
        _clock->UpdateTime(dt, ++_frameId);
        _manager->OnFrame();
    }
    // The offset change of one frame.
    float Scrolled(float x, double dt = 0.02, Button button = Up) {
        const float before = _manager->GetScrollOffset();
        Frame(x, dt, button);
        return _manager->GetScrollOffset() - before;
    }

    Ptr<Input::InputServer> _input = Input::InputServer::Create();
    Ptr<GameTimeSource> _clock = GameTimeSource::Create();
    Ptr<GlobalAttrsManager> _globals = GlobalAttrsManager::Create();
    Ptr<W2DInputManager> _inputManager = W2DInputManager::Create();
    Ptr<PeepingManagerBase> _manager = PeepingManagerBase::Create();
    uint32_t _frameId = 0;
};

TEST_F(PeepingScroll, TheEdgesScrollByTheirStrengthAndStopAtTheLimit) {
    const struct {
        float x;
        double dt;
        float scrolled;
    } cases[] = {
        {0.0f, 0.02, 4.0f},      {25.0f, 0.02, 2.0f},  {50.0f, 0.02, 0.0f},  {500.0f, 0.02, 0.0f},
        {1024.0f, 0.02, -4.0f},  {1030.0f, 0.02, -4.0f},  // strength counts as 1
        {0.0f, 2.0, 2.0f},       // a stall of 2 s counts as 0.01 s
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_FLOAT_EQ(Scrolled(c.x, c.dt), c.scrolled);
    }
    _manager->ScrollBy(510.0f - _manager->GetScrollOffset());
    EXPECT_FLOAT_EQ(Scrolled(0.0f), 2.0f);
    EXPECT_FLOAT_EQ(_manager->GetScrollOffset(), 512.0f);
    EXPECT_FLOAT_EQ(Scrolled(0.0f), 0.0f);
    _manager->SetScrollLocked(true);
    EXPECT_FLOAT_EQ(Scrolled(1024.0f), 0.0f);
}

// A focus change or a switch to full screen resets the mouse, which puts its
// position at (0, 0), on the left edge: the scene waits for the pointer to
// say where it is before it scrolls from an edge again.
TEST_F(PeepingScroll, AResetPointerScrollsNothingUntilItMoves) {
    Frame(500.0f);
    Input::Mouse& mouse = *_input->GetDefaultMouse();
    for (Input::InputEvent::Type reset :
         {Input::InputEvent::FocusLost, Input::InputEvent::FocusGained, Input::InputEvent::Reset}) {
        mouse.OnEvent(Input::InputEvent(reset));
        for (int frame = 0; frame < 3; frame++) {
            const float before = _manager->GetScrollOffset();
            mouse.OnBeginFrame();
            _clock->UpdateTime(0.02, ++_frameId);
            _manager->OnFrame();
            EXPECT_FLOAT_EQ(_manager->GetScrollOffset(), before);
        }
    }
    EXPECT_FLOAT_EQ(Scrolled(0.0f), 4.0f);
}

TEST_F(PeepingScroll, ADragStartsAfterHalfASecondOrTwentyFiveUnits) {
    Frame(500.0f, 0.1, Press);
    EXPECT_FLOAT_EQ(Scrolled(510.0f, 0.1, Held), 0.0f);
    EXPECT_FLOAT_EQ(Scrolled(520.0f, 0.1, Held), 0.0f);  // 20 units within 0.3 s
    EXPECT_FALSE(_inputManager->IsInputBlocked());
    Frame(520.0f, 0.3, Held);  // held 0.6 s: every move now drags
    EXPECT_FLOAT_EQ(Scrolled(530.0f, 0.02, Held), 10.0f);
    EXPECT_TRUE(_inputManager->IsInputBlocked());
    EXPECT_TRUE(_manager->IsScrolling());
    EXPECT_FLOAT_EQ(Scrolled(500.0f, 0.02, Held), -30.0f);
    Frame(500.0f, 0.02, Release);
    EXPECT_FALSE(_inputManager->IsInputBlocked());

    // 30 units within 0.2 s: the next movement drags.
    Frame(500.0f, 0.05, Press);
    EXPECT_FLOAT_EQ(Scrolled(530.0f, 0.05, Held), 0.0f);
    EXPECT_FLOAT_EQ(Scrolled(540.0f, 0.05, Held), 10.0f);
    Frame(540.0f, 0.02, Release);

    // A purely vertical movement switches to the drag but scrolls nothing.
    Frame(500.0f, 0.3, Press);
    Frame(500.0f, 0.3, Held);
    const float before = _manager->GetScrollOffset();
    Frame(500.0f, 0.02, Held, 100.0f);
    EXPECT_TRUE(_inputManager->IsInputBlocked());
    EXPECT_FLOAT_EQ(_manager->GetScrollOffset(), before);
    Frame(500.0f, 0.02, Release, 100.0f);
}

// Quick clicks down a line, each press in the frame after the last one went
// up: the releases went unseen, the clicks added up to one hold that had
// travelled 25 units by the fourth, and the scene's input was blocked as for
// a drag.
TEST_F(PeepingScroll, QuickClicksInARowAreClicksOfTheirOwn) {
    for (int i = 0; i < 7; i++) {
        SCOPED_TRACE(i);
        const float x = 420.0f + 10.0f * static_cast<float>(i);
        const float y = 90.0f + 10.0f * static_cast<float>(i);
        Frame(x, 1.0 / 60.0, Press, y);
        Frame(x, 1.0 / 60.0, LetGo, y);
        EXPECT_FALSE(_inputManager->IsInputBlocked());
    }
    EXPECT_FLOAT_EQ(_manager->GetScrollOffset(), 0.0f);

    // A drag ends in the frame its button goes up.
    Frame(500.0f, 0.3, Press);
    Frame(500.0f, 0.3, Held);
    EXPECT_FLOAT_EQ(Scrolled(520.0f, 0.02, Held), 20.0f);
    EXPECT_TRUE(_inputManager->IsInputBlocked());
    Frame(520.0f, 0.02, LetGo);
    EXPECT_FALSE(_inputManager->IsInputBlocked());
}

// A dialog's screen: it takes the scene's input while it is up, as the
// in-game menu and the options do.
class SceneTakingScreen : public ViewContainer {
public:
    explicit SceneTakingScreen(W2DInputManager& input) : _input(input) {}
    void Show() override { _input.SetInputEnabled(false); }
    void Hide() override { _input.SetInputEnabled(true); }

private:
    W2DInputManager& _input;
};

// A message the interface manager passes on to its screens.
template <typename Message>
void SendToScreens(InterfaceManagerBase& interfaces) {
    interfaces.HandleMessage(Ptr<Messaging::Message>(Message::Create()));
}

// The options box over the garden: a click on its bare box went to the
// scene as a press, and its release gave the scene back the input the
// dialog had taken, so the hot spot under the box set the pointer again.
// Nothing the mouse does under a dialog scrolls the scene or ends the
// dialog's hold; a drag under way when one opens ends, and its end leaves
// the dialog's hold.
TEST_F(PeepingScroll, ADialogKeepsTheSceneItTookWhateverTheMouseDoes) {
    Ptr<InterfaceManagerBase> interfaces = InterfaceManagerBase::Create();
    interfaces->AddView(InterfaceManagerBase::Options, new SceneTakingScreen(*_inputManager));
    interfaces->AddView(InterfaceManagerBase::Escape, new SceneTakingScreen(*_inputManager));
    interfaces->AddView(InterfaceManagerBase::Survey, new SceneTakingScreen(*_inputManager));
    // Only a pause screen of the game's own class says whether the game is paused.
    interfaces->AddView(InterfaceManagerBase::Pause, BasePauseView::Create());
    struct Dialog {
        const char* name;
        void (*show)(InterfaceManagerBase& interfaces);
        void (*hide)(InterfaceManagerBase& interfaces);
    };
    const Dialog dialogs[] = {
        {"options", [](InterfaceManagerBase& i) { i.ShowOptions(); }, [](InterfaceManagerBase& i) { i.HideOptions(); }},
        {"in-game menu", [](InterfaceManagerBase& i) { i.ShowEscape(); },
         [](InterfaceManagerBase& i) { i.HideEscape(); }},
        {"survey", [](InterfaceManagerBase& i) { i.ShowSurvey(); }, [](InterfaceManagerBase& i) { i.HideSurvey(); }},
        // As the 2D input manager sends it while the window has lost the focus.
        {"pause screen", &SendToScreens<W2DGameFeature::ShowPauseScreen>,
         &SendToScreens<W2DGameFeature::HidePauseScreen>},
    };
    for (const Dialog& dialog : dialogs) {
        SCOPED_TRACE(dialog.name);
        dialog.show(*interfaces);
        Frame(500.0f, 0.02, Press);
        Frame(500.0f, 0.02, Release);
        EXPECT_TRUE(_inputManager->IsInputBlocked());
        Frame(500.0f, 0.3, Press);
        Frame(500.0f, 0.3, Held);
        EXPECT_FLOAT_EQ(Scrolled(560.0f, 0.02, Held), 0.0f);
        Frame(560.0f, 0.02, Release);
        EXPECT_FLOAT_EQ(Scrolled(0.0f), 0.0f);
        EXPECT_TRUE(_inputManager->IsInputBlocked());
        dialog.hide(*interfaces);
        EXPECT_FALSE(_inputManager->IsInputBlocked());
        EXPECT_FLOAT_EQ(Scrolled(0.0f), 4.0f);

        Frame(500.0f, 0.3, Press);
        Frame(500.0f, 0.3, Held);
        EXPECT_FLOAT_EQ(Scrolled(520.0f, 0.02, Held), 20.0f);
        dialog.show(*interfaces);
        EXPECT_FLOAT_EQ(Scrolled(560.0f, 0.02, Held), 0.0f);
        Frame(560.0f, 0.02, Release);
        EXPECT_TRUE(_inputManager->IsInputBlocked());
        dialog.hide(*interfaces);
        EXPECT_FALSE(_inputManager->IsInputBlocked());
        Frame(500.0f);
    }
}

// The punishment of frantic clicks and a script's input mute hold the
// scene's input with no dialog over it: the room still scrolls from its
// edges and by a drag, and the drag's end leaves the hold to its holder.
TEST_F(PeepingScroll, TheRoomScrollsWhileItsInputIsHeldWithoutADialog) {
    _inputManager->SetInputEnabled(false);
    EXPECT_FLOAT_EQ(Scrolled(0.0f), 4.0f);
    EXPECT_FLOAT_EQ(Scrolled(1024.0f), -4.0f);
    Frame(500.0f, 0.3, Press);
    Frame(500.0f, 0.3, Held);
    EXPECT_FLOAT_EQ(Scrolled(520.0f, 0.02, Held), 20.0f);
    EXPECT_FLOAT_EQ(Scrolled(490.0f, 0.02, Held), -30.0f);
    Frame(490.0f, 0.02, Release);
    EXPECT_TRUE(_inputManager->IsInputBlocked());
    _inputManager->SetInputEnabled(true);
    EXPECT_FALSE(_inputManager->IsInputBlocked());
}

TEST_F(PeepingScroll, AfterADragReleasedAtTheEdgeEdgeScrollingWaitsForTheMiddle) {
    Frame(500.0f, 0.3, Press);
    Frame(500.0f, 0.3, Held);
    Frame(20.0f, 0.02, Held);
    Frame(20.0f, 0.02, Release);
    EXPECT_FLOAT_EQ(Scrolled(20.0f), 0.0f);
    EXPECT_FLOAT_EQ(Scrolled(20.0f), 0.0f);
    Frame(500.0f);
    EXPECT_GT(Scrolled(20.0f), 0.0f);
}

TEST_F(PeepingScroll, EachLevelKeepsItsOffsetInTheGlobalOffsetAcrossSaves) {
    _manager->ScrollBy(-37.25f);
    _manager->OnSave();
    EXPECT_EQ(Offsets(), Util::String("hall;-37.250000;"));
    SetGlobal(Attr::Offset, "study;12.000000;hall;99.000000;garden;1.500000;");
    _manager->OnSave();
    EXPECT_EQ(Offsets(), Util::String("study;12.000000;hall;-37.250000;garden;1.500000;"));
    _manager->OnLoad();
    EXPECT_FLOAT_EQ(_manager->GetScrollOffset(), -37.25f);

    // Unreadable offsets count as 0, the level's name at the end as well.
    for (const char* offsets : {"hall;", "hall;abc;", "hall;nan;", "hall;1e40;", "study;5;hall"}) {
        SCOPED_TRACE(offsets);
        _manager->ScrollBy(7.0f);
        SetGlobal(Attr::Offset, offsets);
        _manager->OnLoad();
        EXPECT_EQ(_manager->GetScrollOffset(), 0.0f);
    }
}

// A save drops auto scroll; a move kept then would never be marked handled
// and its script would wait for ever.
TEST_F(PeepingScroll, ASaveFinishesAKeptBorderMove) {
    Ptr<W2DGameFeature::MoveToAnchor> move = W2DGameFeature::MoveToAnchor::Create();
    move->target = 1;
    _manager->MoveToAnchor(move);
    Frame(500.0f);
    _manager->OnSave();
    EXPECT_TRUE(move->Handled());
    EXPECT_FALSE(_manager->IsAutoScrolling());
    const float offset = _manager->GetScrollOffset();
    Frame(500.0f);
    EXPECT_EQ(_manager->GetScrollOffset(), offset);
}

TEST_F(PeepingScroll, TheMainMenuNeverScrolls) {
    SetGlobal(Attr::CurrentLevel, "menu_final");
    _manager->OnLoad();
    EXPECT_FLOAT_EQ(Scrolled(0.0f), 0.0f);
    EXPECT_TRUE(_manager->IsScrolling());  // keeps its value
}

} // namespace
