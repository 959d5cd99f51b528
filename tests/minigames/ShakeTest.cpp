/*
 * Plays the shaking mini-game on a small level and a bare panel, moving the mouse by hand and
 * reading the progress, the bar and the target's alpha. The fixture attaches the three entities
 * and a port that notes colour messages; Start() then loads and starts the game. Prime() gives the
 * game its first mouse position, and each Interval() after it adds one measured stretch of
 * shaking, so the tests that shake call them in that order. Extra boxes for the bar and goal text
 * have to be attached before Start(). _swing, _alphas and _requests carry on through a whole test.
 */
#include "foundation/math/matrix44.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "gameplay/W2DInputManager.h"
#include "managers/GameMessages.h"
#include "minigames/MiniGamePanel.h"
#include "minigames/PanelGameWorld.h"
#include "minigames/Shake.h"
#include "support/ClassRegistration.h"
#include "support/NumberedGuids.h"
#include "ui/Canvas.h"
#include "ui/EQuad.h"
#include "ui/Text.h"
#include "ui/UIAnimator.h"
#include "ui/Window.h"
#include "views/InterfaceManager.h"
#include "w2d/W2DGraphicsMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using TestSupport::NumberedGuid;
using TestSupport::NumberedGuidText;

// A screen that notes what the games ask of the play screen's buttons.
class ButtonRequests : public ViewContainer {
public:
    // The list stays the caller's; the screen only appends to it, so it has to live as long as
    // messages can arrive.
    explicit ButtonRequests(Strings* log) : _log(log) {}
    // Turns each of the three button messages into a short text such as "hint disabled", so that a
    // test can compare both kind and order in one list. Other messages are left unnoted.
    void HandleMessage(const Ptr<Messaging::Message>& message) override {
        using namespace W2DGameFeature;
        if (message->CheckId(SetTask::MessageId)) {
            _log->push_back(std::string("task") + (message.Cast<SetTask>()->enabled ? " enabled" : " disabled"));
        } else if (message->CheckId(SetHint::MessageId)) {
            _log->push_back(std::string("hint") + (message.Cast<SetHint>()->enabled ? " enabled" : " disabled"));
        } else if (message->CheckId(SetInfo::MessageId)) {
            _log->push_back(std::string("info") + (message.Cast<SetInfo>()->visible ? " shown" : " hidden"));
        }
    }

private:
    Strings* _log;
};

// The shake level: the item (61) at (5, 6), the target (62), a 200 x 100 box
// at (100, 100), and the caption (63); a bare play screen whose "buttons"
// panel has one window. The target's colour messages are noted as its alpha.
class ShakeTest : public MiniGamesTest::PanelGameWorld {
protected:
    // Four frames make one 0.2 s interval.
    static constexpr double kFrame = 1.0 / 16.0;

    ShakeTest() {
        // Added before any game starts, as the start already sends requests to the play screen.
        _interfaces->AddView(InterfaceManagerBase::PlayScreen, new ButtonRequests(&_requests));
        _item = Named(Shake::kItemName, 61, 5.0f, 6.0f);
        // The entity's position is the box's corner, so the box reaches from (100, 100) to (300,
        // 200) and its middle is (200, 150), the point the mouse helpers use.
        _target = Named(Shake::kTargetName, 62, 100.0f, 100.0f, [](Game::Entity& entity) {
            entity.AddFloat4(Attr::NormalSize);
            entity.SetFloat4(Attr::NormalSize, Math::float4(200.0f, 100.0f, 0.0f, 0.0f));
        });
        Named(Shake::kCaptionName, 63, 0.0f, 0.0f);
        Ptr<TestSupport::RecordingPort> port(new TestSupport::RecordingPort({&W2DGraphicsFeature::SetColour::MessageId}));
        port->onMessage = [this](const Ptr<Messaging::Message>& message) {
            char text[16];
            // The alpha is the colour's fourth component. Two decimals match the steps of the
            // progress: 4 of 100 is noted as "0.04".
            std::snprintf(text, sizeof(text), "%.2f", message.Cast<W2DGraphicsFeature::SetColour>()->colour.w());
            _alphas.push_back(text);
        };
        _target->GetDispatcher()->AttachPort(port.Cast<Messaging::Port>());
    }
    // Every entity gets a transform at depth 10; setup then adds what only this entity needs.
    template <class SETUP>
    Ptr<Game::Entity> Named(const char* name, int guid, float x, float y, SETUP setup) {
        return AttachNamed(name, guid, [&](Game::Entity& entity) {
            entity.AddMatrix44(Attr::Transform);
            entity.SetMatrix44(Attr::Transform, Math::matrix44::translation(x, y, 10.0f));
            setup(entity);
        });
    }
    Ptr<Game::Entity> Named(const char* name, int guid, float x, float y) {
        return Named(name, guid, x, y, [](Game::Entity&) {});
    }
    // A "shake_progress" or "shake_goal" entity: a box at (x, y).
    void Box(const char* name, int guid, float x, float y, float w, float h, const char* colour = nullptr) {
        Named(name, guid, x, y, [&](Game::Entity& entity) {
            // The size goes into W2DInputSize, unlike the target's, which is in NormalSize. The
            // colour attribute is added only when a colour is given, so a goal box goes without
            // one.
            entity.AddFloat4(Attr::W2DInputSize);
            entity.SetFloat4(Attr::W2DInputSize, Math::float4(w, h, 0.0f, 0.0f));
            if (colour != nullptr) {
                entity.AddString(Attr::Colour);
                entity.SetString(Attr::Colour, colour);
            }
        });
    }
    Ptr<Shake> Start() {
        // The row lists only 61 to 63. The boxes 64 and 65 are not in it, and the game still has
        // to find them when they are attached.
        AddGameRow(1, "shake", "notstandart", "notstarted", "hall",
                   NumberedGuidText(61) + ";" + NumberedGuidText(62) + ";" + NumberedGuidText(63));
        _miniGames->OnLoad();
        const Ptr<MiniGame> game = _miniGames->GetMiniGameByName("shake");
        EXPECT_TRUE(game.IsValid() && game->IsA(Shake::RTTI));
        _miniGames->StartMiniGame("shake");
        return game.Cast<Shake>();
    }
    // One game frame, then the UI's update, which runs the fill's animation.
    void Frame() { PanelGameWorld::Frame(kFrame); }
    // One 0.2 s interval of four frames, the mouse swinging `step` pixels
    // each frame over the target's middle, or outside it.
    void Interval(float step, bool overTarget = true) {
        // Both points are chosen to be clear of the target's edge: a swing of up to 99 pixels from
        // x = 200 stays inside, and x = 600 is far outside.
        const float x = overTarget ? 200.0f : 600.0f;
        for (int i = 0; i < 4; i++) {
            // The mouse goes to x + step on odd counts and back to x on even ones, so each frame
            // within the interval moves it by exactly step. With four frames the interval ends at
            // x again, ready for the next one. Three frames last 0.1875 s, short of 0.2, and the
            // fourth completes the interval at 0.25 s. The extra 0.05 s must not carry over, or
            // later intervals would end a frame early.
            MouseAt(x + ((++_swing % 2) != 0 ? step : 0.0f), overTarget ? 150.0f : 500.0f);
            Frame();
        }
    }
    // The first frame with the item only notes the mouse.
    void Prime() {
        // The position is the one a swing starts from. Without this frame the first Interval would
        // have only three measured moves: 3 x 21 = 63 pixels, too few for a rise.
        MouseAt(200.0f, 150.0f);
        Frame();
    }
    static void ExpectNear(const Math::float2& actual, float x, float y, const char* what) {
        EXPECT_NEAR(actual.x(), x, 0.01f) << what;
        EXPECT_NEAR(actual.y(), y, 0.01f) << what;
    }
    // FindIndex gives a negative index when the item is not in the list.
    bool Ignored() const { return _pickInput->ignoredEntities.FindIndex(_item) >= 0; }

    Ptr<W2DInputManager> _pickInput = W2DInputManager::Create();
    Ptr<InterfaceManager> _interfaces = InterfaceManager::Create();
    Ptr<Game::Entity> _item;
    Ptr<Game::Entity> _target;
    Strings _requests;
    Strings _alphas;
    int _swing = 0;
};

TEST_F(ShakeTest, IsRegisteredAndPutsADefaultBarAndGoalTextOnTheButtonsPanel) {
    TestSupport::ExpectRegistered({"Shake", "SHAK", "MiniGame"});
    // The pieces are divided by 255: in "51..102.153.0" the empty piece is dropped, leaving four,
    // and 51, 102 and 153 become 0.2, 0.4 and 0.6. Only red, green and blue are compared.
    struct Case {
        const char* text;
        Math::float4 colour;
    };
    // Empty pieces are dropped; any count but four keeps the bar white.
    for (const Case& c : {Case{"255.128.0.255", Math::float4(1.0f, 128.0f / 255.0f, 0.0f, 1.0f)},
                          Case{"51..102.153.0", Math::float4(0.2f, 0.4f, 0.6f, 1.0f)},
                          Case{"255.0.0", Math::float4(1.0f, 1.0f, 1.0f, 1.0f)},
                          Case{"1.2.3.4.5", Math::float4(1.0f, 1.0f, 1.0f, 1.0f)},
                          Case{"", Math::float4(1.0f, 1.0f, 1.0f, 1.0f)}}) {
        const Math::float4 colour = MiniGamePanel::ColourOf(c.text);
        EXPECT_NEAR(colour.x(), c.colour.x(), 0.001f) << c.text;
        EXPECT_NEAR(colour.y(), c.colour.y(), 0.001f) << c.text;
        EXPECT_NEAR(colour.z(), c.colour.z(), 0.001f) << c.text;
    }

    const Ptr<Shake> game = Start();
    ASSERT_TRUE(game.IsValid());
    EXPECT_EQ(game->GetState(), MiniGame::Running);
    EXPECT_TRUE(game->GetWindow() == _window) << "the \"buttons\" panel's window";
    const Ptr<EQuad> back = game->GetProgressBack();
    const Ptr<EQuad> fill = game->GetProgressFill();
    const Ptr<Text> goal = game->GetGoalText();
    // An ASSERT, because the checks below read through these pointers.
    ASSERT_TRUE(OnPanel(back.Cast<Element>()) && OnPanel(fill.Cast<Element>()) && OnPanel(goal.Cast<Element>()));
    // Positions of the elements are centres. The bar is 300 x 30 around (800, 200) with a border
    // of 4 on each side, which leaves 292 x 22 inside. Its inner left edge is 800 - 150 + 4 = 654,
    // where the empty fill waits.
    ExpectNear(back->GetPosition(), 800.0f, 200.0f, "back centre");
    ExpectNear(back->GetSize(), 300.0f, 30.0f, "back size");
    EXPECT_FLOAT_EQ(back->GetColor().w(), 0.5f);
    ExpectNear(fill->GetPosition(), 654.0f, 200.0f, "empty fill at the inner left edge");
    ExpectNear(fill->GetSize(), 0.0f, 0.0f, "fill size");
    ExpectNear(game->GetBarInnerSize(), 292.0f, 22.0f, "inner size");
    ExpectNear(goal->GetPosition(), 200.0f, 200.0f, "goal centre");
    ExpectNear(goal->GetSize(), 200.0f, 200.0f, "goal size");
    EXPECT_EQ(goal->GetAlign(), 10u);
    EXPECT_STREQ(goal->GetFontName().AsCharPtr(), "default");
    // The target starts fully transparent; the item is never picked.
    EXPECT_EQ(_alphas, Strings{"0.00"});
    EXPECT_TRUE(Ignored());
}

TEST_F(ShakeTest, TheProgressAndGoalEntitiesPlaceTheBarAndTheGoalText) {
    // The entity's position is a corner, the element's a centre: 500 + 208 / 2 = 604 and 50 + 28 /
    // 2 = 64. Less the border of 4 the inside is 200 x 20 and begins at x = 504. The goal box
    // moves the same way, from (10, 20) to (60, 40).
    Box(Shake::kProgressName, 64, 500.0f, 50.0f, 208.0f, 28.0f, "0.255.0.255");
    Box(Shake::kGoalName, 65, 10.0f, 20.0f, 100.0f, 40.0f);
    const Ptr<Shake> game = Start();
    ExpectNear(game->GetProgressBack()->GetPosition(), 604.0f, 64.0f, "back centre");
    ExpectNear(game->GetProgressBack()->GetSize(), 208.0f, 28.0f, "back size");
    EXPECT_FLOAT_EQ(game->GetProgressBack()->GetColor().x(), 0.0f);
    EXPECT_FLOAT_EQ(game->GetProgressBack()->GetColor().y(), 1.0f);
    ExpectNear(game->GetProgressFill()->GetPosition(), 504.0f, 64.0f, "empty fill");
    ExpectNear(game->GetBarInnerSize(), 200.0f, 20.0f, "inner size");
    ExpectNear(game->GetGoalText()->GetPosition(), 60.0f, 40.0f, "goal centre");
    ExpectNear(game->GetGoalText()->GetSize(), 100.0f, 40.0f, "goal size");
}

TEST_F(ShakeTest, EachIntervalRaisesTheProgressByFourForMoreThanEightyPixelsOverTheTargetElseLowersItByFive) {
    const Ptr<Shake> game = Start();
    // Drops the "0.00" noted at the start, so the list holds only the changes made by shaking.
    _alphas.clear();
    Prime();
    // Three rises give 12, then three falls of 5 give 7, 2 and 0, as the progress stops at 0. The
    // outside interval moves 4 x 40 = 160 pixels and still falls. The one after it begins with a
    // jump from (600, 500) back over the target, far more than 80 pixels, which must not count as
    // shaking.
    struct Case {
        float step;
        bool over;
        float progress;
    };
    // Four frames per interval: 4 x 21 = 84 pixels rise, exactly 80 falls.
    for (const Case& c : {Case{21.0f, true, 4.0f}, Case{21.0f, true, 8.0f}, Case{21.0f, true, 12.0f},
                          Case{20.0f, true, 7.0f}, Case{40.0f, false, 2.0f}, Case{0.0f, true, 0.0f},
                          Case{0.0f, true, 0.0f}}) {
        Interval(c.step, c.over);
        EXPECT_FLOAT_EQ(game->GetProgress(), c.progress) << c.step << (c.over ? " over" : " outside");
    }
    // The target's alpha follows each change; the second interval at 0 changes nothing.
    EXPECT_EQ(_alphas, (Strings{"0.04", "0.08", "0.12", "0.07", "0.02", "0.00"}));

    // 60, then 55 and 50: the fill is half the inner width, grown from the left inner edge.
    for (int i = 0; i < 15; i++) {
        Interval(21.0f);
    }
    // Two still intervals take 60 down to 50, so the fill has to shrink as well as grow before it
    // is measured.
    Interval(0.0f);
    Interval(0.0f);
    ASSERT_FLOAT_EQ(game->GetProgress(), 50.0f);
    // Updates only the panel, so the last animation can finish while the progress stays at 50.
    for (int i = 0; i < 4; i++) {
        PanelRoot()->Update();
    }
    const Ptr<EQuad> fill = game->GetProgressFill();
    EXPECT_FALSE(fill->GetAnimator().IsValid());
    // Half of the inner width of 292 is 146; the height stays at the full 22.
    ExpectNear(fill->GetSize(), 146.0f, 22.0f, "half fill");
    // Centre minus half the width gives the left edge, which must still be 654. The 146 subtracted
    // here is half of the bar's inner width, the same value as the fill's width only because the
    // bar is half full.
    EXPECT_NEAR(fill->GetPosition().x() - fill->GetSize().x() / 2.0f, 800.0f - 146.0f, 0.01f) << "left edge";
}

TEST_F(ShakeTest, AtOneHundredTheGameIsWonOnlyOnceTheFillAnimationHasEnded) {
    const Ptr<Shake> game = Start();
    Prime();
    // 25 rises of 4 reach exactly 100.
    for (int i = 0; i < 25; i++) {
        Interval(21.0f);
    }
    ASSERT_FLOAT_EQ(game->GetProgress(), 100.0f);
    EXPECT_TRUE(game->GetProgressFill()->GetAnimator().IsValid());
    EXPECT_EQ(game->GetState(), MiniGame::Running) << "not in the frame that reached 100";
    // Shaking on keeps the progress at 100 until the 0.2 s animation has run out.
    int frames = 0;
    // At most 16 frames, one second, so a game that is not won ends the loop and fails the checks
    // below.
    while (game->GetState() == MiniGame::Running && frames < 16) {
        const Ptr<EQuad> fill = game->GetProgressFill();
        // Read before the frame runs, so it tells what the previous frame left behind, which is
        // what the game sees when it decides on the win.
        const bool animating = fill->GetAnimator().IsValid();
        // The swing goes on because a still mouse would lower the progress by 5 at the next
        // interval.
        MouseAt(200.0f + ((++_swing % 2) != 0 ? 21.0f : 0.0f), 150.0f);
        Frame();
        frames++;
        if (game->GetState() == MiniGame::Completed) {
            EXPECT_FALSE(animating) << "the frame before the win ended the animation";
        }
    }
    // Three frames would be 0.1875 s, so the win takes at least four.
    EXPECT_GE(frames * kFrame, 0.2);
    EXPECT_EQ(game->GetState(), MiniGame::Completed);
    EXPECT_EQ(Finished(), 1u);
    EXPECT_EQ(_alphas.back(), "1.00") << "the target shows fully";
    EXPECT_EQ(PanelRoot()->GetChildren().Size(), 0) << "the bar and goal text are taken off";
    _miniGames->OnSave();
    EXPECT_EQ(StoredStatus(), "completed");
}

TEST_F(ShakeTest, TheItemFollowsTheMouseAboveEverythingAndOnlyAVisibleItemPlays) {
    const Ptr<Shake> game = Start();
    Prime();
    // Row 3 of the transform holds the translation. The item has left (5, 6) at depth 10 for the
    // mouse's position at kItemDepth.
    const Math::float4 at = _item->GetMatrix44(Attr::Transform).row(3);
    EXPECT_TRUE(at == Math::float4(200.0f, 150.0f, Shake::kItemDepth, 1.0f))
        << at.x() << " " << at.y() << " " << at.z() << " " << at.w();
    // A save empties the pick ignore list; the next frame puts the item back.
    _pickInput->ignoredEntities.Clear();
    Interval(21.0f);
    EXPECT_TRUE(Ignored());
    ASSERT_FLOAT_EQ(game->GetProgress(), 4.0f);

    // While the item is hidden the bar is hidden and neither progress nor time move.
    _item->SetBool(Attr::W2DVisible, false);
    // Two intervals of 84 pixels each would bring 8 more if the hidden item still played.
    Interval(21.0f);
    Interval(21.0f);
    EXPECT_FLOAT_EQ(game->GetProgress(), 4.0f);
    EXPECT_FALSE(game->GetProgressBack()->GetOwnVisible());
    EXPECT_FALSE(game->GetProgressFill()->GetOwnVisible());
    EXPECT_FALSE(game->GetGoalText()->GetOwnVisible());
    _item->SetBool(Attr::W2DVisible, true);
    // No Prime is needed after the pause: the swing had ended at x = 200, so the first move is
    // again 21 pixels and the interval rises in full.
    Interval(21.0f);
    EXPECT_FLOAT_EQ(game->GetProgress(), 8.0f);
    EXPECT_TRUE(game->GetProgressBack()->GetOwnVisible());
}

TEST_F(ShakeTest, SkipWinsAtAnyProgressShowingTheTargetAndHidingTheItem) {
    const Ptr<Shake> game = Start();
    Prime();
    Interval(21.0f);
    // Empties the message list, so that the check after the skip sees only what the skip itself
    // sent.
    TakeSent();
    _miniGames->HandleMessage(Ptr<Messaging::Message>(W2DGameFeature::SkipClicked::Create()));
    EXPECT_EQ(game->GetState(), MiniGame::Completed);
    EXPECT_EQ(Finished(), 1u);
    EXPECT_EQ(_alphas.back(), "1.00");
    EXPECT_EQ(TakeSent(), Strings{"shake_item W2DGraphicsFeature::SetVisibilityMsg off"});
    EXPECT_EQ(PanelRoot()->GetChildren().Size(), 0);
    // The task and hint buttons are off while the game runs.
    EXPECT_EQ(_requests, (Strings{"task disabled", "hint disabled", "info hidden", "task enabled", "hint enabled"}));
    _miniGames->OnSave();
    EXPECT_EQ(StoredStatus(), "completed");

    // Started again, it begins at 0 with its bar and goal text back on the panel.
    _miniGames->StartMiniGame("shake");
    EXPECT_EQ(game->GetState(), MiniGame::Running);
    EXPECT_FLOAT_EQ(game->GetProgress(), 0.0f);
    // The back, the fill and the goal text. As the win had left the panel empty, three also means
    // that nothing was added twice.
    EXPECT_EQ(PanelRoot()->GetChildren().Size(), 3);
}

} // namespace
