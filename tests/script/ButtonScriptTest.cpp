/*
 * Checks that the script text in a button's attributes becomes real actions and runs on a press.
 * The script unit connects the two sides: while active it provides the UI's hooks for creating and
 * running actions, and deactivating it clears them. It therefore has to be activated before a
 * button is parsed, because parsing creates the actions.
 */
#include "script/ScriptFeatureUnit.h"

#include <gtest/gtest.h>

#include "script/TriggerWorld.h"
#include "ui/Button.h"
#include "ui/UITestScope.h"

namespace {

using Log = std::vector<std::string>;

// A button's script runs real actions once the script unit is active.
class ButtonScriptTest : public TriggerTest::TriggerWorld {
protected:
    // The script goes unescaped into a quoted XML attribute, so it must not contain a double quote
    // itself.
    static Ptr<Button> ButtonWith(const std::string& script) {
        Ptr<Button> button = Button::Create();
        button->ParseAttributes(UITest::ReaderOn(
            "<Button id=\"b\" defaultUV=\"0, 0, 1, 1\" pressedUV=\"0, 0, 1, 1\" mouseOverUV=\"0, 0, 1, 1\" "
            "disabledUV=\"0, 0, 1, 1\" script=\"" + script + "\"/>"));
        return button;
    }

    UITest::Scope _ui;
};

TEST_F(ButtonScriptTest, TheScriptUnitMakesAndRunsTheActionsOfAButton) {
    _scripts->OnActivate();
    // The empty piece between the two semicolons is skipped, leaving two actions. Class names are
    // written in full here, unlike the statements given to CreateAction.
    Ptr<Button> button = ButtonWith("Actions::TestInstant name=first flag=true ;; Actions::TestInstant");
    ASSERT_EQ(button->GetActions().Size(), 2);
    const auto* first = static_cast<Actions::TestInstant*>(button->GetActions()[0].Get());
    EXPECT_EQ(first->name, "first");
    EXPECT_TRUE(first->flag);
    EXPECT_EQ(first->args.GetNumArgs(), 4);  // the argument text only
    EXPECT_EQ(static_cast<Actions::TestInstant*>(button->GetActions()[1].Get())->args.GetNumArgs(), 0);

    // Each press runs both actions once, in script order. The second has no name and logs the
    // default "?".
    for (int frame = 0; frame < 3; ++frame) {
        button->OnButton0Pressed(Math::float2());
    }
    EXPECT_EQ(ScriptTest::Log(), (Log{"update:first", "update:?", "update:first", "update:?", "update:first",
                                      "update:?"}));
    // A wrong or unknown class gives an empty reference here; the fatal error comes from parsing
    // the button.
    EXPECT_FALSE(ScriptFeatureUnit::CreateButtonAction("Actions::TestNotAnAction", nullptr).IsValid());
    EXPECT_FALSE(ScriptFeatureUnit::CreateButtonAction("Actions::NoSuchAction", nullptr).IsValid());

    _scripts->OnDeactivate();
    EXPECT_FALSE(UI::Seams().createAction);
    EXPECT_FALSE(UI::Seams().runAction);
    button->OnButton0Pressed(Math::float2());  // no script engine: nothing runs
    // Still the six entries from the three presses before.
    EXPECT_EQ(ScriptTest::Log().size(), 6u);
}

TEST_F(ButtonScriptTest, OnlyScriptActionsAreTaken) {
    _scripts->OnActivate();
    // The first statement is valid, so the error must come from the second one. It names the
    // button, since one layout can hold many scripts.
    EXPECT_EXIT(ButtonWith("Actions::TestInstant;Actions::TestNotAnAction"), ::testing::ExitedWithCode(3),
                "'Actions::TestNotAnAction' in the script of button 'b' in '.*' is no script action");
    EXPECT_EXIT(ButtonWith("Actions::Nope name=x"), ::testing::ExitedWithCode(3),
                "unknown class 'Actions::Nope' in the script of button 'b'");
}

} // namespace
