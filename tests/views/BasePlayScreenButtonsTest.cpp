/*
 * Exercises the play screen's button bar by sending it messages, presses and mouse positions, then
 * stepping frames and reading back elements, panels and recorded logs. A hint press starts a
 * recharge when the answerer accepts the hint, and the recharge then advances with the stepped
 * game time until the button is ready again. Other tests cover the bottom strips that open panels,
 * the panel and menu buttons, and what blocked input drops. Loops that need an untouched screen
 * call Renew() and then Activate() before each case.
 */
#include "views/BasePlayScreenButtons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayScreenFixture.h"
#include "ui/ParticleElement.h"
#include "ui/ParticleFinished.h"
#include "ui/SetElementRender.h"
#include "ui/UIAnimator.h"
#include "ui/Window.h"

namespace PlayScreenTest {
namespace {

// The fixture layout's bar, in pixels: the hint fill is centred at (100, 700)
// and 40 x 20 large with the texture rectangle (0.5, 0.25, 0.75, 0.5); the
// panel buttons' homes are (412, 684) for "parts", (612, 684) for
// "inventory" and (512, 684) for the frame.
class ButtonBar : public Fixture {
public:
    // Each test starts with an activated bar.
    ButtonBar() { Activate(); }
    // Goes through the same message path as the game's own requests, so it has no effect while
    // input is blocked.
    void SetHint(bool visible, bool enabled) {
        Send<W2DGameFeature::SetHint>([&](W2DGameFeature::SetHint& m) {
            m.visible = visible;
            m.enabled = enabled;
        });
    }
    // Something hangs on the mouse cursor.
    void CarryItem() {
        // The element hangs in the play screen's canvas and is also handed to the UI manager as
        // the cursor element, which is what the bar's press and strip rules react to.
        _carried = UITest::Attach(_screen->FindWindow("playscreen")->GetRootCanvas(), Math::float2(300, 300),
                                  Math::float2(20, 20));
        _scope.manager->SetCursorElement(_carried);
    }
    Ptr<Element> _carried;
};

TEST_F(ButtonBar, ActivationSetsDrawOrdersAndLowersThePanelButtons) {
    EXPECT_EQ(_screen->FindWindow("buttons")->GetLayer(), 1050000);
    // The fill's 1060025 lies between the hint button at 1060020 and that button's text at
    // 1060030, while the hint frame at 1060040 comes after all three.
    const std::pair<const char*, int> orders[] = {
        {"buttons_frame", 1060000}, {"hint_back", 1060010}, {"hint", 1060020},     {"hint_fill", 1060025},
        {"hint_frame", 1060040},    {"menu", 1060020},      {"menu_frame", 1060040}, {"task", 1060050},
        {"inventory", 1070000},     {"parts", 1070000},
    };
    for (const auto& [name, order] : orders) {
        SCOPED_TRACE(name);
        EXPECT_EQ(BarElement(name)->GetLayer(), order);
    }
    EXPECT_EQ(BarElement("hint")->FindChild("text")->GetLayer(), 1060030);
    EXPECT_EQ(BarElement("parts")->FindChild("text")->GetLayer(), 1071000);
    EXPECT_FALSE(BarElement("hint_fill")->GetOwnVisible());
    EXPECT_FALSE(BarElement("hint_fill")->IsEnabled());
    // The frames have higher layers than their buttons, 1060040 against 1060020, so ignoring input
    // keeps them from taking presses meant for the button.
    EXPECT_TRUE(BarElement("hint_frame")->IgnoresInput());
    EXPECT_TRUE(BarElement("menu_frame")->IgnoresInput());
    // Lowered means 85 pixels below home: 684 + 85 = 769, with x unchanged.
    const std::pair<const char*, Math::float2> lowered[] = {
        {"parts", {412, 769}}, {"inventory", {612, 769}}, {"buttons_frame", {512, 769}}};
    for (const auto& [name, position] : lowered) {
        SCOPED_TRACE(name);
        UITEST_EXPECT_PIXELS(BarElement(name)->GetPosition(), position);
        EXPECT_TRUE(BarElement(name)->GetUpdateWhenHidden());
    }
    EXPECT_FALSE(Bar()->ArePanelButtonsShown());
}

TEST_F(ButtonBar, ButtonsActOnTheLeftPressOnly) {
    struct Case {
        uint32_t type;
        uint32_t button;
        bool acts;
    };
    // Button 0 is the left one. Only the first row both goes down and uses it; each other row
    // changes one of the two.
    const Case cases[] = {{UIEvent::kButtonDown, 0, true},  {UIEvent::kButtonUp, 0, false},
                          {UIEvent::kButtonDown, 1, false}, {UIEvent::kMouseEnter, 0, false},
                          {UIEvent::kMouseOver, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.button));
        // The log and the panel are reset for each case, so the first row's opened panel cannot
        // pass for a reaction to a later event.
        _games->log.clear();
        _screen->ShowTaskPanel(false);
        Press("task", c.type, c.button);
        EXPECT_EQ(_screen->IsTaskPanelOpen(), c.acts);
        EXPECT_EQ(_games->log, c.acts ? Log{"W2DGameFeature::TaskClicked"} : Log{});
    }
    // A disabled button must ignore even the left press that worked above.
    BarElement("task")->SetEnabled(false);
    _screen->ShowTaskPanel(false);
    Press("task");
    EXPECT_FALSE(_screen->IsTaskPanelOpen());
}

TEST_F(ButtonBar, ARepeatedSetHintChangesNothingEvenDuringARecharge) {
    SetHint(true, true);  // the stored values already
    EXPECT_TRUE(BarElement("hint")->GetOwnVisible());
    // With an answer ready, the press counts as a given hint and starts the recharge.
    _answerer->answer = true;
    Press("hint");
    ASSERT_TRUE(Bar()->IsRecharging());
    SetHint(true, true);
    EXPECT_FALSE(BarElement("hint")->IsEnabled());  // stays disabled until the recharge ends
    // These values differ from the stored ones, so they are applied at once, and the next change
    // back enables the button although no frame has passed since the press.
    SetHint(false, false);
    EXPECT_FALSE(BarElement("hint")->GetOwnVisible());
    SetHint(true, true);
    EXPECT_TRUE(BarElement("hint")->IsEnabled());
}

TEST_F(ButtonBar, AHintNobodyGivesStartsNoRecharge) {
    // Clears the sounds made during activation, so the comparison sees just those of the press.
    _sound->log.clear();
    Press("hint");
    // The press's own sound, then the quest panel's "no hint here".
    EXPECT_EQ(_sound->log, (Log{"effect hint", "effect hint"}));
    EXPECT_EQ(_games->log, Log{"W2DGameFeature::HintClicked"});
    // Counted rather than compared as a whole, since the answerer's log may hold other messages;
    // the hint must be asked for exactly once.
    EXPECT_EQ(std::count(_answerer->log.begin(), _answerer->log.end(), "W2DGameFeature::Hint"), 1);
    EXPECT_FALSE(Bar()->IsRecharging());
    EXPECT_TRUE(BarElement("hint")->IsEnabled());
    EXPECT_FALSE(BarElement("hint_fill")->GetOwnVisible());
}

TEST_F(ButtonBar, TheFillRisesFromTheBottomOverTheRechargeAndEndsWithTheReadyEffect) {
    // Cheat mode shortens the recharge from 45 seconds to 5. Both cases run on the same bar, so
    // the first must finish completely before the second press can start a new recharge.
    struct Case {
        bool cheats;
        double durationSec;
    };
    for (const Case& c : {Case{false, 45.0}, Case{true, 5.0}}) {
        SCOPED_TRACE(c.durationSec);
        _interface->SetCheatMode(c.cheats);
        _answerer->answer = true;
        Press("hint");
        ASSERT_TRUE(Bar()->IsRecharging());
        const Ptr<Element> fill = BarElement("hint_fill");
        EXPECT_TRUE(fill->GetOwnVisible());
        EXPECT_FALSE(BarElement("hint")->IsEnabled());
        struct Point {
            // The part of the recharge that has passed, from 0 to 1.
            double share;
            Math::float2 position, size;
            float uvTop;
        };
        // The bottom edge stays at 710 while the top rises; the texture is
        // uncovered from its bottom (v 0.5) up to its top (v 0.25).
        const Point points[] = {{0.0, {100, 710}, {40, 0}, 0.5f}, {0.5, {100, 705}, {40, 10}, 0.375f}};
        double done = 0.0;
        for (const Point& p : points) {
            // Frames still to run at 20 per second, rounded by the 0.5: the first point needs 0,
            // and the half-way point needs 0.5 * 45 * 20 = 450, or 50 with cheats.
            const int frames = static_cast<int>((p.share - done) * c.durationSec * 20.0 + 0.5);
            for (int i = 0; i < frames; i++) {
                Step(0.05);
            }
            if (p.share == 0.0) {
                _scope.input.frameTime = 0.0;
                _scope.manager->Update();  // the animator's first values, no time passed
            }
            done = p.share;
            SCOPED_TRACE(p.share);
            // Half-way, the height is 10 of 20, so with the bottom at 710 the centre is 710 - 5 =
            // 705. The texture's top is then 0.5 - 0.5 * 0.25 = 0.375.
            UITEST_EXPECT_PIXELS(fill->GetPosition(), p.position);
            UITEST_EXPECT_PIXELS(fill->GetSize(), p.size);
            // The left, right and bottom texture edges stay fixed during the rise; the top v is
            // the one that moves.
            EXPECT_NEAR(fill->GetUVRect().x(), 0.5f, 1e-5f);
            EXPECT_NEAR(fill->GetUVRect().y(), p.uvTop, 1e-3f);
            EXPECT_NEAR(fill->GetUVRect().z(), 0.75f, 1e-5f);
            EXPECT_NEAR(fill->GetUVRect().w(), 0.5f, 1e-5f);
            EXPECT_TRUE(Bar()->IsRecharging());
        }
        // The end: the fill reaches full size at its own place, then the button is ready.
        const int rest = static_cast<int>(0.5 * c.durationSec * 20.0 + 0.5);
        int frames = 0;
        // The bound of ten extra frames makes a recharge that never ends fail the checks below
        // instead of hanging the test.
        while (Bar()->IsRecharging() && frames < rest + 10) {
            Step(0.05);
            frames++;
        }
        EXPECT_GE(frames, rest);
        EXPECT_LE(frames, rest + 3);  // the animator's last frame, then the bar's
        EXPECT_FALSE(Bar()->IsRecharging());
        UITEST_EXPECT_PIXELS(fill->GetSize(), Math::float2(40, 20));
        UITEST_EXPECT_PIXELS(fill->GetPosition(), Math::float2(100, 700));
        EXPECT_FALSE(fill->GetOwnVisible());
        EXPECT_TRUE(BarElement("hint")->IsEnabled());
        // The effect must exist as soon as the recharge is over, since the checks below read it;
        // it sits at the hint button's place but belongs to the window's root canvas.
        const Ptr<ParticleElement> ready = Bar()->GetReadyEffect();
        ASSERT_TRUE(ready.IsValid());
        EXPECT_EQ(ready->GetEffectName(), Util::String("hint_ready/hint_ready"));
        EXPECT_FALSE(ready->GetLoop());
        EXPECT_EQ(ready->GetLayer(), 1070090);
        UITEST_EXPECT_PIXELS(ready->GetPosition(), BarElement("hint")->GetPosition());
        EXPECT_EQ(ready->GetParent().Get(), _screen->FindWindow("buttons")->GetRootCanvas().Get());

        // The renderer reports the effect's end: it leaves the canvas and the bar.
        Step(0.05);  // drawn, then registered for its end
        Step(0.05);
        // The test plays the renderer's part here by writing the result into the effect's own
        // message. The handled flag is lowered first and raised last, after the result is in
        // place.
        CoreUI::ParticleFinished& finished = *ready->GetFinishedMessage();
        finished.SetHandled(false);
        finished.SetFinished(true);
        finished.SetHandled(true);
        // Removal takes two frames: after the first the effect counts as finished, and after the
        // second the bar has let go of it and the canvas no longer holds it.
        Step(0.05);
        EXPECT_TRUE(ready->IsFinished());
        Step(0.05);
        EXPECT_FALSE(Bar()->GetReadyEffect().IsValid());
        EXPECT_FALSE(_screen->FindWindow("buttons")->GetRootCanvas()->HasChild(ready.Cast<Element>()));
    }
}

TEST_F(ButtonBar, TheFillStandsStillWhileTheGameTimeIsPaused) {
    _answerer->answer = true;
    Press("hint");
    Run(1.0);
    // A copy of the size after one second of recharge, to compare with the size after the pause.
    const Math::float2 size = BarElement("hint_fill")->GetSize();
    _time->Pause();
    // Sixty seconds is longer than the full 45-second recharge, so a fill driven by anything but
    // the game time would have finished.
    Run(60.0);
    UITEST_EXPECT_PIXELS(BarElement("hint_fill")->GetSize(), size);
    EXPECT_TRUE(Bar()->IsRecharging());
    _time->Continue();
}

TEST_F(ButtonBar, AResetCancelsARunningRechargeSoTheHintButtonComesBack) {
    // The button must return to the last requested state and not simply to enabled, so both values
    // are tried.
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        Renew();
        Activate();
        _answerer->answer = true;
        Press("hint");
        // Sent during the recharge: true repeats the stored value, while false is a real change
        // that the reset has to respect.
        SetHint(true, enabled);
        Run(1.0);
        _screen->OnReset();
        EXPECT_FALSE(Bar()->IsRecharging());
        EXPECT_FALSE(BarElement("hint_fill")->GetOwnVisible());
        // Without an animator nothing is left that could go on resizing the fill after the reset.
        EXPECT_FALSE(BarElement("hint_fill")->GetAnimator().IsValid());
        EXPECT_EQ(BarElement("hint")->IsEnabled(), enabled);  // as the last SetHint said
        EXPECT_TRUE(Bar()->IsHoverOpenEnabled());
        _screen->Show();
        // Fifty seconds passes the 45-second mark at which the cancelled recharge would have ended
        // and shown its ready effect.
        Run(50.0);
        EXPECT_FALSE(Bar()->GetReadyEffect().IsValid());  // no late end of the cancelled recharge
    }
}

// A hint the player never saw land is not spent: its recharge ends at once,
// without the ready effect, and the button takes presses again. Without a
// recharge the button keeps what others set on it (a lock's reduced bar).
TEST_F(ButtonBar, AHintGivenBackEndsItsRechargeAndTheButtonTakesPressesAgain) {
    _answerer->answer = true;
    Press("hint");
    Run(1.0);
    ASSERT_TRUE(Bar()->IsRecharging());
    // Ends the recharge directly, with no frame stepped before the checks.
    Bar()->GiveHintBack();
    EXPECT_FALSE(Bar()->IsRecharging());
    EXPECT_FALSE(BarElement("hint_fill")->GetOwnVisible());
    EXPECT_FALSE(BarElement("hint_fill")->GetAnimator().IsValid());
    EXPECT_TRUE(BarElement("hint")->IsEnabled());
    // Runs past the original end of the recharge to show that giving the hint back left no delayed
    // ready effect behind.
    Run(50.0);
    EXPECT_FALSE(Bar()->GetReadyEffect().IsValid());
    Press("hint");
    EXPECT_TRUE(Bar()->IsRecharging());

    // The first call ends the recharge started by the press above. The second finds none running,
    // so it must leave the button disabled as it was just set.
    Bar()->GiveHintBack();
    BarElement("hint")->SetEnabled(false);
    Bar()->GiveHintBack();
    EXPECT_FALSE(BarElement("hint")->IsEnabled());
}

TEST_F(ButtonBar, RestingOnABottomStripOpensItsPanel) {
    struct Case {
        float x, y;
        const char* kind;
    };
    // The points sit on the strips' edges: Parts covers x from 126 to 509 and Quest from 510 to
    // 897, both from y 729 down. One pixel outside, at x 125 or 898 or at y 728, nothing opens.
    const Case cases[] = {
        {510, 740, "Quest"}, {897, 768, "Quest"}, {600, 729, "Quest"}, {509, 740, "Parts"}, {126, 729, "Parts"},
        {600, 728, "none"},  {898, 750, "none"},  {125, 750, "none"},  {300, 700, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        // A panel opened by one case would still be open in the next, so each point gets a fresh
        // screen.
        Renew();
        Activate();
        _screen->OnLoad();
        _scope.input.Mouse(c.x, c.y);
        Step(0.05);
        EXPECT_EQ(KindName(), c.kind);
        const bool opened = std::string(c.kind) != "none";
        EXPECT_EQ(Bar()->ArePanelButtonsShown(), opened);
        if (opened) {
            EXPECT_TRUE(_screen->IsPanelSwitching());
            // Mode 2 marks the button whose panel is open; a closed panel's button goes back to
            // kFollowMouse.
            EXPECT_EQ(BarButton(c.kind == std::string("Quest") ? "inventory" : "parts")->GetMode(), 2);
        }
    }
}

TEST_F(ButtonBar, TheStripsStayShutWhenTheyMayNotOpen) {
    using Setup = std::function<void(ButtonBar&)>;
    // Each entry puts the loaded screen into one state that must keep the strips shut, and the
    // loop then uses the same mouse position for all of them.
    const std::pair<const char*, Setup> cases[] = {
        {"an item on the cursor", [](ButtonBar& t) { t.CarryItem(); }},
        {"a level with a mini-game", [](ButtonBar& t) {
             // The game is added after the loop's own OnLoad, so the screen is loaded again with
             // the game present.
             t._games->Add("lock", "hall", 11, false);
             t._screen->OnLoad();
         }},
        {"secondary mode", [](ButtonBar& t) { t.Bar()->EnterSecondaryMode(); }},
        {"a panel shown", [](ButtonBar& t) { t._screen->SetInventoryKind(BasePlayScreenView::Parts); }},
        {"the bar hidden", [](ButtonBar& t) { t._screen->Hide(); }},
        {"input blocked", [](ButtonBar& t) { t._interface->SetInputBlocked(true); }},
    };
    for (const auto& [name, setup] : cases) {
        SCOPED_TRACE(name);
        Renew();
        // Clearing the pointer first lets go of the old recorder before the new one is
        // constructed. A fresh recorder also keeps the mini-game of one case out of the next.
        _games = nullptr;
        _games = new RecordingGames();
        Activate();
        _screen->OnLoad();
        setup(*this);
        // Compared with the state before rather than with "none", because one setup already has
        // the Parts panel showing.
        const std::string before = KindName();
        // The point (600, 750) is inside the Quest strip, so the panel would open there if the
        // setup did not prevent it.
        _scope.input.Mouse(600, 750);
        Step(0.05);
        EXPECT_EQ(KindName(), before);
        EXPECT_FALSE(_screen->IsQuestPanelShown());
        // The input block and the cursor element live outside the renewed screen, so they are
        // undone by hand for the next case.
        _interface->SetInputBlocked(false);
        _scope.manager->SetCursorElement(nullptr);
    }
}

TEST_F(ButtonBar, APanelButtonPressWithAnItemOnTheCursorOnlyDropsIt) {
    for (const char* name : {"inventory", "parts"}) {
        SCOPED_TRACE(name);
        CarryItem();
        _sound->log.clear();
        Press(name);
        EXPECT_EQ(_sound->log, Log{"effect click_button"});
        EXPECT_FALSE(_scope.manager->HasCursorElement());
        EXPECT_EQ(KindName(), "none");
    }
    // The menu button also drops the item, but silently, and it requests no level change; the
    // panel buttons above still make their click.
    CarryItem();
    _sound->log.clear();
    Press("menu");
    EXPECT_TRUE(_sound->log.empty());
    EXPECT_FALSE(_scope.manager->HasCursorElement());
    EXPECT_TRUE(_unit->GetNextLevel().IsEmpty());
}

TEST_F(ButtonBar, MenuShowsTheUIRecordKindsAgainAndGoesToTheMainMenu) {
    // Both logs are emptied so that what follows comes from this press alone.
    _scope.graphics.Clear();
    _sound->log.clear();
    Press("menu");
    std::vector<std::pair<int32_t, bool>> renders;
    // Keeps the order of the messages, which the comparison below checks too: kinds 1, 4 and 3,
    // each with hidden set to false.
    for (const Ptr<Messaging::Message>& message : _scope.graphics.messages) {
        if (message->CheckId(CoreUI::SetElementRender::MessageId)) {
            const auto& render = *message.Cast<CoreUI::SetElementRender>();
            renders.emplace_back(render.GetKind(), render.GetHidden());
        }
    }
    EXPECT_EQ(renders, (std::vector<std::pair<int32_t, bool>>{{1, false}, {4, false}, {3, false}}));
    EXPECT_EQ(_sound->log, Log{"effect click_button"});
    // The press leaves the target as the unit's next level, which stays empty when the press
    // merely drops an item.
    EXPECT_EQ(_unit->GetNextLevel(), Util::String("menu_final"));
}

TEST_F(ButtonBar, TheInventoryButtonOpensAndClosesTheQuestPanel) {
    struct Stage {
        bool questShown;
        bool raised;
    };
    // Three presses in a row: open, close, open again. Ending with the panel open sets up the
    // Parts press after the loop.
    const Stage stages[] = {{true, true}, {false, false}, {true, true}};
    for (const Stage& s : stages) {
        Press("inventory");
        // The panel state and the button mode change with the press itself, while the positions
        // are checked after the slide has had time to finish.
        EXPECT_EQ(_screen->IsQuestPanelShown(), s.questShown);
        EXPECT_EQ(Bar()->ArePanelButtonsShown(), s.raised);
        EXPECT_EQ(BarButton("inventory")->GetMode(), s.questShown ? 2 : Button::kFollowMouse);
        Run(0.5);  // the slide ends
        // Raised buttons are at their home y of 684 and lowered ones at 769; the frame moves
        // together with the buttons.
        UITEST_EXPECT_PIXELS(BarElement("inventory")->GetPosition(), Math::float2(612, s.raised ? 684 : 769));
        UITEST_EXPECT_PIXELS(BarElement("buttons_frame")->GetPosition(), Math::float2(512, s.raised ? 684 : 769));
    }
    // Parts while the quest panel is open: the buttons stay up, the panels swap.
    Press("parts");
    EXPECT_TRUE(_screen->IsPartsPanelShown());
    EXPECT_FALSE(_screen->IsQuestPanelShown());
    // With the buttons already up, the panels are exchanged within the press, so no switch is
    // still under way.
    EXPECT_FALSE(_screen->IsPanelSwitching());
    EXPECT_EQ(BarButton("parts")->GetMode(), 2);
    EXPECT_EQ(BarButton("inventory")->GetMode(), Button::kFollowMouse);
}

TEST_F(ButtonBar, MessagesAreDroppedWhileInputIsBlocked) {
    _interface->SetInputBlocked(true);
    // Both messages ask for the opposite of the current state, so if one got through, a check
    // below would fail.
    SetHint(false, false);
    Send<W2DGameFeature::SetTask>([](W2DGameFeature::SetTask& m) { m.enabled = false; });
    Press("inventory");
    // The answerer would accept the hint, which leaves the input block as the reason why no
    // recharge starts.
    _answerer->answer = true;
    Press("hint");
    // Unblocked before the checks, which also shows that the dropped messages are not applied
    // later.
    _interface->SetInputBlocked(false);
    EXPECT_TRUE(BarElement("hint")->GetOwnVisible());
    EXPECT_TRUE(BarElement("task")->IsEnabled());
    EXPECT_FALSE(_screen->IsQuestPanelShown());
    EXPECT_FALSE(Bar()->IsRecharging());
}

} // namespace
} // namespace PlayScreenTest
