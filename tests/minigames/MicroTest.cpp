/*
 * Drives the Micro mini game through the mini-game manager, using messages and frames as in play.
 * Started places the entities, writes a table row whose Items text names the item and the bell,
 * then loads and starts the game; it has to run before ClickAt, which needs the bell's Guid.
 * ClickAt sets the marker height and sends the click, Frame lets time pass, and the checks read
 * the level, the panel's children, the sounds, the announcements and the messages sent to
 * entities. The click rule and the movement times are also tested alone through static calls.
 */
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "gameplay/W2DInputMessages.h"
#include "managers/GameMessages.h"
#include "minigames/Micro.h"
#include "minigames/PanelGameWorld.h"
#include "platform/RuntimeRandom.h"
#include "support/ClassRegistration.h"
#include "ui/EQuad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// The meter at (100, 100), 40 x 208 (inner 32 x 200, centre (120, 204)); bar
// i at (200 + 40i, 100), 20 x 100; the item "micro_item" and the bell whose
// clicks count, listed last.
class MicroTest : public MiniGamesTest::PanelGameWorld {
protected:
    MicroTest() {
        // The rows are added for all six names whatever the test; Populate's missing list leaves
        // out the placed entity, not the row.
        AddRows({"micro_item", "micro_bell", "micro_tone", "micro_progress_1", "micro_progress_2", "micro_progress_3"});
    }

    // Places the entities, except for a meter or bars named in missing. The item and the bell are
    // placed regardless, because Started reads their Guids for the game row.
    void Populate(const std::vector<std::string>& missing = {}) {
        const auto wanted = [&](const char* name) {
            return std::find(missing.begin(), missing.end(), name) == missing.end();
        };
        _item = Place("micro_item", 500.0f, 500.0f, 50.0f, 50.0f);
        _bell = Place("micro_bell", 600.0f, 500.0f, 50.0f, 50.0f);
        if (wanted("micro_tone")) {
            Place("micro_tone", 100.0f, 100.0f, 40.0f, 208.0f, true, "0.255.0.255", 50.0f);
        }
        for (int i = 1; i <= Micro::kBars; i++) {
            const std::string name = "micro_progress_" + std::to_string(i);
            if (wanted(name.c_str())) {
                // Input for the colour and layer checks: "bad" does not split into four pieces, so
                // the bar turns white, and 60.7 is cut to 60, which with the 10 for bars gives
                // layer 70.
                Place(name.c_str(), 200.0f + 40.0f * static_cast<float>(i), 100.0f, 20.0f, 100.0f, true, "bad",
                      60.7f);
            }
        }
    }
    // The check in here is an EXPECT because gtest's ASSERT macros need a function that returns
    // void. A failed load therefore does not stop the test at this point.
    Ptr<Micro> Started(const std::vector<std::string>& missing = {}) {
        Populate(missing);
        // The Items text is the item's Guid, a semicolon, then the bell's Guid. The order matters:
        // the last Guid becomes the click target, and the item before it is the one the game shows
        // and hides.
        AddGameRow(9, "micro", "default", "notstarted", "hall",
                   std::string(_item->GetGuid(Attr::Guid).AsString().AsCharPtr()) + ";" +
                       _bell->GetGuid(Attr::Guid).AsString().AsCharPtr());
        // The row has to be in the table before OnLoad, since the game is looked up by its row
        // name right afterwards.
        _miniGames->OnLoad();
        const Ptr<MiniGame> game = _miniGames->GetMiniGameByName("micro");
        EXPECT_TRUE(game.IsValid() && game->IsA(Micro::RTTI));
        _miniGames->StartMiniGame("micro");
        return game.Cast<Micro>();
    }
    // A click on the bell with the marker standing at that height.
    void ClickAt(const Ptr<Micro>& game, float markerHeight) {
        // No frame runs between this and the click, so the marker is judged at exactly the given
        // height. Without a meter there is no marker, and the height has no effect.
        if (game->GetMarker().IsValid()) {
            game->GetMarker()->SetSize(Math::float2(32.0f, markerHeight));
        }
        Ptr<W2DInputFeature::Clicked> click = W2DInputFeature::Clicked::Create();
        click->guid = _bell->GetGuid(Attr::Guid);
        _miniGames->HandleMessage(click.Cast<Messaging::Message>());
    }
    // Frames until every bar has stopped growing.
    void SettleBars(const Ptr<Micro>& game) {
        // Thirty frames of 0.05 are 1.5 seconds, well over the 0.2 seconds in which the win test
        // sees a bar finish.
        for (int frame = 0; frame < 30; frame++) {
            Frame(0.05);
        }
        (void)game;
    }
    // Counts the finish announcements since the fixture was built. TakeSent empties a different
    // list, so it does not reset this count.
    size_t Wins() const {
        return static_cast<size_t>(std::count(_announced->received.begin(), _announced->received.end(),
                                              std::string("W2DGameFeature::MiniGameFinished")));
    }
    size_t OnPanelCount() const { return static_cast<size_t>(PanelRoot()->GetChildren().Size()); }

    // Both are set by Populate, so a test may use them only after Started.
    Ptr<Game::Entity> _item;
    Ptr<Game::Entity> _bell;
};

TEST_F(MicroTest, IsRegisteredAndMadeByItsRowName) {
    TestSupport::ExpectRegistered({"Micro", "MICR", "MiniGame"});
    const Ptr<Micro> game = Started();
    ASSERT_TRUE(game.IsValid());
    EXPECT_EQ(game->GetClickTarget(), _bell->GetGuid(Attr::Guid)) << "the last item";
    EXPECT_EQ(game->GetMicroItem(), _item);
}

TEST_F(MicroTest, AClickJudgedAt70PercentMovesTheLevelBy34AndPicksTheBarToAnimate) {
    struct Case {
        const char* name;
        float level, height;
        float newLevel;
        int bar;
        bool reset;
    };
    // A height of at least 70 percent adds 34 and a lower one takes 34 away, held within 0 to 100:
    // 68 + 34 = 102 becomes 100, and 0 - 34 stays 0. A bad click at 100 gives 66, so a level need
    // not be a multiple of 34.
    const Case cases[] = {
        {"first good click", 0.0f, 140.0f, 34.0f, 0, false},
        {"second good click", 34.0f, 199.0f, 68.0f, 1, false},
        {"third good click, clamped", 68.0f, 200.0f, 100.0f, 2, false},
        {"bad click at 68 empties bar 2", 68.0f, 139.9f, 34.0f, 1, true},
        {"bad click at 0 stays and empties bar 1", 0.0f, 0.0f, 0.0f, 0, true},
        {"good click at 100 empties bar 3", 100.0f, 150.0f, 100.0f, 2, true},
        {"bad click at 100 empties bar 2", 100.0f, 10.0f, 66.0f, 1, true},
        {"good click from 66 grows bar 3", 66.0f, 180.0f, 100.0f, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With a full height of 200 the limit is 140: 139.9 is a miss, while 140 itself counts.
        const float level = Micro::JudgeClick(c.level, c.height, 200.0f);
        EXPECT_FLOAT_EQ(level, c.newLevel);
        bool reset = false;
        // The new level goes first and the old one second. In these cases reset is true whenever
        // the level did not rise, which includes a good click at 100, where nothing is left to
        // gain.
        EXPECT_EQ(Micro::BarIndexOf(level, c.level, reset), c.bar);
        EXPECT_EQ(reset, c.reset);
    }
}

TEST_F(MicroTest, ThreeGoodClicksFillTheBarsTo34And68And100PercentAndWinWhenTheLastHasGrown) {
    const Ptr<Micro> game = Started();
    // Five quads on the panel: three bars, the marker and the threshold line;
    // the backgrounds are made but never drawn.
    EXPECT_EQ(OnPanelCount(), 5u);
    ASSERT_TRUE(game->GetMarker().IsValid());
    // This is the marker's place before its first movement; after one rise and one fall its centre
    // is at 304 instead.
    EXPECT_EQ(game->GetMarker()->GetPosition(), Math::float2(120.0f, 312.0f));
    EXPECT_EQ(game->GetMarker()->GetColor(), Math::float4(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(game->GetMarker()->GetLayer(), 50);
    EXPECT_EQ(game->GetThresholdLine()->GetPosition(), Math::float2(120.0f, 156.0f));
    EXPECT_FALSE(OnPanel(game->GetMeterBackground().Cast<Element>()));
    // A colour that is not four pieces is white; the depth is truncated, bars 10 above.
    EXPECT_EQ(game->GetBars()[0]->GetColor(), Math::float4(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(game->GetBars()[0]->GetLayer(), 70);

    // A full bar is 100 high, so these percentages are also heights.
    const float heights[] = {34.0f, 68.0f, 100.0f};
    for (int i = 0; i < Micro::kBars; i++) {
        // Exactly on the limit of 0.7 x 200, so a rule that asked for more than 140 would fail
        // here.
        ClickAt(game, 140.0f);
        EXPECT_FLOAT_EQ(game->GetLevel(), 34.0f * static_cast<float>(i + 1) > 100.0f ? 100.0f : 34.0f * (i + 1));
        // The third bar is left growing, because settling it would finish the game before the
        // checks below.
        if (i < 2) {
            SettleBars(game);
            const Ptr<EQuad>& bar = game->GetBars()[i];
            // For the first bar the height is 34 and the centre 183, so the bottom is at 183 + 17
            // = 200.
            EXPECT_NEAR(bar->GetSize().y(), heights[i], 1e-3f) << i;
            // Grown upward from the bar's bottom edge at y 200.
            EXPECT_NEAR(bar->GetPosition().y() + bar->GetSize().y() / 2.0f, 200.0f, 1e-3f) << i;
        }
    }
    EXPECT_EQ(_sounds->effects, (Strings{"all_s30", "all_s30", "all_s30"}));
    // Taken before the win, which clears the panel, so that the bar's final size can still be
    // read.
    const Ptr<EQuad> last = game->GetBars()[2];
    // Drops earlier messages, so that the list read at the end holds what came with the win.
    TakeSent();
    Frame(0.1);
    Frame(0.1);
    EXPECT_EQ(Wins(), 0u) << "not before bar 3 has grown";
    // Frames of zero length add no time: the growth has run out after 0.2 seconds, and the win
    // then needs further updates, not further seconds.
    Frame(0.0);
    Frame(0.0);
    EXPECT_EQ(Wins(), 1u);
    ExpectNear(last->GetSize(), 20.0f, 100.0f);
    EXPECT_EQ(game->GetState(), MiniGame::Completed);
    EXPECT_EQ(OnPanelCount(), 0u);
    EXPECT_EQ(TakeSent(), Strings{"micro_item W2DGraphicsFeature::SetVisibilityMsg off"});
}

TEST_F(MicroTest, TheMarkerRisesAndFallsForTimesFromTheLevelAndTheRuntimeGenerator) {
    struct Case {
        float level, r, rise, fall;
    };
    // The expected times fit 0.7 - 0.004 x level + 0.5 x r for a rise, and the same with 0.5 in
    // front for a fall. At level 68 and r 1 the rise is 0.7 - 0.272 + 0.5 = 0.928, so a higher
    // level makes the marker quicker and harder to hit.
    const Case cases[] = {{0.0f, 0.0f, 0.7f, 0.5f}, {0.0f, 1.0f, 1.2f, 1.0f}, {68.0f, 0.0f, 0.428f, 0.228f},
                          {68.0f, 1.0f, 0.928f, 0.728f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(Micro::RiseSec(c.level, c.r), c.rise, 1e-5f) << c.level << " " << c.r;
        EXPECT_NEAR(Micro::FallSec(c.level, c.r), c.fall, 1e-5f) << c.level << " " << c.r;
    }

    const Ptr<Micro> game = Started();
    // Draws two fractions ahead, then seeds again with the same number so that the game draws the
    // same two. This comes after Started, so that draws made while starting cannot shift the
    // sequence.
    Platform::RuntimeRandom::Seed(151);
    const float r1 = Platform::RuntimeRandom::NextFraction();
    const float r2 = Platform::RuntimeRandom::NextFraction();
    Platform::RuntimeRandom::Seed(151);
    const Ptr<EQuad> marker = game->GetMarker();
    // The first movement is a rise; a movement ends one update after its time.
    const auto timeToStop = [&] {
        double elapsed = 0.0;
        // This frame sets the movement going, so that the loop finds an animator; its time is not
        // counted.
        Frame(0.01);
        // The limit of 5 seconds ends the loop if the animator never goes away, so the test fails
        // rather than hangs.
        while (marker->GetAnimator().IsValid() && elapsed < 5.0) {
            elapsed += 0.01;
            Frame(0.01);
        }
        return elapsed;
    };
    EXPECT_TRUE(game->IsRisingNext());
    EXPECT_NEAR(timeToStop(), Micro::RiseSec(0.0f, r1), 0.015);
    // The marker keeps its bottom edge: centre 204 plus half of 200 is 304, which is also its
    // centre once the height is 0.
    ExpectNear(marker->GetSize(), 32.0f, 200.0f);
    ExpectNear(marker->GetPosition(), 120.0f, 204.0f);
    // Measured straight after the rise, so this movement is the fall and uses the second fraction.
    EXPECT_NEAR(timeToStop(), Micro::FallSec(0.0f, r2), 0.015);
    ExpectNear(marker->GetSize(), 32.0f, 0.0f);
    ExpectNear(marker->GetPosition(), 120.0f, 304.0f);
}

TEST_F(MicroTest, TheDisplayIsShownOnlyWhileTheItemIsVisibleAndClicksCountEitherWay) {
    const Ptr<Micro> game = Started();
    _item->SetBool(Attr::W2DVisible, false);
    Frame(0.1);
    for (const Ptr<Element>& element : PanelRoot()->GetChildren()) {
        EXPECT_FALSE(element->GetOwnVisible());
    }
    EXPECT_FALSE(game->GetMarker()->GetAnimator().IsValid()) << "the marker stands still";
    ClickAt(game, 150.0f);
    EXPECT_FLOAT_EQ(game->GetLevel(), 34.0f);
    _item->SetBool(Attr::W2DVisible, true);
    Frame(0.1);
    for (const Ptr<Element>& element : PanelRoot()->GetChildren()) {
        EXPECT_TRUE(element->GetOwnVisible());
    }
    EXPECT_TRUE(game->GetMarker()->GetAnimator().IsValid());
    // A click elsewhere is no click of the game.
    Ptr<W2DInputFeature::Clicked> other = W2DInputFeature::Clicked::Create();
    // The item is in the Items text too, but it is not the last entry, so the level stays at 34.
    other->guid = _item->GetGuid(Attr::Guid);
    _miniGames->HandleMessage(other.Cast<Messaging::Message>());
    EXPECT_FLOAT_EQ(game->GetLevel(), 34.0f);
}

TEST_F(MicroTest, ASecondStartReplacesTheBarsSoThatClicksAndTheWinAddressOneSet) {
    const Ptr<Micro> game = Started();
    // One good click first, so that the restart has a level of 34 and a started bar to clear away.
    ClickAt(game, 150.0f);
    const Ptr<EQuad> marker = game->GetMarker();
    _miniGames->StartMiniGame("micro");
    EXPECT_EQ(OnPanelCount(), 5u);
    EXPECT_EQ(game->GetMarker(), marker) << "the meter stays";
    EXPECT_FLOAT_EQ(game->GetLevel(), 0.0f);
    for (int i = 0; i < Micro::kBars; i++) {
        EXPECT_TRUE(OnPanel(game->GetBars()[i].Cast<Element>())) << i;
        // No frame passes between these clicks, so the level reaches 100 before the bars have been
        // updated.
        ClickAt(game, 150.0f);
    }
    SettleBars(game);
    EXPECT_EQ(Wins(), 1u);
}

TEST_F(MicroTest, AMissingBarSkipsItsQuadAndTheOthersKeepTheirPlaces) {
    const Ptr<Micro> game = Started({"micro_progress_2"});
    EXPECT_EQ(OnPanelCount(), 4u);
    // The empty slot stays at index 1, so the third bar is still found at index 2.
    EXPECT_FALSE(game->GetBars()[1].IsValid());
    for (int i = 0; i < Micro::kBars; i++) {
        // The level follows the clicks and not the bars, so the game can be won with a bar
        // missing.
        ClickAt(game, 150.0f);
    }
    EXPECT_FLOAT_EQ(game->GetLevel(), 100.0f);
    SettleBars(game);
    EXPECT_EQ(Wins(), 1u);
}

TEST_F(MicroTest, AMissingMeterSkipsItsQuadsAndEveryClickCounts) {
    const Ptr<Micro> game = Started({"micro_tone"});
    // The marker and the threshold line go with the meter, which leaves the three bars.
    EXPECT_EQ(OnPanelCount(), 3u);
    EXPECT_FALSE(game->GetMarker().IsValid());
    EXPECT_FALSE(game->GetThresholdLine().IsValid());
    // Height 0 would be a miss with a meter; here the click still adds 34.
    ClickAt(game, 0.0f);
    EXPECT_FLOAT_EQ(game->GetLevel(), 34.0f);
    Frame(0.1);
    EXPECT_EQ(Wins(), 0u);
}

TEST_F(MicroTest, LeavingTakesTheDisplayDownAndTheNextStartBuildsItAnew) {
    const Ptr<Micro> game = Started();
    const Ptr<EQuad> marker = game->GetMarker();
    game->OnLeave();
    EXPECT_EQ(OnPanelCount(), 0u);
    EXPECT_FALSE(game->GetMarker().IsValid());
    // Loading alone brings the five quads back; StartMiniGame is not called again.
    _miniGames->OnLoad();
    EXPECT_EQ(OnPanelCount(), 5u);
    EXPECT_NE(game->GetMarker(), marker);
    EXPECT_TRUE(game->IsRisingNext());
}

TEST_F(MicroTest, SkipFinishesTheGameAndHidesItsItem) {
    const Ptr<Micro> game = Started();
    TakeSent();
    // No bell click came before, so the win is due to the skip alone.
    _miniGames->HandleMessage(Ptr<Messaging::Message>(W2DGameFeature::SkipClicked::Create()));
    EXPECT_EQ(Wins(), 1u);
    EXPECT_EQ(OnPanelCount(), 0u);
    EXPECT_EQ(TakeSent(), Strings{"micro_item W2DGraphicsFeature::SetVisibilityMsg off"});
    EXPECT_FALSE(game->GetMicroItem().IsValid());
}

} // namespace
