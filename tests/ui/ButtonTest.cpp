/*
 * Checks a button's visual state, hit area, scripts and animation, mostly by reading back what it
 * hands the renderer. Each state gets its own texture rectangle, so the rectangle in the render
 * record tells which state was drawn. Script tests put callbacks into the shared UI seams, which
 * must be in place before a button reads its attributes, because the actions are made then. Frame
 * tests feed the mouse, then update, then render. The death tests run damaged nodes in a child
 * process and expect an exit code and a message.
 */
#include "ui/Button.h"

#include <gtest/gtest.h>

#include <string>

#include "UITestScope.h"
#include "ui/UIAnimator.h"
#include "ui/UIXmlParser.h"

// Stands in for a script action: counts its runs and keeps its argument text.
class ButtonTestAction : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(ButtonTestAction);

public:
    // Tells a script piece without arguments from one with empty text, since the text below is ""
    // in both cases.
    bool hasArguments = false;
    std::string arguments;
    int runs = 0;
};
CORVANE_IMPLEMENT_CLASS(ButtonTestAction, "BTTA", Core::RefCounted);

namespace {

using Math::float2;
using Math::float4;

// The seam a script engine fills: it makes ButtonTestActions only.
class ButtonTestSeam {
public:
    // Neither lambda captures anything, so the callbacks hold no pointer back to this object. They
    // stay installed until the destructor clears them, so the seam has to live as long as a test
    // makes or runs actions.
    ButtonTestSeam() {
        UI::Seams().createAction = [](const Util::String& className, const Util::String* arguments) {
            // Any other name gets an invalid pointer. "Nope" and "UIManager" in the death test
            // both end here, so the different messages expected for them cannot come from this
            // callback.
            if (className != "ButtonTestAction") {
                return Ptr<Core::RefCounted>();
            }
            Ptr<ButtonTestAction> action = ButtonTestAction::Create();
            action->hasArguments = arguments != nullptr;
            action->arguments = arguments != nullptr ? arguments->AsCharPtr() : "";
            return action.Cast<Core::RefCounted>();
        };
        // The cast is unchecked. It holds because createAction above hands out ButtonTestActions
        // and nothing else.
        UI::Seams().runAction = [](Core::RefCounted* action) { ++static_cast<ButtonTestAction*>(action)->runs; };
    }
    ~ButtonTestSeam() {
        // The seams outlive the test, so leaving the callbacks set would give later tests a script
        // engine they did not ask for.
        UI::Seams().createAction = nullptr;
        UI::Seams().runAction = nullptr;
    }
    // A copy's destructor would clear the callbacks while the first seam is still in use.
    ButtonTestSeam(const ButtonTestSeam&) = delete;
    ButtonTestSeam& operator=(const ButtonTestSeam&) = delete;
};

// Each state's rectangle starts at its own left edge: 0, 0.25, 0.5, 0.75.
float StateLeft(int state) {
    return 0.25f * static_cast<float>(state);
}

// A button of 100 x 40 at (500, 300) in a full-screen window attached to the UI manager.
class ButtonTest : public UITest::WindowTest {
protected:
    ButtonTest() {
        // Positions are centres: half of 1024 x 768 puts the root's top left corner at (0, 0).
        _root->SetPosition(float2(512.0f, 384.0f));
        _root->SetSize(float2(1024.0f, 768.0f));
    }
    Ptr<Button> AddButton() {
        Ptr<Button> button = UITest::Attach<Button>(_root, float2(500.0f, 300.0f), float2(100.0f, 40.0f));
        for (int state = 0; state < 4; ++state) {
            // Rectangles are left, top, right, bottom. State 2 gets (0.5, 0, 0.75, 0.5).
            button->SetStateUV(state, float4(StateLeft(state), 0.0f, StateLeft(state) + 0.25f, 0.5f));
        }
        button->SetUVRect(button->GetStateUV(Button::Normal));
        return button;
    }
    // One frame of the UI with the mouse at the point (buttons: 1 left).
    void Frame(float x, float y, uint8_t down = 0, uint8_t held = 0, uint8_t up = 0) {
        // Flushing at the start and not at the end leaves this frame's updates in the renderer,
        // where Shown reads them after Frame has returned.
        _scope.renderer->Flush();  // the last frame's records, as the UI feature unit sends them
        _scope.input.Mouse(x, y, down, held, up);
        _scope.manager->Update();
        _scope.manager->Render();
    }
    // The state whose rectangle the button's latest record shows.
    int Shown(const Ptr<Button>& button) const {
        const int32_t id = static_cast<int32_t>(button->GetElementId());
        const Util::Dictionary<int32_t, UIElementRenderData>& updates = _scope.renderer->GetUpdates();
        // A pending update is newer than the known record, so it wins. A button that sent no
        // update is read from the known records, so it must have been rendered at least once
        // before.
        const UIElementRenderData& record = updates.Contains(id) ? updates[id] : _scope.renderer->GetKnown()[id];
        // Turns the left edge back into the state's number. The cast cuts off decimals, so adding
        // 0.5 rounds to the nearest: 0.75 / 0.25 + 0.5 = 3.5 gives 3.
        return static_cast<int>(record.uvs[0].x() / 0.25f + 0.5f);
    }
};

// Calls Render directly, without the manager's Update, so the mouse flags are exactly those the
// case sets. The cases also fix the precedence: a forced mode beats disabled, disabled beats
// pressed, and pressed beats mouse over.
TEST_F(ButtonTest, RenderChoosesTheStateAndFallsBackToNormal) {
    struct Case {
        const char* name;
        bool enabled;
        bool mouseOver;
        bool pressed;
        bool ignoreMouse;
        bool showMouseOver;
        // A state's number forces that state. 5 is no state, so the choice stays with the flags.
        int mode;
        int shown;
        // Not the same as mouseOver: a disabled button and one that ignores the mouse are not
        // hovered even with the mouse over them.
        bool hovered;
    };
    const Case cases[] = {
        {"idle", true, false, false, false, false, 5, Button::Normal, false},
        {"under the mouse", true, true, false, false, false, 5, Button::MouseOver, true},
        {"held", true, true, true, false, false, 5, Button::Pressed, true},
        {"disabled", false, true, true, false, false, 5, Button::Disabled, false},
        {"disabled but forced", false, true, false, false, false, Button::Pressed, Button::Pressed, false},
        {"forced away from the mouse", true, false, false, false, false, Button::MouseOver, Button::MouseOver, false},
        {"ignoring the mouse", true, true, true, true, false, 5, Button::Normal, false},
        {"ignoring the mouse, showing over", true, true, false, true, true, 5, Button::MouseOver, false},
        {"showing over", true, false, false, false, true, 5, Button::MouseOver, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The manager keeps its hover element from case to case, so the last case's button must
        // not still be there when this one is checked.
        _scope.manager->SetHoverElement(nullptr, false);
        Ptr<Button> button = AddButton();
        button->SetEnabled(c.enabled);
        if (c.pressed) {
            button->OnButton0Down(float2());
        }
        button->SetMouseOver(c.mouseOver);
        button->SetIgnoreMouse(c.ignoreMouse);
        button->SetShowMouseOver(c.showMouseOver);
        button->SetMode(c.mode);
        button->Render();
        EXPECT_EQ(Shown(button), c.shown);
        EXPECT_EQ(button->IsHovered(), c.hovered);
        EXPECT_EQ(button->GetVisualState(), Button::Normal);  // chosen anew next frame
        // A button that showed another state stays dirty, because its return to Normal still has
        // to be drawn. One that showed Normal has nothing left to draw.
        EXPECT_EQ(button->IsRenderDirty(), c.shown != Button::Normal);
        // Render uses the flag up, so the mouse has to be reported over the button again before
        // each render.
        EXPECT_FALSE(button->IsMouseOver());
        _root->RemoveChild(button.Cast<Element>());
    }
}

// The button covers x 450 to 550 and y 280 to 320, so (500, 300) is its centre and (100, 100) is
// well outside.
TEST_F(ButtonTest, FramesFollowTheMouseUntilAViewForcesAState) {
    Ptr<Button> button = AddButton();
    Frame(100.0f, 100.0f);
    EXPECT_EQ(Shown(button), Button::Normal);
    Frame(500.0f, 300.0f);
    EXPECT_EQ(Shown(button), Button::MouseOver);
    EXPECT_EQ(_scope.manager->GetHoverElement(), button);
    Frame(500.0f, 300.0f, 1, 1);
    EXPECT_EQ(Shown(button), Button::Pressed);
    Frame(500.0f, 300.0f, 0, 1);
    EXPECT_EQ(Shown(button), Button::Pressed);
    // The mouse is still over the button when it is released, so the state falls back to MouseOver
    // and not to Normal.
    Frame(500.0f, 300.0f, 0, 0, 1);
    EXPECT_EQ(Shown(button), Button::MouseOver);

    button->SetMode(Button::MouseOver);
    // The mouse is away from the button, so only the forced mode can explain MouseOver here.
    Frame(100.0f, 100.0f);
    EXPECT_EQ(Shown(button), Button::MouseOver);
    button->ResetMode();
    Frame(100.0f, 100.0f);
    EXPECT_EQ(Shown(button), Button::Normal);

    button->SetMode(7);  // no state: the mouse decides
    EXPECT_EQ(button->GetMode(), Button::kFollowMouse);
}

TEST_F(ButtonTest, AScriptOfTwoPiecesMakesTwoActionsThatRunInEveryHeldFrame) {
    // Must come before Parse: parsing a script without a createAction callback ends the program.
    ButtonTestSeam seam;
    _scope.manager->GetParser()->SetFileName("buttonscript.xml");
    const Util::Array<Ptr<Window>> windows = _scope.manager->GetParser()->Parse();
    ASSERT_EQ(windows.Size(), 1);
    Ptr<Button> button = windows[0]->GetRootCanvas()->FindChild("go").Cast<Button>();
    ASSERT_TRUE(button.IsValid());
    ASSERT_EQ(button->GetActions().Size(), 2);
    const auto* first = static_cast<ButtonTestAction*>(button->GetActions()[0].Get());
    const auto* second = static_cast<ButtonTestAction*>(button->GetActions()[1].Get());
    EXPECT_TRUE(first->hasArguments);
    // The text after the class name arrives whole, not split into its two pairs.
    EXPECT_EQ(first->arguments, "name=first flag=true");
    EXPECT_FALSE(second->hasArguments);
    EXPECT_EQ(button->GetStateUV(Button::Disabled), float4(0.5f, 0.25f, 1.0f, 0.5f));

    // Each call stands for one frame with the button held and runs every action once, so three
    // calls give three runs each.
    for (int frame = 0; frame < 3; ++frame) {
        button->OnButton0Pressed(float2());
    }
    EXPECT_EQ(first->runs, 3);
    EXPECT_EQ(second->runs, 3);
    // This window came from the parser and not from the fixture, so the test closes it itself.
    windows[0]->Close();
}

TEST_F(ButtonTest, HoldingTheLeftButtonForThreeFramesRunsTheActionsThreeTimes) {
    ButtonTestSeam seam;
    Ptr<Button> button = AddButton();
    // The position and size repeat those of AddButton, so the mouse at (500, 300) still hits. The
    // rectangles have to be there as well: a node without pressedUV ends the program.
    button->ParseAttributes(UITest::ReaderOn(
        "<Button id=\"b\" position=\"500, 300\" size=\"100, 40\" defaultUV=\"0, 0, 0.25, 0.5\" "
        "pressedUV=\"0.25, 0, 0.5, 0.5\" mouseOverUV=\"0.5, 0, 0.75, 0.5\" disabledUV=\"0.75, 0, 1, 0.5\" "
        "script=\"ButtonTestAction\"/>"));
    const auto* action = static_cast<ButtonTestAction*>(button->GetActions()[0].Get());
    // The frame of the press counts as held, so this one and the next two make the three runs. The
    // release frame has held at 0 and adds none.
    Frame(500.0f, 300.0f, 1, 1);
    Frame(500.0f, 300.0f, 0, 1);
    Frame(500.0f, 300.0f, 0, 1);
    Frame(500.0f, 300.0f, 0, 0, 1);
    Frame(100.0f, 100.0f, 0, 1);  // held away from the button
    EXPECT_EQ(action->runs, 3);
}

TEST_F(ButtonTest, AMaskDecidesOnlyWhileTheButtonIsVisible) {
    Ptr<Button> button = AddButton();
    // The mask covers x 675 to 725, wholly outside the button's own 450 to 550, so a hit can only
    // come from one of the two.
    Ptr<Element> mask = UITest::Attach(button.Cast<Element>(), float2(700.0f, 300.0f), float2(50.0f, 50.0f));
    mask->SetName("mask");
    // Inside takes points as fractions of the 1024 x 768 screen, so pixel 700 becomes about 0.684.
    EXPECT_TRUE(button->Inside(float2(700.0f / 1024.0f, 300.0f / 768.0f)));
    EXPECT_FALSE(button->Inside(float2(500.0f / 1024.0f, 300.0f / 768.0f)));
    button->SetVisible(false);
    EXPECT_FALSE(button->Inside(float2(700.0f / 1024.0f, 300.0f / 768.0f)));
}

TEST_F(ButtonTest, AnAnimatedButtonTurnsWithItsAnimator) {
    Ptr<Button> button = AddButton();
    Ptr<UIAnimator> animator = UIAnimator::Create();
    animator->StartAngle(90.0f, 1.0f, 0.0f);
    button->SetAnimator(animator);
    // Half a second for the animator to step by. The check asks only that the angle has left 0,
    // not how far it got.
    _scope.input.frameTime = 0.5;
    button->Update();
    EXPECT_NE(button->GetAngle(), 0.0f);
}

// The sample screen's button under a scripted mouse, as the UI feature unit
// drives a frame: update, render, flush.
TEST(ButtonSampleTest, TheSampleButtonShowsMouseOverAndPressedUnderTheMouse) {
    UITest::Scope scope(CORVANE_DEMO_DATA);
    const Util::Array<Ptr<Window>> windows = scope.manager->LoadWindows("uisample.xml", true);
    const Ptr<Button> play = windows[0]->GetRootCanvas()->FindChild("play").Cast<Button>();
    ASSERT_TRUE(play.IsValid());
    // The rectangle of the record the frame hands over (the first one makes the id known).
    auto shownAfterFrame = [&](uint8_t down, uint8_t held, uint8_t up = 0) {
        scope.input.Mouse(512.0f, 424.0f, down, held, up);
        scope.manager->Update();
        scope.manager->Render();
        const int32_t id = static_cast<int32_t>(play->GetElementId());
        const Util::Dictionary<int32_t, UIElementRenderData>& updates = scope.renderer->GetUpdates();
        // A copy, not a reference, because Flush runs before the corners are read and may change
        // the renderer's records.
        const UIElementRenderData record = updates.Contains(id) ? updates[id] : scope.renderer->GetKnown()[id];
        scope.renderer->Flush();
        // Corners 0 and 2 lie opposite each other, which gives left, top, right, bottom as in
        // GetStateUV.
        return float4(record.uvs[0].x(), record.uvs[0].y(), record.uvs[2].x(), record.uvs[2].y());
    };
    EXPECT_EQ(shownAfterFrame(0, 0), play->GetStateUV(Button::MouseOver));
    EXPECT_EQ(shownAfterFrame(1, 1), play->GetStateUV(Button::Pressed));
    EXPECT_EQ(shownAfterFrame(0, 1), play->GetStateUV(Button::Pressed));
    EXPECT_EQ(shownAfterFrame(0, 0, 1), play->GetStateUV(Button::MouseOver));
    for (const Ptr<Window>& window : windows) {
        window->Close();
    }
}

TEST(ButtonDeathTest, DamagedScriptsAndLayoutsEndTheProgram) {
    const std::string uvs = "defaultUV=\"0, 0, 1, 1\" pressedUV=\"0, 0, 1, 1\" mouseOverUV=\"0, 0, 1, 1\" ";
    struct Case {
        const char* name;
        std::string node;
        bool seam;
        const char* message;
    };
    // The third script shows the format: pieces are split at the semicolon and the class name ends
    // at the space, so "Nope" is reported without "x=1".
    const Case cases[] = {
        {"no pressed rectangle", "<Button id=\"b\" defaultUV=\"0, 0, 1, 1\"/>", true,
         "attribute 'pressedUV' doesn't exist on node 'Button'"},
        {"no script engine", "<Button id=\"b\" " + uvs + "disabledUV=\"0, 0, 1, 1\" script=\"ButtonTestAction\"/>",
         false, "no script engine to make 'ButtonTestAction' for button 'b' in 'file:///test/node.xml'"},
        {"unknown class", "<Button id=\"b\" " + uvs + "disabledUV=\"0, 0, 1, 1\" script=\"ButtonTestAction;Nope x=1\"/>",
         true, "unknown class 'Nope' in the script of button 'b' in 'file:///test/node.xml'"},
        {"no action", "<Button id=\"b\" " + uvs + "disabledUV=\"0, 0, 1, 1\" script=\"UIManager\"/>", true,
         "'UIManager' in the script of button 'b' in 'file:///test/node.xml' is no script action"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The block runs in a child process, so the scope and seam are built inside it and the
        // exit does not end the test run. The message is matched as a regular expression against
        // the error output.
        EXPECT_EXIT(
            {
                UITest::Scope scope;
                ButtonTestSeam seam;
                if (!c.seam) {
                    UI::Seams().createAction = nullptr;
                }
                Button::Create()->ParseAttributes(UITest::ReaderOn(c.node));
            },
            ::testing::ExitedWithCode(3), c.message);
    }
}

} // namespace
