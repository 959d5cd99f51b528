/*
 * Drives the magic dust minigame through the minigame manager with a simulated mouse and clock,
 * and checks how motes move, get caught, flee and fill the progress bar. The fixture lays out a
 * fixed level, adds a game row, loads it and starts the game by name. Many tests then still the
 * randomly drawn speeds, write positions straight into the game's records and run frames of a
 * chosen length. Scene changes are read from recorded messages, the bar and goal text from the
 * game's own elements. Populate has to run before Load, which takes the item's guid from the
 * placed entity.
 */
#include "foundation/math/matrix44.h"
#include "game/BaseGameMessages.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "gameplay/W2DInputManager.h"
#include "managers/GameMessages.h"
#include "minigames/MagicDust.h"
#include "minigames/PanelGameWorld.h"
#include "platform/RuntimeRandom.h"
#include "support/ClassRegistration.h"
#include "support/NumberedGuids.h"
#include "ui/EQuad.h"
#include "ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

constexpr float kLeft = 100.0f;
constexpr float kTop = 100.0f;
constexpr float kWidth = 600.0f;
constexpr float kHeight = 400.0f;

std::string MoteName(int i) {
    return "magic_dust_" + std::to_string(i);
}

// Ten motes in a row at (150 + 50i, 300) inside the area (100, 100) to
// (700, 500); the 40 x 40 item; the bar's and the goal's places.
class MagicDustTest : public MiniGamesTest::PanelGameWorld {
protected:
    MagicDustTest() {
        // Rows are added for all fourteen names, also in the tests that leave an entity out. There
        // the entity is merely not placed, while its row exists.
        AddRows({"magic_dust_0", "magic_dust_1", "magic_dust_2", "magic_dust_3", "magic_dust_4", "magic_dust_5",
                 "magic_dust_6", "magic_dust_7", "magic_dust_8", "magic_dust_9", "magicdust_area", "magicdust_item",
                 "magicdust_progress", "magicdust_goal"});
    }

    // The level's entities; `hidden` motes start invisible.
    void Populate(std::vector<int> hidden = {}, bool withItem = true) {
        // Hidden motes are placed like the others and differ in their visible flag alone, so
        // _motes[i] is mote i in every test that uses Populate.
        for (int i = 0; i < MagicDust::kMotes; i++) {
            const bool shown = std::find(hidden.begin(), hidden.end(), i) == hidden.end();
            _motes.push_back(Place(MoteName(i).c_str(), 150.0f + 50.0f * static_cast<float>(i), 300.0f, 10.0f, 10.0f,
                                   shown));
        }
        Place("magicdust_area", kLeft, kTop, kWidth, kHeight);
        if (withItem) {
            _item = Place("magicdust_item", 0.0f, 0.0f, 40.0f, 40.0f);
        }
        // The 208 x 28 size is picked to give round results: the centre is (704, 64) and the
        // inside, 4 pixels in from each side, is 200 x 20.
        Place("magicdust_progress", 600.0f, 50.0f, 208.0f, 28.0f, true, "255.0.51.255");
        Place("magicdust_goal", 20.0f, 30.0f, 100.0f, 40.0f);
    }
    Ptr<MagicDust> Load() {
        // With no item placed the list of items stays empty, which is how a test gets a game that
        // has no item to catch with.
        const std::string items = _item.IsValid() ? _item->GetGuid(Attr::Guid).AsString().AsCharPtr() : "";
        AddGameRow(7, "magicDust", "default", "notstarted", "hall", items);
        _miniGames->OnLoad();
        const Ptr<MiniGame> game = _miniGames->GetMiniGameByName("magicDust");
        EXPECT_TRUE(game.IsValid() && game->IsA(MagicDust::RTTI));
        return game.Cast<MagicDust>();
    }
    Ptr<MagicDust> Started(std::vector<int> hidden = {}) {
        Populate(hidden);
        // Seeding comes before both loading and starting, so the speed draws begin at the first
        // number of the sequence. The speed test seeds with 59 again and replays them.
        Platform::RuntimeRandom::Seed(59);
        const Ptr<MagicDust> game = Load();
        _miniGames->StartMiniGame("magicDust");
        return game;
    }
    // The record bound to mote i; fails the test when there is none.
    MagicDust::Mote& Record(const Ptr<MagicDust>& game, int i) {
        // The search goes by nameIndex because a record's place in the array need not match its
        // mote's number: a mote that appears late gets its record at the end. The result is a
        // reference into the game's own array, so writing to it changes the running game.
        for (MagicDust::Mote& mote : game->GetMotes()) {
            if (mote.nameIndex == i) {
                return mote;
            }
        }
        ADD_FAILURE() << "no record for mote " << i;
        // A failed lookup still has to return a reference. The first record lets the test run on
        // to its end after the failure is noted, and this needs at least one record.
        return game->GetMotes()[0];
    }
    // Every record still, so that a frame moves nothing.
    static void Freeze(const Ptr<MagicDust>& game) {
        for (MagicDust::Mote& mote : game->GetMotes()) {
            mote.vx = 0.0f;
            mote.vy = 0.0f;
        }
    }
    size_t Wins() const {
        // Counts announcements instead of looking for one, so a game that finished twice would
        // show up as 2.
        return static_cast<size_t>(std::count(_announced->received.begin(), _announced->received.end(),
                                              std::string("W2DGameFeature::MiniGameFinished")));
    }
    // Lists the emitter switches and transforms a mote's scene entity gets.
    void Trace(const Ptr<Game::Entity>& entity, const std::string& name) {
        Ptr<TestSupport::RecordingPort> port(new TestSupport::RecordingPort(
            {&W2DGameFeature::SetEmitterPositionMode::MessageId, &BaseGameFeature::UpdateTransform::MessageId}));
        // The name is captured by copy because messages arrive long after Trace has returned.
        port->onMessage = [this, name](const Ptr<Messaging::Message>& message) {
            if (message->CheckId(W2DGameFeature::SetEmitterPositionMode::MessageId)) {
                _traced.push_back(name + " emitter");
                return;
            }
            // Row 3 of the transform is the position. Its z and w are printed too, as they tell a
            // free mote (20000) from a caught one (3000000).
            const Math::float4 at = message.Cast<BaseGameFeature::UpdateTransform>()->transform.row(3);
            char text[96];
            std::snprintf(text, sizeof(text), "%s at %.1f %.1f %.0f %.0f", name.c_str(), at.x(), at.y(), at.z(),
                          at.w());
            // Both kinds of message from all traced motes go into one list, so a test can check
            // their order across motes as well as their content.
            _traced.push_back(text);
        };
        entity->GetDispatcher()->AttachPort(port.Cast<Messaging::Port>());
    }

    std::vector<Ptr<Game::Entity>> _motes;
    Ptr<Game::Entity> _item;
    Strings _traced;
};

TEST_F(MagicDustTest, IsRegisteredAndMadeByItsRowName) {
    TestSupport::ExpectRegistered({"MagicDust", "MAGD", "MiniGame"});
    Populate();
    EXPECT_TRUE(Load().IsValid());
}

TEST_F(MagicDustTest, EachMoteDrawsSpeedsBetween5iPlus10And10iPlus30OnEachAxis) {
    // The arguments are the mote's index, the draw for the size of the speed and the draw for its
    // sign. For index 4 the range is 30 to 70, so a draw of 16383 out of 32767 gives 30 + 40 x
    // 0.49998 = 49.999.
    struct Case {
        int32_t index, speedDraw, signDraw;
        float speed;
    };
    // r x 100 must exceed 50 to turn: 16383 / 32767 does not, 16384 does.
    const Case cases[] = {{0, 0, 0, 10.0f},          {0, 32767, 0, 30.0f},       {9, 0, 32767, -55.0f},
                          {9, 32767, 16383, 120.0f}, {9, 32767, 16384, -120.0f}, {4, 16383, 0, 49.999f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(MagicDust::SpeedOf(c.index, c.speedDraw, c.signDraw), c.speed, 0.01f) << c.index;
    }
    const Ptr<MagicDust> game = Started();
    ASSERT_EQ(game->GetMotes().Size(), MagicDust::kMotes);
    std::vector<float> speeds;
    for (int i = 0; i < MagicDust::kMotes; i++) {
        const MagicDust::Mote& mote = Record(game, i);
        for (const float v : {mote.vx, mote.vy}) {
            // The sign is random, so the range is checked on the absolute value. Mote 0 must lie
            // within 10 to 30, mote 9 within 55 to 120.
            EXPECT_GE(std::fabs(v), 5.0f * i + 10.0f) << i;
            EXPECT_LE(std::fabs(v), 10.0f * i + 30.0f) << i;
            // Stored as x, then y for each mote, which puts mote i's speeds at 2i and 2i + 1 for
            // the replay below.
            speeds.push_back(v);
        }
        EXPECT_FLOAT_EQ(mote.x, 150.0f + 50.0f * i);
        EXPECT_FLOAT_EQ(mote.y, 300.0f);
        EXPECT_FALSE(mote.caught);
    }
    // The draws come from the runtime generator: the same seed, the same speeds.
    Platform::RuntimeRandom::Seed(59);
    for (int i = 0; i < MagicDust::kMotes; i++) {
        // Each mote takes four draws in a fixed order: size of x, size of y, sign of x, sign of y.
        // Both sizes are drawn up front here because the sign draws happen inside the two checks.
        // Any other order, or an extra draw in between, would shift the speeds of all later motes.
        const int32_t x = Platform::RuntimeRandom::Next();
        const int32_t y = Platform::RuntimeRandom::Next();
        EXPECT_FLOAT_EQ(MagicDust::SpeedOf(i, x, Platform::RuntimeRandom::Next()), speeds[2 * i]);
        EXPECT_FLOAT_EQ(MagicDust::SpeedOf(i, y, Platform::RuntimeRandom::Next()), speeds[2 * i + 1]);
    }
}

TEST_F(MagicDustTest, AFreeMoteIsPutBackOnTheEdgeItCrossedAndTurnsOnThatAxisOnly) {
    const Ptr<MagicDust> game = Started();
    Freeze(game);
    Trace(_motes[0], "m0");
    struct Case {
        const char* edge;
        float x, y, vx, vy;
        float endX, endY, endVx, endVy;
    };
    // One frame of 0.1 s from just inside each edge.
    const Case cases[] = {
        {"left", 101.0f, 300.0f, -20.0f, 5.0f, kLeft, 300.5f, 20.0f, 5.0f},
        {"top", 300.0f, 101.0f, 5.0f, -20.0f, 300.5f, kTop, 5.0f, 20.0f},
        {"right", 699.0f, 300.0f, 20.0f, -5.0f, kLeft + kWidth, 299.5f, -20.0f, -5.0f},
        {"bottom", 300.0f, 499.0f, -5.0f, 20.0f, 299.5f, kTop + kHeight, -5.0f, -20.0f},
        {"inside", 300.0f, 300.0f, 10.0f, 10.0f, 301.0f, 301.0f, 10.0f, 10.0f},
    };
    // For the left edge, 101 - 20 x 0.1 = 99 lies outside, so x is set to 100 and vx turns to 20,
    // while y just moves on from 300 to 300.5 and vy stays at 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        MagicDust::Mote& mote = Record(game, 0);
        mote.x = c.x;
        mote.y = c.y;
        mote.vx = c.vx;
        mote.vy = c.vy;
        // The trace is emptied for each case because the check below expects exactly one transform
        // per frame and no emitter switch.
        _traced.clear();
        MouseAt(900.0f, 700.0f);
        Frame(0.1);
        EXPECT_NEAR(mote.x, c.endX, 1e-3f);
        EXPECT_NEAR(mote.y, c.endY, 1e-3f);
        EXPECT_FLOAT_EQ(mote.vx, c.endVx);
        EXPECT_FLOAT_EQ(mote.vy, c.endVy);
        char expected[96];
        std::snprintf(expected, sizeof(expected), "m0 at %.1f %.1f 20000 20000", c.endX, c.endY);
        EXPECT_EQ(_traced, Strings{expected});
    }
    // A paused clock moves nothing.
    const float x = Record(game, 0).x;
    // The last case left this mote with a speed of 10 on both axes, so a running clock would carry
    // it 1 pixel further in this frame.
    _clock->Pause();
    Frame(0.1);
    EXPECT_FLOAT_EQ(Record(game, 0).x, x);
}

TEST_F(MagicDustTest, AClickCatchesTheFreeMotesUnderTheItemWidenedBy20PixelsOnlyWhenTheButtonGoesDown) {
    struct Under {
        float x, y;
        bool under;
    };
    // The item is 40 x 40 with its corner at the mouse (200, 200).
    const Under cases[] = {{180.0f, 200.0f, true},  {179.9f, 200.0f, false}, {259.9f, 259.9f, true},
                           {260.0f, 230.0f, false}, {230.0f, 260.0f, false}, {200.0f, 180.0f, true}};
    // The left and top limits belong to the zone and the right and bottom ones do not: on x it
    // runs from 200 - 20 = 180 up to, but not including, 200 + 40 + 20 = 260.
    for (const Under& c : cases) {
        EXPECT_EQ(MagicDust::IsUnder(Math::float2(c.x, c.y), Math::float2(200.0f, 200.0f), Math::float2(40.0f, 40.0f)),
                  c.under)
            << c.x << " " << c.y;
    }

    const Ptr<MagicDust> game = Started();
    Freeze(game);
    Trace(_motes[2], "m2");
    Trace(_motes[4], "m4");
    // Mote 2 sits exactly on the included left limit and mote 4 at the item's centre, so both are
    // to be caught. Mote 5 would be as well, were it visible.
    const std::pair<int, Math::float2> places[] = {
        {2, {180.0f, 200.0f}}, {3, {260.0f, 230.0f}}, {4, {230.0f, 230.0f}}, {5, {205.0f, 215.0f}}};
    for (const auto& [i, at] : places) {
        Record(game, i).x = at.x();
        Record(game, i).y = at.y();
    }
    // Given after Freeze so that the slowing of a caught mote can be seen; a speed of zero would
    // look the same before and after.
    Record(game, 2).vx = 40.0f;
    Record(game, 2).vy = -10.0f;
    // Hidden after the start, so the mote keeps its record and it is the check at the click that
    // has to pass it over.
    _motes[5]->SetBool(Attr::W2DVisible, false);
    PressAt(200.0f, 200.0f);
    // A frame of no length handles the click without moving anything, so mote 2 is still exactly
    // on the limit when it is tested.
    Frame(0.0);
    // Mote 3 lies on the widened right edge; mote 5 is out of sight.
    EXPECT_FLOAT_EQ(game->GetProgress(), 20.0f);
    for (const int i : {2, 4}) {
        const MagicDust::Mote& mote = Record(game, i);
        EXPECT_TRUE(mote.caught) << i;
        // Now an offset from the mouse: the item's centre.
        EXPECT_FLOAT_EQ(mote.x, 20.0f);
        EXPECT_FLOAT_EQ(mote.y, 20.0f);
    }
    // Catching cuts the speed to a tenth and keeps its direction: 40 becomes 4 and -10 becomes -1.
    EXPECT_FLOAT_EQ(Record(game, 2).vx, 4.0f);
    EXPECT_FLOAT_EQ(Record(game, 2).vy, -1.0f);
    EXPECT_FALSE(Record(game, 3).caught);
    EXPECT_FALSE(Record(game, 5).caught);
    // The transforms come before the emitter switches, so the motes are moved first and caught
    // afterwards. In the frame of the catch they are still drawn at their old places and at the
    // depth of free motes.
    EXPECT_EQ(_traced, (Strings{"m2 at 180.0 200.0 20000 20000", "m4 at 230.0 230.0 20000 20000", "m2 emitter",
                                "m4 emitter"}));
    // One click over two motes: one fill animation.
    ASSERT_TRUE(game->GetProgressFill().IsValid());
    EXPECT_TRUE(game->GetProgressFill()->GetAnimator().IsValid());

    // Holding the button while sweeping over mote 3 catches nothing more;
    // the caught motes ride along at the mouse, far above the scene.
    _traced.clear();
    MouseAt(260.0f, 210.0f);
    Frame(0.0);
    // At (260, 230) mote 3 is now well inside the zone around (260, 210), so it is the missing new
    // press alone that keeps it free.
    EXPECT_FALSE(Record(game, 3).caught);
    EXPECT_FLOAT_EQ(game->GetProgress(), 20.0f);
    // Each place is the mouse plus the stored offset: 260 + 20 and 210 + 20. Mote 2 has a speed of
    // 4, but the frame has no length, so its offset is unchanged.
    EXPECT_EQ(_traced, (Strings{"m2 at 280.0 230.0 3000000 3000000", "m4 at 280.0 230.0 3000000 3000000"}));
    // The item follows the mouse, stays out of picking and is drawn on top.
    const Math::float4 item = _item->GetMatrix44(Attr::Transform).row(3);
    EXPECT_EQ(item, Math::float4(260.0f, 210.0f, 3000000.0f, 3000000.0f));
}

TEST_F(MagicDustTest, TheItemStaysOutOfPickingAfterASaveEmptiedTheIgnoreList) {
    // The manager is created before the game starts, so its ignore list is there when the game
    // puts the item on it.
    Ptr<W2DInputManager> picking = W2DInputManager::Create();
    Started();
    Util::Array<Ptr<Game::Entity>>& ignored = picking->ignoredEntities;
    ASSERT_EQ(ignored.Size(), 1);
    EXPECT_EQ(ignored[0], _item);
    ignored.Clear();
    MouseAt(300.0f, 300.0f);
    // Two frames run so that the size check covers both sides: the item has to come back to the
    // list, and a later frame must not add it a second time.
    Frame();
    Frame();
    ASSERT_EQ(ignored.Size(), 1);
    EXPECT_EQ(ignored[0], _item);
}

TEST_F(MagicDustTest, ACaughtMoteTurnsBackWhenItStraysMoreThan20PixelsFromTheItemsCentre) {
    const Ptr<MagicDust> game = Started();
    Freeze(game);
    MagicDust::Mote& mote = Record(game, 0);
    // Setting the flag by hand goes around the click, which would overwrite the position with the
    // item's centre. The cases can then choose the offset freely.
    mote.caught = true;
    struct Case {
        float x, y, vx, endVx;
    };
    // The item's centre is (20, 20); the distance is |dx| + |dy| after the move.
    const Case cases[] = {{30.0f, 30.0f, 1.0f, -1.0f}, {30.0f, 29.0f, 1.0f, 1.0f}, {0.0f, 20.0f, -10.0f, 10.0f}};
    // In the first case x moves to 30.1, and 10.1 + 10 = 20.1 is over 20, although the straight
    // distance is just about 14. In the second, 10.1 + 9 = 19.1 is not. In the third x moves to
    // -1, which is 21 away.
    for (const Case& c : cases) {
        mote.x = c.x;
        mote.y = c.y;
        mote.vx = c.vx;
        mote.vy = 0.0f;
        MouseAt(400.0f, 400.0f);
        Frame(0.1);
        EXPECT_FLOAT_EQ(mote.vx, c.endVx) << c.x << " " << c.y;
    }
}

TEST_F(MagicDustTest, WhileTheItemIsHiddenAMoteWithin100PixelsFleesOnceIn1Point5Seconds) {
    const Ptr<MagicDust> game = Started();
    Freeze(game);
    // A fresh record has last turned at 0: let the clock pass the lock-out.
    MouseAt(900.0f, 700.0f);
    Frame(2.0);
    _item->SetBool(Attr::W2DVisible, false);
    MagicDust::Mote& near = Record(game, 0);
    MagicDust::Mote& far = Record(game, 1);
    near.x = 301.0f;
    near.y = 300.0f;
    near.vx = 1.0f;
    near.vy = -2.0f;
    far.x = 300.0f;
    far.y = 400.0f;
    far.vx = 1.0f;
    // 99 pixels from mote 0 (after its move), 100 from mote 1.
    MouseAt(400.0f, 300.0f);
    Frame(1.0);
    EXPECT_FLOAT_EQ(near.vx, -1.0f);
    // Fleeing turns both axes at once, unlike an edge, which turns the one that was crossed.
    EXPECT_FLOAT_EQ(near.vy, 2.0f);
    EXPECT_FLOAT_EQ(far.vx, 1.0f);
    // Locked out for 1.5 seconds, however close the mouse stays.
    for (int frame = 0; frame < 3; frame++) {
        // The mouse is set on the mote anew before each frame because the mote keeps moving. The
        // third frame ends exactly 1.5 seconds after the turn and must not turn the mote yet; the
        // 0.01 seconds that follow take it past the limit.
        MouseAt(near.x, near.y);
        Frame(0.5);
        EXPECT_FLOAT_EQ(near.vx, -1.0f) << frame;
    }
    MouseAt(near.x, near.y);
    Frame(0.01);
    EXPECT_FLOAT_EQ(near.vx, 1.0f);
    // The bar is hidden with the item, and a click catches nothing.
    EXPECT_FALSE(game->GetProgressFill()->GetOwnVisible());
    PressAt(near.x, near.y);
    Frame(0.0);
    EXPECT_FALSE(near.caught);
}

TEST_F(MagicDustTest, TenCaughtMotesWinOnceTheBarHasGrownAndSkipWinsAtOnce) {
    const Ptr<MagicDust> game = Started();
    Freeze(game);
    // The bar sits at the progress entity with its colour; the goal text too.
    ASSERT_TRUE(OnPanel(game->GetProgressBack().Cast<Element>()));
    EXPECT_EQ(game->GetProgressBack()->GetPosition(), Math::float2(704.0f, 64.0f));
    EXPECT_EQ(game->GetProgressBack()->GetColor(), Math::float4(1.0f, 0.0f, 0.2f, 0.5f));
    // The empty fill starts at the bar's inner left edge, 600 + 4 = 604, halfway down the bar.
    EXPECT_EQ(game->GetProgressFill()->GetPosition(), Math::float2(604.0f, 64.0f));
    // The text stands at the centre of the goal entity: 20 + 100 / 2 and 30 + 40 / 2.
    EXPECT_EQ(game->GetGoalText()->GetPosition(), Math::float2(70.0f, 50.0f));
    for (MagicDust::Mote& mote : game->GetMotes()) {
        mote.x = 210.0f;
        mote.y = 210.0f;
    }
    PressAt(200.0f, 200.0f);
    Frame(0.0);
    EXPECT_FLOAT_EQ(game->GetProgress(), 100.0f);
    // Holding the quad here keeps its final size and position readable after the win, when the
    // panel has been emptied.
    const Ptr<EQuad> fill = game->GetProgressFill();
    MouseAt(200.0f, 200.0f);
    Frame(0.1);
    Frame(0.1);
    EXPECT_EQ(Wins(), 0u) << "not before the fill has grown";
    // These frames add no game time, so the growth must have used up its time in the two frames
    // before. They give the game the chance to notice that and to finish, and to do so once.
    Frame(0.0);
    Frame(0.0);
    EXPECT_EQ(Wins(), 1u);
    EXPECT_EQ(game->GetState(), MiniGame::Completed);
    // The fill grew to the bar's inner size, the bar less 8 each way.
    ExpectNear(fill->GetSize(), 200.0f, 20.0f);
    // The fill grows to the right from 604, so at its full width of 200 its centre has moved by
    // 100 to 704.
    ExpectNear(fill->GetPosition(), 704.0f, 64.0f);
    EXPECT_TRUE(PanelRoot()->GetChildren().IsEmpty());
}

TEST_F(MagicDustTest, SkipFinishesAtAnyProgressAndHidesTheItemAndEveryMote) {
    const Ptr<MagicDust> game = Started({3});
    // Drops the messages sent by the start, so that the list checked below holds what the skip
    // sends.
    TakeSent();
    _miniGames->HandleMessage(Ptr<Messaging::Message>(W2DGameFeature::SkipClicked::Create()));
    EXPECT_EQ(Wins(), 1u);
    EXPECT_EQ(game->GetState(), MiniGame::Completed);
    Strings expected{"magicdust_item W2DGraphicsFeature::SetVisibilityMsg off"};
    for (int i = 0; i < MagicDust::kMotes; i++) {
        // Mote 3 was invisible at the start and is expected to get no message.
        if (i != 3) {
            expected.push_back(MoteName(i) + " W2DGraphicsFeature::SetVisibilityMsg off");
        }
    }
    Strings sent = TakeSent();
    // Both lists are sorted because the test leaves the order of hiding open.
    std::sort(sent.begin(), sent.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sent, expected);
    EXPECT_TRUE(PanelRoot()->GetChildren().IsEmpty());
}

TEST_F(MagicDustTest, RecordsStayBoundToTheirMotesWhenVisibilityChangesBetweenSpawns) {
    const Ptr<MagicDust> game = Started({0});
    ASSERT_EQ(game->GetMotes().Size(), 9);
    // Mote 0 appears and mote 5 vanishes before the next entry.
    _motes[0]->SetBool(Attr::W2DVisible, true);
    _motes[5]->SetBool(Attr::W2DVisible, false);
    game->OnEnter();
    // The second entry keeps the nine records and adds one for mote 0. Mote 5's record stays in
    // place under its number but loses its entity, so no other mote slides into it.
    ASSERT_EQ(game->GetMotes().Size(), 10);
    for (const MagicDust::Mote& mote : game->GetMotes()) {
        if (mote.nameIndex == 5) {
            EXPECT_FALSE(mote.entity.IsValid());
            continue;
        }
        ASSERT_TRUE(mote.entity.IsValid()) << mote.nameIndex;
        EXPECT_EQ(std::string(mote.entity->GetString(Attr::Name).AsCharPtr()), MoteName(mote.nameIndex));
    }
    // Showing mote 5 again does not bind it again: until another entry its record has no entity,
    // which is why the trace below has no line for it.
    _motes[5]->SetBool(Attr::W2DVisible, true);
    // Comes after the entry so that the record made there is stilled too.
    Freeze(game);
    Trace(_motes[0], "m0");
    Trace(_motes[5], "m5");
    Trace(_motes[9], "m9");
    // Mote 0, the last record made, under the item: its own entity switches.
    PressAt(140.0f, 290.0f);
    Frame(0.0);
    EXPECT_EQ(_traced, (Strings{"m9 at 600.0 300.0 20000 20000", "m0 at 150.0 300.0 20000 20000", "m0 emitter"}));
    EXPECT_TRUE(Record(game, 0).caught);
    // Mote 1 at x = 200 lies on the excluded right limit of the widened item, 140 + 40 + 20, so a
    // single mote is caught.
    EXPECT_FLOAT_EQ(game->GetProgress(), 10.0f);
}

TEST_F(MagicDustTest, AReturnToTheLevelPutsTheBarBackWithTheMotesCaughtBefore) {
    const Ptr<MagicDust> game = Started();
    Freeze(game);
    for (const int i : {1, 2, 3}) {
        Record(game, i).x = 210.0f;
        Record(game, i).y = 210.0f;
    }
    PressAt(200.0f, 200.0f);
    Frame(0.0);
    ASSERT_FLOAT_EQ(game->GetProgress(), 30.0f);
    game->OnLeave();
    EXPECT_TRUE(PanelRoot()->GetChildren().IsEmpty());
    // Loading enters the same game object again, so the progress and the caught flags come from
    // its own records and not from a new spawn.
    _miniGames->OnLoad();
    EXPECT_FLOAT_EQ(game->GetProgress(), 30.0f);
    EXPECT_TRUE(OnPanel(game->GetProgressBack().Cast<Element>()));
    EXPECT_TRUE(OnPanel(game->GetProgressFill().Cast<Element>()));
    EXPECT_TRUE(OnPanel(game->GetGoalText().Cast<Element>()));
    // 30 % of the 200-pixel inner width, from the inner left edge.
    ExpectNear(game->GetProgressFill()->GetSize(), 60.0f, 20.0f);
    EXPECT_TRUE(Record(game, 2).caught);
}

TEST_F(MagicDustTest, AGameWithoutItsItemMovesNothingAndOnlySkipEndsIt) {
    // Started is not used here because it would place the item.
    Populate({}, false);
    const Ptr<MagicDust> game = Load();
    _miniGames->StartMiniGame("magicDust");
    const float x = Record(game, 0).x;
    PressAt(150.0f, 300.0f);
    // The motes are not stilled. Their slowest speed is 10, so a running game would move mote 0 by
    // 5 pixels or more in this frame.
    Frame(0.5);
    EXPECT_FLOAT_EQ(Record(game, 0).x, x);
    EXPECT_FALSE(Record(game, 0).caught);
    EXPECT_FALSE(game->GetProgressFill()->GetOwnVisible());
    _miniGames->HandleMessage(Ptr<Messaging::Message>(W2DGameFeature::SkipClicked::Create()));
    EXPECT_EQ(Wins(), 1u);
}

TEST_F(MagicDustTest, WithoutAButtonsPanelTheGamePlaysWithoutBarAndSaysSo) {
    // The view is renamed before the game loads, so the game finds no panel from the beginning.
    // Warnings are captured over both loading and starting.
    _panel->SetViewName("elsewhere");
    Populate();
    ::testing::internal::CaptureStderr();
    const Ptr<MagicDust> game = Load();
    _miniGames->StartMiniGame("magicDust");
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(warnings.find("MagicDust 'magicDust': the play screen has no \"buttons\" panel"), std::string::npos)
        << warnings;
    EXPECT_FALSE(game->GetProgressFill().IsValid());
    EXPECT_FALSE(game->GetGoalText().IsValid());
    EXPECT_TRUE(PanelRoot()->GetChildren().IsEmpty());
    // Without a bar to wait for, the tenth mote wins at once.
    Freeze(game);
    for (MagicDust::Mote& mote : game->GetMotes()) {
        mote.x = 210.0f;
        mote.y = 210.0f;
    }
    PressAt(200.0f, 200.0f);
    // One frame without length is enough here, whereas the game with a bar has to wait for its
    // fill.
    Frame(0.0);
    EXPECT_EQ(Wins(), 1u);
}

TEST_F(MagicDustTest, AMissingMoteOrAreaIsTheEntityLookupsFatalError) {
    struct Case {
        const char* missing;
        const char* message;
    };
    const Case cases[] = {{"magic_dust_7", "GetEntityByAttr failed, no entity found \\(attr: Name=magic_dust_7\\)"},
                          {"magicdust_area", "GetEntityByAttr failed, no entity found \\(attr: Name=magicdust_area\\)"}};
    for (const Case& c : cases) {
        // The statement runs in a child process, so what one case places is gone before the next.
        // The child has to exit with code 3, and the message is a regular expression, hence the
        // escaped brackets. Neither bar nor goal is placed, yet the message expected is the one
        // for the mote or the area.
        EXPECT_EXIT(
            {
                for (int i = 0; i < MagicDust::kMotes; i++) {
                    if (MoteName(i) != c.missing) {
                        Place(MoteName(i).c_str(), 150.0f, 300.0f, 10.0f, 10.0f);
                    }
                }
                if (std::string(c.missing) != "magicdust_area") {
                    Place("magicdust_area", kLeft, kTop, kWidth, kHeight);
                }
                _item = Place("magicdust_item", 0.0f, 0.0f, 40.0f, 40.0f);
                Load();
                _miniGames->StartMiniGame("magicDust");
            },
            ::testing::ExitedWithCode(3), c.message);
    }
}

} // namespace
