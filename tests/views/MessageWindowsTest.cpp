/*
 * Tests the story's message windows by driving them frame by frame and checking what they do to
 * visibility, position, colour and input. The first tests need no window: they compare class
 * registrations and parse category strings. MessageWindowsTest gives a window a frame, calls
 * ShowText and then advances the UI and game clocks together, so fades, slides and delays can be
 * checked at chosen times. DialogueTest puts entities with recording ports into a managers' world
 * and reads the SetPosition messages that showing and hiding a line sends to the speakers. In both
 * fixtures the input manager's message-window flag tells whether the world is blocked.
 */
#include "views/HeroWindow.h"
#include "views/HintWindow.h"
#include "views/NPCWindow.h"
#include "views/TutorialWindowBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "managers/ManagersWorld.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "gameplay/W2DInputManager.h"
#include "managers/GameMessages.h"
#include "support/ClassRegistration.h"
#include "support/MessageWindows.h"
#include "support/RecordingPort.h"
#include "ui/UIAnimator.h"
#include "ui/UITestScope.h"
#include "views/InterfaceManagerBase.h"
#include "views/ViewContainer.h"
#include "w2d/PeepingManagerBase.h"
#include "w2d/W2DGraphicsMessages.h"

namespace {

namespace GRF = W2DGraphicsFeature;

TEST(MessageWindowClasses, AreRegisteredWithTheirCodesAndParents) {
    // Each row holds a class name, its four-character code and the parent's name. The table spells
    // out the inheritance chain as well: HeroWindow derives from HeroWindowBase, which derives
    // from TextWindow, which in turn derives from BaseTextWindow.
    const TestSupport::RegisteredClass classes[] = {
        {"TextWindow", "TEWW", "BaseTextWindow"},        {"HintWindowBase", "HIWB", "TextWindow"},
        {"HintWindow", "HIWW", "HintWindowBase"},        {"TutorialWindowBase", "HHTW", "TextWindow"},
        {"HeroWindowBase", "HEWB", "TextWindow"},        {"HeroWindow", "HEWW", "HeroWindowBase"},
        {"NPCWindow", "NPCW", "HeroWindowBase"},         {"CloseUpWindow", "CUWW", "BaseTextWindow"},
        {"DreamWindow", "DRWW", "TextWindow"},           {"CinematicWindow", "CIWW", "TextWindow"},
    };
    for (const TestSupport::RegisteredClass& c : classes) {
        SCOPED_TRACE(c.name);
        TestSupport::ExpectRegistered(c);
    }
}

TEST(MessageWindowClasses, TheSpeakerIsTheLastCategoryPartsValue) {
    struct Case {
        const char* category;
        const char* value;
    };
    // Parts are separated by spaces. In the third row "mood=calm" is passed over and
    // "category=old" loses to the later "category=lady,left". The value comes back with its
    // commas, since side and keep flag are not split off here. A missing or empty category gives
    // an empty string.
    const Case cases[] = {
        {"category=default", "default"},
        {"category=lady,right,yes", "lady,right,yes"},
        {"mood=calm category=old category=lady,left", "lady,left"},
        {"category=", ""},
        {"", ""},
        {"no speaker here", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        EXPECT_EQ(NPCWindow::SpeakerValue(c.category), c.value);
    }
}

// A window of each kind over a 300 x 200 frame centred at (512, 384), the 2D
// input manager whose message-window block they set, and the game and UI
// clocks stepped together.
class MessageWindowsTest : public ::testing::Test {
protected:
    // The frame is attached before the window is handed out, because the tests reach the root
    // canvas through GetWindow() straight away.
    template <class WINDOW>
    Ptr<WINDOW> Make(const char* title) {
        Ptr<WINDOW> window = WINDOW::Create();
        window->SetWindow(TestSupport::MessageFrame(title));
        return window;
    }
    // One frame: the window's elements (its animator) and the window's own update.
    void Step(const Ptr<BaseTextWindow>& window, double seconds) {
        // Both clocks are set before either update runs, so the element animators and the window's
        // own logic see the same frame length. The frame number rises with each step, starting at
        // 1.
        _scope.input.frameTime = seconds;
        _frame++;
        _time->UpdateTime(seconds, _frame);
        window->GetWindow()->Update();
        window->Update();
    }
    Math::float2 RootPosition(const Ptr<BaseTextWindow>& window) {
        return window->GetWindow()->GetRootCanvas()->GetPosition();
    }
    // Reads the flag the windows set on the input manager, not any state of the window itself. It
    // covers the world's input only; the input of the other UI is a separate switch on the UI
    // manager.
    bool WorldBlocked() const { return _input->MessageWindowHasMouse(); }

    UITest::Scope _scope;
    Ptr<GameTimeSource> _time = GameTimeSource::Create();
    Ptr<W2DInputManager> _input = W2DInputManager::Create();
    uint32_t _frame = 0;
};

// The alpha rises linearly over 0.2 s: 0 on showing, 0.5 after the first step of 0.1 s, 1 at the
// end. The third step goes past the end, after which the finished animator must be gone from the
// canvas. CanClose holds from the first moment, unlike for a tutorial.
TEST_F(MessageWindowsTest, AHintFadesInOverAFifthOfASecondAndCanBeDismissedAtOnce) {
    Ptr<HintWindow> hint = Make<HintWindow>("Hint");
    hint->ShowText("look", 0.0f);
    EXPECT_TRUE(hint->CanClose());
    EXPECT_FLOAT_EQ(hint->GetWindow()->GetRootCanvas()->GetColor().w(), 0.0f);
    Step(hint, 0.1);
    EXPECT_NEAR(hint->GetWindow()->GetRootCanvas()->GetColor().w(), 0.5f, 1e-3f);
    Step(hint, 0.1);
    Step(hint, 0.1);
    EXPECT_FLOAT_EQ(hint->GetWindow()->GetRootCanvas()->GetColor().w(), 1.0f);
    EXPECT_FALSE(hint->GetWindow()->GetRootCanvas()->GetAnimator().IsValid());
    EXPECT_TRUE(hint->CanClose());
}

TEST_F(MessageWindowsTest, ATutorialFadesInAndLiftsTheWorldInputBlock) {
    Ptr<TutorialWindowBase> tutorial = Make<TutorialWindowBase>("Tutorial");
    // The block is set by hand first, so that the false value after ShowText proves the tutorial
    // cleared it.
    _input->SetMessageWindowHasMouse(true);
    tutorial->ShowText("drag the key", 0.0f);
    EXPECT_FALSE(WorldBlocked());
    EXPECT_FLOAT_EQ(tutorial->GetWindow()->GetRootCanvas()->GetColor().w(), 0.0f);
    EXPECT_TRUE(tutorial->GetWindow()->GetRootCanvas()->GetAnimator().IsValid());
    EXPECT_FALSE(tutorial->CanClose());
}

TEST_F(MessageWindowsTest, AHeroLineSlidesUpWithABounceAndHoldsTheInput) {
    Ptr<HeroWindow> hero = Make<HeroWindow>("Hero");
    const Math::float2 home = hero->GetBasePosition();
    hero->SetPlacement(10, 10);  // no lasting effect: the slide ends at home
    hero->ShowText("I was here before", 0.0f);
    // y grows downward, so the line starts 200 pixels below its resting place. UI input and world
    // input are both taken by ShowText itself, before any frame has run.
    UITEST_EXPECT_PIXELS(RootPosition(hero), home + Math::float2(0, 200));
    EXPECT_TRUE(WorldBlocked());
    EXPECT_FALSE(_scope.manager->IsInputEnabled());

    // The smallest y is the highest point on screen. It is tracked through both loops because the
    // overshoot comes after the line has first reached home at 0.5 s.
    float highest = RootPosition(hero).y();
    for (int i = 0; i < 30; i++) {
        Step(hero, 1.0 / 60.0);
        highest = std::min(highest, RootPosition(hero).y());
        EXPECT_FALSE(_scope.manager->IsInputEnabled());
    }
    EXPECT_NEAR(RootPosition(hero).y(), home.y(), 0.5f);  // at home after 0.5 s
    // Another half second lets the bounce finish. With a 200-pixel move the overshoot peaks
    // between 5 and 10 pixels above home, and the line then settles exactly on its base position.
    for (int i = 0; i < 30; i++) {
        Step(hero, 1.0 / 60.0);
        highest = std::min(highest, RootPosition(hero).y());
    }
    // The overshoot: up to 5 % of the 200-pixel move past home, then back.
    EXPECT_LT(highest, home.y() - 5.0f);
    EXPECT_GE(highest, home.y() - 10.0f - 1e-3f);
    UITEST_EXPECT_PIXELS(RootPosition(hero), home);
    EXPECT_FALSE(hero->GetWindow()->GetRootCanvas()->GetAnimator().IsValid());
    EXPECT_TRUE(_scope.manager->IsInputEnabled());  // the other UI gets the mouse again
    EXPECT_TRUE(WorldBlocked());                    // the world does not, until the line closes
}

TEST_F(MessageWindowsTest, AHeroLineSlidesDownOnCloseAndASecondCloseHidesItAtOnce) {
    Ptr<HeroWindow> hero = Make<HeroWindow>("Hero");
    const Math::float2 home = hero->GetBasePosition();
    hero->ShowText("line", 0.0f);
    for (int i = 0; i < 60; i++) {
        Step(hero, 1.0 / 60.0);
    }
    // The first Hide only starts the slide. After 10 frames (about 0.17 s) the line is still
    // visible, and after 30 frames in all (0.5 s) it is hidden and no longer closing.
    hero->Hide();
    EXPECT_TRUE(hero->IsClosing());
    EXPECT_TRUE(hero->IsShown());  // still visible while it slides down
    for (int i = 0; i < 10; i++) {
        Step(hero, 1.0 / 60.0);
    }
    EXPECT_TRUE(hero->IsShown());
    for (int i = 0; i < 20; i++) {
        Step(hero, 1.0 / 60.0);
    }
    EXPECT_FALSE(hero->IsShown());
    EXPECT_FALSE(hero->IsClosing());

    hero->ShowText("again", 0.0f);
    Step(hero, 0.1);
    hero->Hide();
    // The second Hide cuts the slide short: the window is hidden, its animator is dropped and the
    // canvas goes back to home, so no half-finished offset carries over to the next line.
    hero->Hide();
    EXPECT_FALSE(hero->IsShown());
    EXPECT_FALSE(hero->IsClosing());
    EXPECT_FALSE(hero->GetWindow()->GetRootCanvas()->GetAnimator().IsValid());
    UITEST_EXPECT_PIXELS(RootPosition(hero), home);
    // A hidden window's close does nothing.
    hero->Hide();
    EXPECT_FALSE(hero->IsClosing());
}

// A line hidden at once while it slides out (the message manager's close
// at once) is closing no more: the next line shown in the window slides out on
// its first close again. It was taken for a second close and hid at once.
TEST_F(MessageWindowsTest, AHeroLineHiddenAtOnceAsItSlidesOutLeavesTheNextLineItsSlide) {
    Ptr<HeroWindow> hero = Make<HeroWindow>("Hero");
    // One step of 0.1 s leaves the line in the middle of its slide-in, so Hide and then HideNow
    // act on a window that is still moving.
    hero->ShowText("line", 0.0f);
    Step(hero, 0.1);
    hero->Hide();
    ASSERT_TRUE(hero->IsClosing());
    hero->HideNow();
    EXPECT_FALSE(hero->IsShown());
    EXPECT_FALSE(hero->IsClosing());
    EXPECT_FALSE(hero->GetWindow()->GetRootCanvas()->GetAnimator().IsValid());

    hero->ShowText("next", 0.0f);
    Step(hero, 0.1);
    hero->Hide();
    EXPECT_TRUE(hero->IsClosing());
    EXPECT_TRUE(hero->IsShown());  // sliding down
}

TEST_F(MessageWindowsTest, WhileTheEscapeScreenIsUpAHeroSlideLeavesTheInputAlone) {
    Ptr<InterfaceManagerBase> screens = InterfaceManagerBase::Create();
    screens->AddView(InterfaceManagerBase::Escape, ViewContainer::Create());
    Ptr<HeroWindow> hero = Make<HeroWindow>("Hero");
    hero->ShowText("line", 0.0f);
    // The line already holds both inputs when the escape screen opens. The window was never handed
    // the interface manager, yet its next update gives both inputs back, and the first update
    // after HideEscape takes them again because the slide-in is still running.
    screens->ShowEscape();
    ASSERT_TRUE(screens->IsEscapeShown());
    Step(hero, 1.0 / 60.0);
    EXPECT_FALSE(WorldBlocked());
    EXPECT_TRUE(_scope.manager->IsInputEnabled());
    screens->HideEscape();
    Step(hero, 1.0 / 60.0);
    EXPECT_TRUE(WorldBlocked());
    EXPECT_FALSE(_scope.manager->IsInputEnabled());
}

TEST_F(MessageWindowsTest, AHeroLineClosedUnderTheEscapeScreenGoesAtOnceAndGivesTheInputBack) {
    // Closed during its slide-in (which holds the UI input) and once it stands still.
    for (const int framesShown : {10, 60}) {
        SCOPED_TRACE(framesShown);
        Ptr<InterfaceManagerBase> screens = InterfaceManagerBase::Create();
        screens->AddView(InterfaceManagerBase::Escape, ViewContainer::Create());
        Ptr<HeroWindow> hero = Make<HeroWindow>("Hero");
        hero->ShowText("line", 0.0f);
        for (int i = 0; i < framesShown; i++) {
            Step(hero, 1.0 / 60.0);
        }
        hero->Hide();
        EXPECT_TRUE(hero->IsClosing());
        EXPECT_TRUE(_scope.manager->IsInputEnabled());  // the menu opened next must take clicks
        screens->ShowEscape();
        ASSERT_TRUE(screens->IsEscapeShown());
        // With a step of zero no animation can advance, so the window has to end its own closing
        // when it sees the escape screen. Otherwise the line would stay half closed until the menu
        // is left.
        Step(hero, 0.0);  // the escape screen stops the game time
        EXPECT_FALSE(hero->IsShown());
        EXPECT_FALSE(hero->IsClosing());
        EXPECT_FALSE(hero->GetWindow()->GetRootCanvas()->GetAnimator().IsValid());
        EXPECT_TRUE(_scope.manager->IsInputEnabled());
        screens->HideEscape();
        // A closed line must not take the input back once the escape screen is gone, as a line
        // still open does.
        Step(hero, 1.0 / 60.0);
        EXPECT_TRUE(_scope.manager->IsInputEnabled());
    }
}

TEST_F(MessageWindowsTest, ADelayedHeroLineOpensAfterItsDelay) {
    Ptr<HeroWindow> hero = Make<HeroWindow>("Hero");
    hero->ShowText("later", 2.0f);
    EXPECT_FALSE(hero->IsShown());
    // Nineteen steps reach 1.9 s, short of the 2 s delay. The twentieth brings the clock to 2.0,
    // and the extra 0.01 s keeps the result independent of rounding in the summed tenths.
    for (int i = 0; i < 19; i++) {
        Step(hero, 0.1);
    }
    EXPECT_FALSE(hero->IsShown());
    Step(hero, 0.1);
    Step(hero, 0.01);
    EXPECT_TRUE(hero->IsShown());
    EXPECT_TRUE(WorldBlocked());
}

// Dialogue lines over level entities: speakers with a width and a height on
// screen, each with a port that records the graphics messages it is sent.
class DialogueTest : public ManagersTest::ManagersWorld {
protected:
    DialogueTest() {
        // The element classes are registered before the UI opens and before the frame is attached.
        // The managers already exist by then, as members are built before the constructor body
        // runs.
        UIElementFactory::RegisterElementClasses();
        _ui->Open();
        _npc->SetWindow(TestSupport::MessageFrame("NPC"));
    }
    ~DialogueTest() override {
        _ui->Close();
        UIElementFactory::RegisterElementClasses();
    }
    // The width sets how far the speaker slides and y is kept along the way; x starts at 0 and is
    // replaced by the slide. Callers may ignore the returned port, since it goes on filling moves
    // through the entity's dispatcher.
    Ptr<TestSupport::RecordingPort> Speaker(const char* name, float width, float y) {
        const Ptr<Game::Entity> entity =
            Make("Item", name,
                 {Attr::Attribute(Attr::Transform, Math::matrix44::translation(0.0f, y, 0.0f)),
                  Attr::Attribute(Attr::NormalSize, Math::float4(width, 400.0f, 0.0f, 0.0f))});
        Ptr<TestSupport::RecordingPort> port = new TestSupport::RecordingPort(
            {&GRF::SetPosition::MessageId, &GRF::SetVisibilityMsg::MessageId, &GRF::SetRenderPriority::MessageId});
        port->onMessage = [this](const Ptr<Messaging::Message>& message) {
            if (message->CheckId(GRF::SetPosition::MessageId)) {
                moves.push_back(message.Cast<GRF::SetPosition>());
            }
        };
        entity->GetDispatcher()->AttachPort(port);
        return port;
    }
    // The category has to be set before ShowText, which picks the speaker, side and keep flag from
    // it.
    void Line(const char* category) {
        _npc->SetCategory(category);
        _npc->ShowText("words", 0.0f);
    }
    bool WorldBlocked() const { return _input->MessageWindowHasMouse(); }

    // Members are built in this order and destroyed in reverse, so the graphics recorder and the
    // scripted input outlive the UI manager and renderer created after them.
    UITest::GraphicsRecorder _graphics;
    UITest::ScriptedInput _mouse;
    Ptr<UIManager> _ui = UIManager::Create();
    Ptr<UIRenderer> _renderer = UIRenderer::Create();
    Ptr<W2DInputManager> _input = W2DInputManager::Create();
    Ptr<PeepingManagerBase> _parallax = PeepingManagerBase::Create();
    Ptr<InterfaceManagerBase> _screens = InterfaceManagerBase::Create();
    Ptr<NPCWindow> _npc = NPCWindow::Create();
    std::vector<Ptr<GRF::SetPosition>> moves;
};

TEST_F(DialogueTest, ARightSideSpeakerSlidesInFromTheEdgeAndOutAgain) {
    const Ptr<TestSupport::RecordingPort> lady = Speaker("lady", 300.0f, 250.0f);
    Line("category=lady,right");
    EXPECT_TRUE(_npc->IsShown());
    EXPECT_TRUE(WorldBlocked());
    EXPECT_TRUE(_parallax->IsScrollLocked());
    EXPECT_FALSE(_screens->IsEscapeAllowed());
    // The whole vector is compared, so order counts: the speaker is made visible and given its
    // priority before the slide starts.
    EXPECT_EQ(lady->received, (std::vector<std::string>{"W2DGraphicsFeature::SetVisibilityMsg",
                                                        "W2DGraphicsFeature::SetRenderPriority",
                                                        "W2DGraphicsFeature::SetPosition"}));
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0]->start, Math::float2(1024.0f, 250.0f));
    // A right-hand speaker starts with its left edge on the screen's right border and stops 40
    // units short of the far side: 1024 - 300 - 40 = 684. Hiding the line sends the same two
    // points swapped.
    EXPECT_EQ(moves[0]->end, Math::float2(684.0f, 250.0f));
    EXPECT_FLOAT_EQ(moves[0]->duration, 0.5f);
    EXPECT_FALSE(moves[0]->isCurve);
    EXPECT_TRUE(moves[0]->animationKey.IsValid());

    _npc->Hide();
    EXPECT_FALSE(_npc->IsShown());  // the dialogue window itself does not slide
    EXPECT_FALSE(WorldBlocked());
    EXPECT_FALSE(_parallax->IsScrollLocked());
    EXPECT_TRUE(_screens->IsEscapeAllowed());
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1]->start, Math::float2(684.0f, 250.0f));
    EXPECT_EQ(moves[1]->end, Math::float2(1024.0f, 250.0f));
    EXPECT_TRUE(_npc->GetSpeakerName().IsEmpty());
    EXPECT_FALSE(_npc->GetSpeaker().IsValid());
}

TEST_F(DialogueTest, AKeptSpeakerStaysForTheNextLineAndAnotherSpeakerSlidesIn) {
    Speaker("lady", 200.0f, 100.0f);
    Speaker("butler", 150.0f, 120.0f);
    Line("category=lady,left,true");
    ASSERT_EQ(moves.size(), 1u);
    // On the left the start is minus the width, -200, and the end is 0, so the 40-unit margin
    // applies to the right side only. The third field keeps the speaker on screen after the line
    // closes.
    EXPECT_EQ(moves[0]->start, Math::float2(-200.0f, 100.0f));
    EXPECT_EQ(moves[0]->end, Math::float2(0.0f, 100.0f));
    _npc->Hide();
    EXPECT_EQ(moves.size(), 1u);  // kept on screen
    EXPECT_EQ(_npc->GetSpeakerName(), "lady");

    _npc->OnLoad();  // a level load finds the kept speaker again
    EXPECT_TRUE(_npc->GetSpeaker().IsValid());
    Line("category=lady,left");
    EXPECT_EQ(moves.size(), 1u);  // no second slide-in
    _npc->Hide();
    ASSERT_EQ(moves.size(), 2u);  // not kept any more: out it goes
    EXPECT_EQ(moves[1]->end, Math::float2(-200.0f, 100.0f));

    Line("category=lady,left,yes");
    // This line replaces the open one without a Hide. The count grows by one for lady sliding in
    // and one for butler, so the kept lady is not sent out. Butler ends at 1024 - 150 - 40 = 834.
    Line("category=butler,right");  // another speaker slides in although one was kept
    ASSERT_EQ(moves.size(), 4u);
    EXPECT_EQ(moves[3]->end, Math::float2(1024.0f - 150.0f - 40.0f, 120.0f));
}

TEST_F(DialogueTest, ANameAloneIsALeftSpeakerAndAnUnknownOneChangesNothing) {
    Speaker("lady", 200.0f, 100.0f);
    Line("category=lady");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0]->end, Math::float2(0.0f, 100.0f));
    EXPECT_EQ(_npc->GetSide(), "left");
    _npc->Hide();
    // Hiding lady has just recorded her slide-out, so the list is emptied before checking that the
    // next categories move nobody. The window must open for them all the same.
    moves.clear();
    for (const char* category : {"category=ghost,right", "category=", "category=default"}) {
        SCOPED_TRACE(category);
        Line(category);
        EXPECT_TRUE(_npc->IsShown());
        EXPECT_TRUE(moves.empty());
    }
}

TEST_F(DialogueTest, AKeepFieldThatIsNoBoolWordIsFatal) {
    Speaker("lady", 200.0f, 100.0f);
    // EXPECT_EXIT runs the line in a child process and matches its error output, so the exit does
    // not end the test run. "true" and "yes" are accepted as keep fields elsewhere in these tests.
    EXPECT_EXIT(Line("category=lady,left,maybe"), ::testing::ExitedWithCode(3), "Invalid string value for bool!");
}

} // namespace
