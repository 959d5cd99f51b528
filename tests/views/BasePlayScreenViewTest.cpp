/*
 * Checks the play screen view as a whole: the panels it sets up on activation, the inventory kind
 * that decides which panel shows, and how messages, loading, saving, hiding, punishment and lights
 * change them. The fixture tests share one path: the screen is activated, a message or direct call
 * changes it, Step or Run lets frames pass, and then the kind, the panels, the bar and the logs
 * are read. The _answerer log tells which messages went on to the panels, the _sound log what was
 * played. Tests that activate anew for each row call Renew in between. Fatal paths are expected to
 * end with exit code 3.
 */
#include "views/BasePlayScreenView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayScreenFixture.h"
#include "support/ClassRegistration.h"
#include "ui/ParticleElement.h"
#include "ui/UISeams.h"
#include "ui/Window.h"
#include "views/BaseTaskView.h"
#include "views/CorvaneHiddenByNameInventoryView.h"
#include "views/CorvaneSecondaryInventoryView.h"

namespace PlayScreenTest {
namespace {

using PlayScreen = Fixture;
using Kind = BasePlayScreenView::InventoryKind;

TEST(BasePlayScreenViewClassesTest, TheScreenItsBarAndItsPanelsAreRegistered) {
    const TestSupport::RegisteredClass classes[] = {
        {"BasePlayScreenView", "BSPV", "ViewContainer"},
        {"BasePlayScreenButtons", "BVPB", "ViewManager"},
        {"BasePartsInventoryView", "BPIN", "ViewManager"},
        {"BaseInventoryView", "BIRV", "ViewManager"},
        {"BaseTaskView", "CTVI", "ViewManager"},
        {"CorvaneHiddenByNameInventoryView", "CHNV", "BasePartsInventoryView"},
        {"CorvaneSecondaryInventoryView", "CSCV", "BasePartsInventoryView"},
    };
    for (const TestSupport::RegisteredClass& c : classes) {
        TestSupport::ExpectRegistered(c);
    }
    EXPECT_FALSE(BasePlayScreenView::HasInstance());
    {
        // The block bounds the only Ptr this test holds. Leaving it must empty the singleton slot
        // again, so Instance() may not keep the screen alive by itself.
        Ptr<BasePlayScreenView> screen = BasePlayScreenView::Create();
        EXPECT_EQ(BasePlayScreenView::Instance(), screen.Get());
    }
    EXPECT_FALSE(BasePlayScreenView::HasInstance());
}

TEST(BasePlayScreenViewClassesTest, KindsAndTheirNames) {
    const std::pair<int32_t, const char*> kinds[] = {
        {Kind::HiddenByName, "HiddenByName"}, {Kind::HiddenByType, "HiddenByType"},
        {Kind::HiddenByContour, "HiddenByContour"}, {Kind::Parts, "Parts"},
        {Kind::Quest, "Quest"}, {Kind::Secondary, "Secondary"}, {Kind::Tasks, "Tasks"},
    };
    for (const auto& [kind, name] : kinds) {
        SCOPED_TRACE(name);
        EXPECT_EQ(BasePlayScreenView::GetInventoryKindName(kind), Util::String(name));
        // The contour kind maps one way only: its number gives a name, but the name gives no
        // number. The fatal names further down hold the other half of that rule.
        if (kind != Kind::HiddenByContour) {
            EXPECT_EQ(BasePlayScreenView::GetInventoryKind(name), kind);
        }
    }
    for (int32_t kind : {6, -1, 8}) {
        // A fatal error ends its process, so EXPECT_EXIT runs the call in a child process and the
        // loop goes on here with nothing changed. The text is matched as a pattern against what
        // the child wrote to its error output.
        EXPECT_EXIT(BasePlayScreenView::GetInventoryKindName(kind), ::testing::ExitedWithCode(3),
                    "Unknown inventory type!");
    }
    // Names are compared byte-wise; the contour kind has no name to choose it by.
    for (const char* name : {"HiddenByContour", "quest", "NotSet", ""}) {
        EXPECT_EXIT(BasePlayScreenView::GetInventoryKind(name), ::testing::ExitedWithCode(3),
                    "Unknown inventory type!");
    }
}

TEST_F(PlayScreen, ActivationHandsEachPanelItsWindowAndKeepsOnlyTheScreensOwn) {
    _screen->OnActivate();
    struct Panel {
        const char* viewName;
        const Core::Rtti* rtti;
        const char* window;
    };
    // The order of the rows is part of the check, since row i is compared with child view i; a
    // panel created in another position fails here. The view name and the window title often
    // differ: the view "Quest" holds the window "inventory".
    const Panel panels[] = {
        {"buttons", &BasePlayScreenButtons::RTTI, "buttons"},
        {"Parts", &BasePartsInventoryView::RTTI, "parts"},
        {"Quest", &BaseInventoryView::RTTI, "inventory"},
        {"Tasks", &BaseTaskView::RTTI, "tasks"},
        {"HiddenByName", &CorvaneHiddenByNameInventoryView::RTTI, "HiddenByName"},
        {"Secondary", &CorvaneSecondaryInventoryView::RTTI, "Secondary"},
    };
    const auto& children = _screen->GetChildViews();
    ASSERT_EQ(children.Size(), 6);
    for (int i = 0; i < 6; i++) {
        SCOPED_TRACE(panels[i].viewName);
        EXPECT_EQ(children[i]->GetViewName(), Util::String(panels[i].viewName));
        EXPECT_EQ(children[i]->GetRtti(), panels[i].rtti);
        // Must stop the test on failure, because the next line indexes the window list.
        ASSERT_EQ(children[i]->GetWindows().Size(), 1);
        EXPECT_EQ(children[i]->GetWindows()[0]->GetTitle(), Util::String(panels[i].window));
        // Activation alone leaves a panel active but neither visible nor taking input; both come
        // later, from a chosen kind or from EnableInput.
        EXPECT_TRUE(children[i]->IsActive());
        EXPECT_FALSE(children[i]->IsVisible());
        EXPECT_FALSE(children[i]->IsInputEnabled());
    }
    EXPECT_EQ(_screen->GetButtonBar().Get(), children[0].Get());
    // The six windows handed to the panels are no longer the screen's own, which leaves
    // "playscreen" as the single one.
    ASSERT_EQ(_screen->GetOwnWindows().Size(), 1);
    EXPECT_EQ(_screen->GetOwnWindows()[0]->GetTitle(), Util::String("playscreen"));
    EXPECT_FALSE(_screen->IsVisible());
    // View names, not window names.
    EXPECT_EQ(_screen->FindPanel("buttons").Get(), children[0].Get());
    EXPECT_FALSE(_screen->FindPanel("inventory").IsValid());

    for (const auto& [name, id] : {std::pair{"punish_1", 4000001u}, std::pair{"punish_2", 4000002u}}) {
        SCOPED_TRACE(name);
        const Ptr<Element> image = Find("playscreen", name);
        EXPECT_EQ(image->GetElementId(), id);
        EXPECT_FALSE(image->GetOwnVisible());
        EXPECT_FALSE(image->IsEnabled());
        EXPECT_EQ(image->GetColor().w(), 0.0f);
    }
    for (const char* name : {"light_left", "light_right"}) {
        EXPECT_TRUE(Find("playscreen", name)->GetOwnVisible());
        EXPECT_TRUE(Find("playscreen", name)->IgnoresInput());
    }
}

TEST_F(PlayScreen, AMissingWindowOrElementIsFatalNamingViewLayoutAndName) {
    struct Case {
        const char* layout;
        const char* message;
    };
    const Case cases[] = {
        {"playscreen_nowindow.xml", "BasePlayScreenView: layout 'playscreen_nowindow.xml' has no window 'Secondary'"},
        {"playscreen_nofill.xml",
         "BasePlayScreenButtons: layout 'playscreen_nofill.xml' window 'buttons' has no element 'hint_fill'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // The failing activation happens in the child process of EXPECT_EXIT, so _screen is still
        // not activated here and can take the next layout file.
        _screen->SetLayoutFile(c.layout);
        EXPECT_EXIT(_screen->OnActivate(), ::testing::ExitedWithCode(3), c.message);
    }
}

TEST_F(PlayScreen, TheSameKindChangesNothingAndTheMainMenuShowsNoPanel) {
    Activate();
    _screen->SetInventoryKind(Kind::Quest);
    EXPECT_TRUE(PanelShown("Quest"));
    // Hiding the panel directly leaves the kind at Quest. Choosing Quest again would bring the
    // panel back if the screen applied an unchanged kind once more, so the hidden panel shows that
    // it returns early.
    _screen->FindPanel("Quest")->Hide();
    _screen->SetInventoryKind(Kind::Quest);
    EXPECT_FALSE(PanelShown("Quest"));  // not even the visibility

    _screen->SetInventoryKind(Kind::Parts);
    EXPECT_TRUE(PartsPanelOpen());
    _screen->SetInventoryKind(Kind::HiddenByType);  // no panel: the previous one hides
    EXPECT_FALSE(PartsPanelOpen());
    EXPECT_EQ(KindName(), "HiddenByType");

    // On this level a new kind is still stored, as KindName shows, but its panel stays down.
    _globals->SetString(Attr::CurrentLevel, "menu_final");
    _screen->SetInventoryKind(Kind::Tasks);
    EXPECT_EQ(KindName(), "Tasks");
    EXPECT_FALSE(PanelShown("Tasks"));
}

TEST_F(PlayScreen, SetInventoryBranchesByNameAndEnabled) {
    // One SetInventory message and the state expected after it. The entries of "before" are sent
    // first, in order, to set up the panel that the message then meets.
    struct Case {
        std::vector<std::pair<const char*, bool>> before;
        const char* name;
        bool enabled;
        const char* kind;
        bool quest, parts, switching, buttonsRaised, questKeepOpen, partsKeepOpen;
    };
    // Turning Quest or Parts off, or sending "NotSet" off, ends at no kind with switching allowed.
    // "NotSet" on changes no kind: after Quest it leaves Quest up, its bar buttons raised and
    // switching as it was. Tasks and HiddenByName open their kind without raising the buttons,
    // touching the switching flag or setting keep-open on the Quest and Parts panels.
    const Case cases[] = {
        {{}, "Quest", true, "Quest", true, false, true, true, true, false},
        {{{"Quest", true}}, "Parts", true, "Parts", false, true, false, true, false, true},
        {{{"Quest", true}}, "Quest", false, "none", false, false, true, false, false, false},
        {{{"Parts", true}}, "Parts", false, "none", false, false, true, false, false, false},
        {{{"Parts", true}}, "NotSet", false, "none", false, false, true, false, false, false},
        {{{"Quest", true}}, "NotSet", false, "none", false, false, true, false, false, false},
        {{{"Quest", true}}, "NotSet", true, "Quest", true, false, false, true, true, false},
        {{}, "NotSet", false, "none", false, false, true, false, false, false},  // only the switching flag
        {{}, "Tasks", true, "Tasks", false, false, false, false, false, false},
        {{}, "HiddenByName", true, "HiddenByName", false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.enabled ? " on" : " off") + " after " +
                     std::to_string(c.before.size()));
        Activate();
        for (const auto& [name, enabled] : c.before) {
            SetInventory(name, enabled);
        }
        // The earlier messages may have switched this on, as opening Quest does. Cleared here, a
        // true value below can only come from the message under test.
        _screen->SetPanelSwitching(false);
        Ptr<W2DGameFeature::SetInventory> message = Send<W2DGameFeature::SetInventory>(
            [&](W2DGameFeature::SetInventory& m) {
                m.inventory = c.name;
                m.enabled = c.enabled;
                // Starts out true so that the false read back from the returned message proves the
                // handler wrote to it.
                m.flag = true;
            });
        EXPECT_FALSE(message->flag);
        EXPECT_EQ(KindName(), c.kind);
        EXPECT_EQ(_screen->IsQuestPanelShown(), c.quest);
        EXPECT_EQ(_screen->IsPartsPanelShown(), c.parts);
        EXPECT_EQ(PanelShown("Quest"), c.quest);
        EXPECT_EQ(PartsPanelOpen(), c.parts);
        EXPECT_EQ(_screen->IsPanelSwitching(), c.switching);
        EXPECT_EQ(Bar()->ArePanelButtonsShown(), c.buttonsRaised);
        EXPECT_EQ(_screen->GetQuestPanel()->IsKeepOpen(), c.questKeepOpen);
        EXPECT_EQ(_screen->GetPartsPanel()->IsKeepOpen(), c.partsKeepOpen);
        // The bar button of an open panel is held in mode 2 and goes back to following the mouse
        // once the panel closes, so at most one of the two buttons is held.
        EXPECT_EQ(BarButton("inventory")->GetMode(), c.quest ? 2 : Button::kFollowMouse);
        EXPECT_EQ(BarButton("parts")->GetMode(), c.parts ? 2 : Button::kFollowMouse);
        // Kept by the screen, never handed to the panels.
        EXPECT_EQ(std::count(_answerer->log.begin(), _answerer->log.end(), "W2DGameFeature::SetInventory"), 0);
        Renew();
    }
}

TEST_F(PlayScreen, SetInventorySecondaryEntersTheBarsSecondaryModeAndUnknownNamesAreFatal) {
    Activate();
    _games->Add("lock", "garden", 11, false);  // hover-open on: the hall has no game
    _screen->OnLoad();
    EXPECT_TRUE(Bar()->IsHoverOpenEnabled());
    SetInventory("Secondary", true);
    EXPECT_EQ(KindName(), "Secondary");
    EXPECT_TRUE(PanelShown("Secondary"));
    EXPECT_FALSE(_screen->IsPartsPanelShown());  // the secondary panel is no parts panel for the bar
    EXPECT_FALSE(Bar()->IsHoverOpenEnabled());
    UITEST_EXPECT_PIXELS(BarElement("buttons_frame")->GetPosition(), Math::float2(512.0f, 684.0f));
    // The pattern also asks for the rejected name after the general text, so the failure tells
    // which name was sent.
    EXPECT_EXIT(SetInventory("HiddenByContour", true), ::testing::ExitedWithCode(3),
                "Unknown inventory type!.*HiddenByContour");
}

TEST_F(PlayScreen, TheBarLeavesItsSecondaryModeWithTheSecondaryScreen) {
    struct Case {
        const char* what;
        bool gameInHall;  // the bottom strips stay shut on a level with a game
    };
    for (const Case& c : {Case{"a level without games", false}, Case{"a level with a game", true}}) {
        SCOPED_TRACE(c.what);
        Renew();
        // Released first, because in a plain assignment the new object would be constructed while
        // the old one was still held. This way the two do not overlap.
        _games = nullptr;
        _games = new RecordingGames();
        _games->Add("lock", c.gameInHall ? "hall" : "garden", 11, false);
        Activate();
        _screen->OnLoad();
        // Read after OnLoad, since loading settles how the bar stands on this level. It is the
        // position the frame must return to when the secondary mode ends.
        const Math::float2 frameLowered = BarElement("buttons_frame")->GetPosition();
        SetInventory("Secondary", true);
        ASSERT_FALSE(Bar()->IsHoverOpenEnabled());
        // A script chooses no kind: the secondary screen goes, the bar is as the level had it.
        _screen->SetInventoryKind(BasePlayScreenView::NoKind);
        EXPECT_FALSE(PanelShown("Secondary"));
        // Leaving the secondary mode restores the level's own setting rather than simply switching
        // hover-open on: with a game in the hall it was off before and must stay off, without one
        // it comes back on.
        EXPECT_EQ(Bar()->IsHoverOpenEnabled(), !c.gameInHall);
        UITEST_EXPECT_PIXELS(BarElement("buttons_frame")->GetPosition(), frameLowered);
    }
}

TEST_F(PlayScreen, MiniGameStartsChooseTheKindByTypeAndEveryOtherGameKeepsThePanel) {
    struct Case {
        int32_t type;
        const char* kind;
    };
    // 5, 7, 8, 9 and 10 are games a script starts too: they warn and keep the panel.
    const Case cases[] = {{1, "HiddenByName"}, {2, "HiddenByType"}, {3, "HiddenByContour"}, {4, "Quest"},
                          {11, "Quest"},       {12, "Quest"},        {5, "Quest"},           {7, "Quest"},
                          {8, "Quest"},        {9, "Quest"},         {10, "Quest"},          {99, "Quest"}};
    Activate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Each row starts from Quest, so a kept panel can be told from a changed one: type 1 moves
        // on to HiddenByName, while type 99 must still read Quest.
        _screen->SetInventoryKind(Kind::Quest);
        _answerer->log.clear();
        Send<W2DGameFeature::MiniGameStarted>([&](W2DGameFeature::MiniGameStarted& m) { m.type = c.type; });
        EXPECT_EQ(KindName(), c.kind);
        // Comparing the whole log shows that the message was passed on exactly once, whether or
        // not its type chose a kind.
        EXPECT_EQ(_answerer->log, Log{"W2DGameFeature::MiniGameStarted"});
    }
}

TEST_F(PlayScreen, AFinishedMiniGameHidesThePanelAndSoundsRight) {
    Activate();
    Send<W2DGameFeature::MiniGameStarted>([](W2DGameFeature::MiniGameStarted& m) { m.type = 1; });
    EXPECT_TRUE(PanelShown("HiddenByName"));
    _answerer->log.clear();
    _sound->log.clear();
    Send<W2DGameFeature::MiniGameFinished>([](W2DGameFeature::MiniGameFinished& m) { m.type = 1; });
    EXPECT_EQ(KindName(), "none");
    EXPECT_FALSE(PanelShown("HiddenByName"));
    EXPECT_EQ(_answerer->log, Log{"W2DGameFeature::MiniGameFinished"});
    // The log was cleared after the game started, so this is the one sound of the finish and no
    // leftover of the start.
    EXPECT_EQ(_sound->log, Log{"effect sfx_right"});
}

TEST_F(PlayScreen, SetTaskOpenedChoosesTheTaskKindAndGoesOnToThePanels) {
    Activate();
    // Not opened, so the kind stays as it was; the enabled flag alone decides whether the bar's
    // task element can be used.
    Send<W2DGameFeature::SetTask>([](W2DGameFeature::SetTask& m) { m.enabled = false; });
    EXPECT_EQ(KindName(), "none");
    EXPECT_FALSE(BarElement("task")->IsEnabled());
    Send<W2DGameFeature::SetTask>([](W2DGameFeature::SetTask& m) {
        m.opened = true;
        m.enabled = true;
    });
    EXPECT_EQ(KindName(), "Tasks");
    EXPECT_TRUE(BarElement("task")->IsEnabled());
    EXPECT_EQ(_answerer->log, (Log{"W2DGameFeature::SetTask", "W2DGameFeature::SetTask"}));
    Send<W2DGameFeature::SetMap>();  // taken and dropped
    EXPECT_EQ(_answerer->log.size(), 2u);
}

TEST_F(PlayScreen, LoadingChoosesTheKindOfTheOneRunningGame) {
    struct Game {
        const char* level;
        int32_t type;
        bool running;
    };
    struct Case {
        const char* name;
        std::vector<Game> games;
        const char* kind;
    };
    // Only running games of the current level count, and a kind is chosen only when exactly one is
    // left. Types 9 and 1 both running in the hall make two, so no kind is chosen; with type 1
    // stopped, type 9 remains alone and gives Secondary. A lock, type 11, is a single running game
    // too but has no kind of its own at loading.
    const Case cases[] = {
        {"no game", {}, "none"},
        {"cover items", {{"hall", 9, true}}, "Secondary"},
        {"hidden by name", {{"hall", 1, true}}, "HiddenByName"},
        {"hidden by type", {{"hall", 2, true}}, "HiddenByType"},
        {"lock", {{"hall", 11, true}}, "none"},
        {"two games", {{"hall", 9, true}, {"hall", 1, true}}, "none"},
        {"one stopped", {{"hall", 9, true}, {"hall", 1, false}}, "Secondary"},
        {"another level's", {{"study", 9, true}}, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _games = nullptr;
        _games = new RecordingGames();
        for (const Game& game : c.games) {
            _games->Add("game", game.level, game.type, game.running);
        }
        Activate();
        _screen->OnLoad();
        EXPECT_EQ(KindName(), c.kind);
        Renew();
    }
}

TEST_F(PlayScreen, SavingPutsThePanelsAwayAtOnce) {
    Activate();
    SetInventory("Quest", true);
    // The task panel opens on top of the Quest panel without replacing it, and while it is open
    // the Quest panel takes no input.
    _screen->ShowTaskPanel(true);
    EXPECT_TRUE(PanelShown("Tasks"));
    EXPECT_FALSE(_screen->GetQuestPanel()->IsInputEnabled());
    // Must undo both layers, the panel of the kind and the task panel opened over it, before
    // anything else runs.
    _screen->OnSave();
    EXPECT_EQ(KindName(), "none");
    EXPECT_FALSE(PanelShown("Quest"));
    EXPECT_FALSE(PanelShown("Tasks"));
    EXPECT_FALSE(_screen->IsTaskPanelOpen());
    EXPECT_FALSE(Bar()->ArePanelButtonsShown());
    // At once: no slide left running.
    UITEST_EXPECT_PIXELS(BarElement("inventory")->GetPosition(), Math::float2(612.0f, 769.0f));
    // A position alone could be caught in the middle of a slide; without an animator the element
    // is at rest there.
    EXPECT_FALSE(BarElement("inventory")->GetAnimator().IsValid());
    // Closing the task panel gives input back to both the Quest and the Parts panel, even though
    // saving has already taken the task panel down.
    _screen->ShowTaskPanel(false);
    EXPECT_TRUE(_screen->GetQuestPanel()->IsInputEnabled());
    EXPECT_TRUE(_screen->GetPartsPanel()->IsInputEnabled());
}

// A level left with a panel up that only its kind holds (the hall's list
// running): the panel goes with the level, and the next level, which runs no
// such game, comes up without it.
TEST_F(PlayScreen, SavingTakesDownThePanelItsKindHeldUp) {
    struct Case {
        const char* kind;
        // Brings the panel up by the route that belongs to its kind: loading a level with a
        // running list, a SetInventory message, or an opened task. The fixture is passed in, so
        // the lambdas need no captures.
        std::function<void(PlayScreen&)> choose;
    };
    const Case cases[] = {
        {"HiddenByName", [](PlayScreen& t) { t._screen->OnLoad(); }},
        {"Secondary", [](PlayScreen& t) { t.SetInventory("Secondary", true); }},
        {"Tasks",
         [](PlayScreen& t) {
             t.Send<W2DGameFeature::SetTask>([](W2DGameFeature::SetTask& m) {
                 m.opened = true;
                 m.enabled = true;
             });
         }},
    };
    // Type 1, running in the hall only. It makes OnLoad choose HiddenByName there and nothing in
    // the study.
    _games->Add("hall_list", "hall", 1, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Renew();
        // The turn before ended in the study, so the hall has to be made current again before the
        // list can be found.
        _globals->SetString(Attr::CurrentLevel, "hall");
        Activate();
        c.choose(*this);
        ASSERT_EQ(KindName(), c.kind);
        ASSERT_TRUE(PanelShown(c.kind));
        _screen->OnSave();
        EXPECT_EQ(KindName(), "none");
        EXPECT_FALSE(PanelShown(c.kind));
        _globals->SetString(Attr::CurrentLevel, "study");
        _screen->OnLoad();
        // Lets frames pass after loading, so a panel that a later update brought back would be
        // noticed too.
        Run(0.5);
        EXPECT_EQ(KindName(), "none");
        EXPECT_FALSE(PanelShown(c.kind));
        // Looks at the window itself as well, since a panel could count as hidden while its window
        // stayed on the screen.
        EXPECT_TRUE(_screen->FindPanel(c.kind)->GetWindows()[0]->IsHidden());
    }
}

TEST_F(PlayScreen, ShowBringsTheBarButNotTheKindsPanelAndHideTheTooltipDown) {
    Activate();
    SetInventory("Quest", true);
    BarElement("switchlevel_tooltip")->SetVisible(true);
    _screen->Hide();
    EXPECT_FALSE(PanelShown("Quest"));
    EXPECT_FALSE(BarElement("switchlevel_tooltip")->GetOwnVisible());
    _screen->Show();
    EXPECT_TRUE(_screen->IsVisible());
    EXPECT_TRUE(Bar()->IsVisible());
    EXPECT_FALSE(_screen->FindWindow("playscreen")->IsHidden());
    EXPECT_FALSE(PanelShown("Quest"));
}

TEST_F(PlayScreen, AHiddenScreenTakesEveryPanelWindowDownAndShowPutsBackWhatWasUp) {
    Activate();
    SetInventory("Quest", true);
    Run(1.0);
    // "title up|down" of every panel window.
    auto windows = [this]() {
        Log states;
        for (const Ptr<ViewManager>& panel : _screen->GetChildViews()) {
            for (const Ptr<Window>& window : panel->GetWindows()) {
                states.push_back(std::string(window->GetTitle().AsCharPtr()) + (window->IsHidden() ? " down" : " up"));
            }
        }
        return states;
    };
    const Log before = windows();
    // Without at least one window up beforehand, the final comparison would also hold for a Show
    // that restored nothing.
    ASSERT_NE(std::find(before.begin(), before.end(), "inventory up"), before.end());
    _screen->Hide();
    for (const std::string& state : windows()) {
        // Compares the last five characters: "inventory down" ends in " down", while "inventory
        // up" would give "ry up" and fail.
        EXPECT_EQ(state.substr(state.size() - 5), " down") << state;
    }
    _screen->Show();
    EXPECT_EQ(windows(), before);
}

TEST_F(PlayScreen, InputGoesToThePanelsOnly) {
    Activate();
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        if (enabled) {
            _screen->EnableInput();
        } else {
            _screen->DisableInput();
        }
        for (int i = 0; i < 6; i++) {
            EXPECT_EQ(_screen->GetChildViews()[i]->IsInputEnabled(), enabled);
            EXPECT_EQ(_screen->GetChildViews()[i]->GetWindows()[0]->IsInputBlocked(), !enabled);
        }
        // The screen's own flag and window stay the same in both turns; the switch passes through
        // it to the six panels.
        EXPECT_FALSE(_screen->IsInputEnabled());
        EXPECT_FALSE(_screen->FindWindow("playscreen")->IsInputBlocked());
    }
}

TEST_F(PlayScreen, ScreenElementsSwitchTogetherExceptFillAndPunishment) {
    Activate();
    _screen->SetScreenElementsVisible(false);
    for (const auto& [window, name] : {std::pair{"playscreen", "light_left"}, std::pair{"buttons", "menu"},
                                       std::pair{"parts", "background"}, std::pair{"inventory", "background"}}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Find(window, name)->GetOwnVisible());
        EXPECT_FALSE(Find(window, name)->IsEnabled());
    }
    EXPECT_TRUE(Find("tasks", "background")->GetOwnVisible());  // not among the windows switched
    _screen->SetScreenElementsVisible(true);
    EXPECT_TRUE(Find("buttons", "menu")->GetOwnVisible());
    // Showing everything again must skip what is shown only for a reason of its own: the fill of a
    // recharging hint, the punishment images and the tooltip.
    EXPECT_FALSE(Find("buttons", "hint_fill")->GetOwnVisible());
    EXPECT_FALSE(Find("playscreen", "punish_1")->GetOwnVisible());
    EXPECT_FALSE(Find("buttons", "switchlevel_tooltip")->GetOwnVisible());
}

// A lock hides the bar while the hint recharges: the rising fill goes with
// the bar and comes back with it, still rising, with the hint button locked
// until it is full; without a recharge it stays away.
TEST_F(PlayScreen, TheHintFillHidesWithTheBarAndComesBackOnlyWhileRecharging) {
    Activate();
    BasePlayScreenButtons& bar = *_screen->GetButtonBar();
    // No frame runs in this test, so the recharge cannot advance or end between the checks below.
    bar.StartHintRecharge(BasePlayScreenButtons::kRechargeSec);
    ASSERT_TRUE(Find("buttons", "hint_fill")->GetOwnVisible());
    _screen->SetScreenElementsVisible(false);
    EXPECT_FALSE(Find("buttons", "hint_fill")->GetOwnVisible());
    EXPECT_TRUE(bar.IsRecharging());
    _screen->SetScreenElementsVisible(true);
    EXPECT_TRUE(Find("buttons", "hint_fill")->GetOwnVisible());
    // Switching the elements on normally enables them too; the hint button is the exception until
    // the recharge is over.
    EXPECT_FALSE(Find("buttons", "hint")->IsEnabled());
    EXPECT_TRUE(bar.IsRecharging());
}

// A won lock shows the screen's elements again on every later save, even
// while the screen is hidden behind the credits or the menu: the panels'
// windows stay up there, so a tooltip shown with them would sit over the
// menu at its layout place.
TEST_F(PlayScreen, ScreenElementsShownAgainLeaveEveryTooltipHidden) {
    Activate();
    _screen->Hide();
    _screen->SetScreenElementsVisible(true);
    const BaseInventoryView& quest = *_screen->GetQuestPanel();
    const BasePartsInventoryView& parts = *_screen->GetPartsPanel();
    // Must stop the test on failure, since the loop below dereferences this tooltip.
    ASSERT_TRUE(parts.GetTooltip().IsValid());
    const std::pair<const char*, Ptr<Element>> tooltips[] = {
        {"quest frame", quest.GetTooltipBackground()},
        {"quest text", quest.GetTooltipText().Cast<Element>()},
        {"parts frame", parts.GetTooltip()},
        {"parts text", parts.GetTooltipText().Cast<Element>()},
        {"switch level", BarElement("switchlevel_tooltip")},
    };
    for (const auto& [name, tooltip] : tooltips) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(tooltip->GetOwnVisible());
    }
    // Ordinary elements of the same windows do come back, so the hidden tooltips are an exception
    // and not the effect of a call that showed nothing.
    EXPECT_TRUE(Find("inventory", "back")->GetOwnVisible());
    EXPECT_TRUE(Find("parts", "background")->GetOwnVisible());
}

TEST_F(PlayScreen, PunishmentRunsOnGameTimeAndFadesOut) {
    struct Case {
        double stopAfterSec;
        bool firstImageShown;
    };
    // The first image appears a little over a second in. Stopping at 2.0 s therefore comes after
    // it and stopping at 0.5 s before it, and the fade-out has to work in both cases.
    const Case cases[] = {{2.0, true}, {0.5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stopAfterSec);
        Activate();
        Step(0.05);
        _sound->log.clear();
        Send<W2DGameFeature::SetPunish>([](W2DGameFeature::SetPunish& m) { m.on = true; });
        EXPECT_TRUE(_interface->IsInputBlocked());
        EXPECT_EQ(_sound->log, (Log{"pause music", "pause ambient"}));
        // Held by this test as well, so the particle can still be looked up in the canvas after
        // the screen has let go of it.
        const Ptr<ParticleElement> snow = _screen->GetPunishParticle();
        ASSERT_TRUE(snow.IsValid());
        EXPECT_EQ(snow->GetElementId(), 2000001u);
        EXPECT_EQ(snow->GetName(), Util::String("punish_particle"));
        EXPECT_EQ(snow->GetEffectName(), Util::String("snow/snow"));
        EXPECT_FALSE(snow->GetLoop());
        EXPECT_TRUE(_screen->FindWindow("playscreen")->GetRootCanvas()->HasChild(snow.Cast<Element>()));
        UITEST_EXPECT_PIXELS(snow->GetPosition(), Find("playscreen", "punish_particle")->GetPosition());

        Step(0.05);  // the punishment begins
        EXPECT_EQ(_sound->log.back(), "effect punish");
        EXPECT_TRUE(Find("playscreen", "punish_2")->GetOwnVisible());
        double firstShownAt = -1.0;
        // Frames of 0.05 s make 20 a second; adding a half before the cast rounds to the nearest
        // whole number, so 2.0 s gives 40 frames and 0.5 s gives 10.
        const int frames = static_cast<int>(c.stopAfterSec * 20.0 + 0.5);
        for (int frame = 1; frame <= frames; frame++) {
            Step(0.05);
            if (firstShownAt < 0.0 && Find("playscreen", "punish_1")->GetOwnVisible()) {
                firstShownAt = frame * 0.05;
                // The first image marks the end of the punishment's active phase, although the
                // message that switches it off has not been sent yet.
                EXPECT_FALSE(_screen->IsPunishing());
            }
        }
        const bool firstShown = firstShownAt >= 0.0;
        if (firstShown) {
            // The image has to appear within one frame, between frame 24 (1.2 s) and frame 25
            // (1.25 s). The small tolerance covers rounding in frame * 0.05.
            EXPECT_GE(firstShownAt, 1.2 - 1e-6);
            EXPECT_LE(firstShownAt, 1.25 + 1e-6);
        }
        Send<W2DGameFeature::SetPunish>([](W2DGameFeature::SetPunish& m) { m.on = false; });
        // Input returns as soon as the punishment is switched off, while the images are still
        // fading.
        EXPECT_FALSE(_interface->IsInputBlocked());
        EXPECT_EQ(_sound->log.back(), "resume ambient");
        EXPECT_FALSE(_screen->GetPunishParticle().IsValid());
        EXPECT_FALSE(_screen->FindWindow("playscreen")->GetRootCanvas()->HasChild(snow.Cast<Element>()));
        EXPECT_EQ(firstShown, c.firstImageShown);
        EXPECT_TRUE(_screen->IsPunishFading());
        // Brackets the length of the fade: after 0.9 s it still runs with the image under half
        // opacity, and after 1.1 s it is over with both images hidden.
        Run(0.9);
        EXPECT_TRUE(_screen->IsPunishFading());
        EXPECT_TRUE(Find("playscreen", "punish_2")->GetOwnVisible());
        EXPECT_LT(Find("playscreen", "punish_2")->GetColor().w(), 0.5f);
        Run(0.2);
        EXPECT_FALSE(_screen->IsPunishFading());
        EXPECT_FALSE(Find("playscreen", "punish_1")->GetOwnVisible());
        EXPECT_FALSE(Find("playscreen", "punish_2")->GetOwnVisible());
        Renew();
    }
}

TEST_F(PlayScreen, TheLightsPulseOverSevenSecondsAndStandStillWhilePaused) {
    Activate();
    const Ptr<Element> left = Find("playscreen", "light_left");
    struct Point {
        double atSec;
        float alpha;
    };
    // 1 - sin(pi t / 7) / 2, in frames of 1/20 s.
    const Point points[] = {{0.05, 1.0f - std::sin(3.14159265f * 0.05f / 7.0f) * 0.5f}, {3.5, 0.5f}, {7.0, 1.0f}};
    double now = 0.0;
    for (const Point& p : points) {
        SCOPED_TRACE(p.atSec);
        // Run takes a duration but the points are absolute times, so only the difference is
        // played: 0.05, then 3.45, then 3.5 seconds.
        Run(p.atSec - now);
        now = p.atSec;
        EXPECT_NEAR(left->GetColor().w(), p.alpha, 1e-3f);
        EXPECT_NEAR(Find("playscreen", "light_right")->GetColor().w(), p.alpha, 1e-3f);
    }
    Run(1.0);
    const float before = left->GetColor().w();
    _time->Pause();
    Run(2.0);
    // Compared exactly, because a paused light must keep its stored value and not compute a close
    // one.
    EXPECT_EQ(left->GetColor().w(), before);
    _time->Continue();

    _screen->ShowLights(false, true);
    EXPECT_FALSE(_screen->IsLeftLightShown());
    EXPECT_TRUE(_screen->IsRightLightShown());
    Run(1.0);
    EXPECT_EQ(left->GetColor().w(), before);  // a hidden light keeps still
    // Showing a hidden light restarts its pulse. One frame later it has the alpha of the first
    // point again instead of going on from the value it was hidden with.
    _screen->ShowLights(true, true);
    Step(0.05);  // from full again
    EXPECT_NEAR(left->GetColor().w(), points[0].alpha, 1e-3f);
}

TEST_F(PlayScreen, TheItemElementsSeamOpensAndClosesTheQuestPanel) {
    Activate();
    ASSERT_TRUE(UI::Seams().showQuestPanel);
    UI::Seams().showQuestPanel();
    EXPECT_TRUE(PanelShown("Quest"));
    UI::Seams().setPanelSwitching(false);
    EXPECT_FALSE(_screen->IsPanelSwitching());
    UI::Seams().hideQuestPanel(true);
    EXPECT_FALSE(PanelShown("Quest"));
    // The seams call into the screen, so deactivation has to empty all three; one left set would
    // still lead to a screen that is no longer active.
    _screen->OnDeactivate();
    EXPECT_FALSE(UI::Seams().showQuestPanel);
    EXPECT_FALSE(UI::Seams().hideQuestPanel);
    EXPECT_FALSE(UI::Seams().setPanelSwitching);
}

TEST_F(PlayScreen, MessagesInAnyOrderAndStateNeverCrash) {
    using Fill = std::function<void(PlayScreen&)>;
    const std::pair<const char*, Fill> steps[] = {
        {"inventory quest", [](PlayScreen& t) { t.SetInventory("Quest", true); }},
        {"inventory parts", [](PlayScreen& t) { t.SetInventory("Parts", true); }},
        {"inventory notset", [](PlayScreen& t) { t.SetInventory("NotSet", false); }},
        {"task", [](PlayScreen& t) {
             t.Send<W2DGameFeature::SetTask>([](W2DGameFeature::SetTask& m) { m.opened = true; });
         }},
        {"hint", [](PlayScreen& t) {
             t.Send<W2DGameFeature::SetHint>([](W2DGameFeature::SetHint& m) { m.visible = true; });
         }},
        {"game started", [](PlayScreen& t) {
             t.Send<W2DGameFeature::MiniGameStarted>([](W2DGameFeature::MiniGameStarted& m) { m.type = 7; });
         }},
        {"game finished", [](PlayScreen& t) { t.Send<W2DGameFeature::MiniGameFinished>(); }},
        {"punish", [](PlayScreen& t) {
             t.Send<W2DGameFeature::SetPunish>([](W2DGameFeature::SetPunish& m) { m.on = true; });
         }},
        {"unpunish", [](PlayScreen& t) { t.Send<W2DGameFeature::SetPunish>(); }},
        {"paused", [](PlayScreen& t) { t._time->Pause(); }},
        {"blocked", [](PlayScreen& t) { t._interface->SetInputBlocked(true); }},
        {"saved", [](PlayScreen& t) { t._screen->OnSave(); }},
        {"reset", [](PlayScreen& t) { t._screen->OnReset(); }},
        {"loaded", [](PlayScreen& t) { t._screen->OnLoad(); }},
    };
    const int count = static_cast<int>(std::size(steps));
    // Every step after every other, twice over, with frames between.
    for (int first = 0; first < count; first++) {
        Activate();
        for (int i = 0; i < 2 * count; i++) {
            // Going on by three steps at a time reaches every entry, because 3 and the 14 entries
            // share no factor: from 0 the order is 0, 3, 6, 9, 12, 1, 4 and so on, and 28 turns
            // pass through it twice. With a number of entries divisible by three, each start would
            // reach only a third of them, so check the stride when adding steps.
            const auto& [name, step] = steps[(first + i * 3) % count];
            SCOPED_TRACE(name);
            step(*this);
            Step(0.3);
        }
        // The pause step runs twice in each round, so a single Continue may not be enough; the
        // loop goes on until the clock really runs.
        while (_time->IsPaused()) {
            _time->Continue();
        }
        _interface->SetInputBlocked(false);
        Renew();
    }
}

} // namespace
} // namespace PlayScreenTest
