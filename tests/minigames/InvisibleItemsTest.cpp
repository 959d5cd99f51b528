/*
 * Drives an InvisibleItems game through the mini game manager and checks what comes back out. A
 * stored row creates the game, mouse events and click messages feed it, and its effects are read
 * from three places: the colour messages its items receive, the radar values, and the row in the
 * database. Item entities have to be attached before the game starts, because the first colours go
 * out at the start. The two static formulas for alpha and radar level are also checked alone,
 * without a game.
 */
#include "foundation/math/matrix44.h"
#include "gameplay/W2DInputMessages.h"
#include "graphics/input/InputEvent.h"
#include "graphics/input/InputServer.h"
#include "managers/CursorManager.h"
#include "managers/GameMessages.h"
#include "minigames/InvisibleItems.h"
#include "minigames/MiniGameWorld.h"
#include "support/ClassRegistration.h"
#include "support/EntityMessageLog.h"
#include "support/NumberedGuids.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using TestSupport::NumberedGuid;
using TestSupport::NumberedGuidText;

// The invisible items candle (41), clock (42) and book (43) of "hall": 20 x 20
// boxes at (100, 100), (300, 100) and (100, 400).
class InvisibleItemsTest : public MiniGamesTest::MiniGameWorld {
protected:
    InvisibleItemsTest() { _input->Open(); }
    ~InvisibleItemsTest() override { _input->Close(); }

    // Adds row 5 and loads it through the manager, so a second call within one test needs the
    // earlier row deleted and the manager reset first.
    Ptr<InvisibleItems> Load(const std::string& state = "", const char* level = "hall") {
        AddGameRow(5, "hidden_things", "invisibleitems", "notstarted", level,
                   NumberedGuidText(41) + ";" + NumberedGuidText(42) + ";" + NumberedGuidText(43), state);
        _miniGames->OnLoad();
        const Ptr<MiniGame> game = _miniGames->GetMiniGameByName("hidden_things");
        EXPECT_TRUE(game.IsValid() && game->IsA(InvisibleItems::RTTI));
        return game.Cast<InvisibleItems>();
    }
    // The port turns each SetColour message into a line such as "candle 0.50", so a test can
    // compare both the values and their order. The position is a corner of the box: an item at
    // (100, 100) with size 20 has its centre at (110, 110).
    void Item(const char* name, float x, float y) {
        const Ptr<Game::Entity> entity = Attach("HOItem", name, [&](Game::Entity& item) {
            item.AddMatrix44(Attr::Transform);
            item.AddFloat4(Attr::NormalSize);
            item.SetMatrix44(Attr::Transform, Math::matrix44::translation(x, y, 10.0f));
            item.SetFloat4(Attr::NormalSize, Math::float4(20.0f, 20.0f, 0.0f, 0.0f));
        });
        Ptr<TestSupport::RecordingPort> port(new TestSupport::RecordingPort({&W2DGraphicsFeature::SetColour::MessageId}));
        // The lambda keeps the bare name pointer, so callers must pass text that outlives the
        // entity, as string literals do.
        port->onMessage = [this, name](const Ptr<Messaging::Message>& message) {
            char text[64];
            std::snprintf(text, sizeof(text), "%s %.2f", name,
                          message.Cast<W2DGraphicsFeature::SetColour>()->colour.w());
            _colours.push_back(text);
        };
        entity->GetDispatcher()->AttachPort(port.Cast<Messaging::Port>());
    }
    void MouseAt(float x, float y) {
        _input->BeginFrame();
        Input::InputEvent event(Input::InputEvent::MouseMove);
        event.SetPixelPosition(Math::float2(x, y));
        _input->PutEvent(event);
    }
    // The click carries a Guid and no position, so where an item stands does not matter here.
    void Click(int item) {
        Ptr<W2DInputFeature::Clicked> click = W2DInputFeature::Clicked::Create();
        click->guid = NumberedGuid(item);
        _miniGames->HandleMessage(click.Cast<Messaging::Message>());
    }
    std::string Saved() {
        const Strings rows =
            Stored("SELECT GameStatus, ItemsState FROM _Instance_MiniGame WHERE Guid = " + TestSupport::NumberedGuidSql(5));
        return rows.empty() ? "" : rows[0];
    }

    Ptr<Input::InputServer> _input = Input::InputServer::Create();
    Strings _colours;
};

TEST_F(InvisibleItemsTest, IsRegisteredAndMadeForItsType) {
    TestSupport::ExpectRegistered({"InvisibleItems", "CLEV", "MiniGame"});
    EXPECT_TRUE(Load().IsValid());
}

TEST_F(InvisibleItemsTest, TheRowGivesItemsStatesAndLevels) {
    struct Case {
        const char* name;
        std::string state;
        const char* level;
        std::vector<bool> found;
    };
    // The second state ends in a Guid without a flag, which is dropped, so two states remain of
    // three items. They are held in Guid order, not in the order written: 41 is false and 42 is
    // true.
    const Case cases[] = {
        {"new game", "", "hall", {false, false, false}},
        {"one found", NumberedGuidText(42) + ";1;" + NumberedGuidText(41) + ";0;" + NumberedGuidText(43), "hall;study",
         {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The manager and the table are emptied first, since both cases use the same Guid and
        // name.
        _miniGames->OnReset();
        Exec("DELETE FROM _Instance_MiniGame");
        const Ptr<InvisibleItems> game = Load(c.state, c.level);
        // Found items stay in the remaining list after a load.
        EXPECT_EQ(game->GetRemainingItems().Size(), 3);
        ASSERT_EQ(game->GetItemStates().Size(), static_cast<int>(c.found.size()));
        for (int i = 0; i < game->GetItemStates().Size(); i++) {
            EXPECT_EQ(game->GetItemStates().ValueAtIndex(i), c.found[static_cast<size_t>(i)]) << i;
        }
        EXPECT_TRUE(game->IsOfLevel("hall"));
        EXPECT_EQ(game->IsOfLevel("study"), std::string(c.level) == "hall;study");
        EXPECT_FALSE(game->IsOfLevel("hall;study"));
    }
    // The game of the last case is still loaded here. Its state is written back sorted by Guid,
    // and item 43 stays out because it never got a flag.
    EXPECT_EQ(_miniGames->GetMiniGameByName("hidden_things").Cast<InvisibleItems>()->BuildItemsState(),
              Util::String((NumberedGuidText(41) + ";0;" + NumberedGuidText(42) + ";1").c_str()));
}

TEST_F(InvisibleItemsTest, AlphaFollowsTheDistanceAndTheRadarTheNearestItem) {
    // The points fit a straight fall from 1 at distance 5 to 0 at distance 75: at 40 this gives
    // (75 - 40) / 70 = 0.5. Outside that span the value is held at 1 or 0.
    const std::pair<float, float> alphas[] = {{0.0f, 1.0f}, {5.0f, 1.0f}, {40.0f, 0.5f}, {75.0f, 0.0f}, {300.0f, 0.0f}};
    for (const auto& [distance, alpha] : alphas) {
        EXPECT_FLOAT_EQ(InvisibleItems::AlphaAt(distance), alpha) << distance;
    }
    struct Level {
        int particles;
        float nearest, radius;
        int level;
    };
    // The levels fit particles * (1 - nearest / radius), cut to a whole number and capped one
    // below the particle count. At 100 of 200 that is 5, and at distance 0 it would be 10 but is
    // held at 9. A count of zero or less gives 0.
    const Level levels[] = {{10, 200.0f, 200.0f, 0}, {10, 0.0f, 200.0f, 9}, {10, 100.0f, 200.0f, 5},
                            {10, 19.9f, 200.0f, 9},  {0, 0.0f, 200.0f, 0},  {-3, 0.0f, 200.0f, 0}};
    for (const Level& l : levels) {
        EXPECT_EQ(InvisibleItems::RadarLevel(l.particles, l.nearest, l.radius), l.level) << l.nearest;
    }
}

TEST_F(InvisibleItemsTest, EachFrameColoursTheEnabledItemsByDistanceAndTheUIsMouseSilencesTheRadar) {
    Item("candle", 100.0f, 100.0f);
    Item("clock", 300.0f, 100.0f);
    Attach("HOItem", "book", [](Game::Entity& item) { item.SetBool(Attr::W2DEnabled, false); });
    const Ptr<InvisibleItems> game = Load();
    _miniGames->StartMiniGame("hidden_things");
    EXPECT_EQ(_colours, (Strings{"candle 0.00", "clock 0.00"})) << "present but transparent";
    _colours.clear();
    // 40 units right of the candle's centre.
    MouseAt(150.0f, 110.0f);
    game->UpdateRadar();
    EXPECT_EQ(_colours, (Strings{"candle 0.50", "clock 0.00"}));
    // The candle is 40 away, and 10 * (1 - 40 / 200) = 8.
    EXPECT_EQ(game->GetRadarLevel(), 8);
    EXPECT_EQ(game->GetRadarParticles().Size(), 10);
    Ptr<CursorManager> cursors = CursorManager::Create();
    // The mouse has not moved, so the drop from 8 to 0 comes from this flag alone. It is cleared
    // again below so that the next 0 is due to distance.
    cursors->SetSceneWithoutMouse(true);
    game->UpdateRadar();
    EXPECT_EQ(game->GetRadarLevel(), 0);
    cursors->SetSceneWithoutMouse(false);
    MouseAt(900.0f, 700.0f);
    game->UpdateRadar();
    EXPECT_EQ(game->GetRadarLevel(), 0) << "nothing within the radius";
}

TEST_F(InvisibleItemsTest, TheLastClickSavesEveryFlagRunningThenFinishes) {
    for (const char* name : {"candle", "clock", "book"}) {
        Item(name, 0.0f, 0.0f);
    }
    const Ptr<InvisibleItems> game = Load();
    _miniGames->StartMiniGame("hidden_things");
    // No item has Guid 44, so this click must leave the count unchanged.
    Click(44);
    Click(42);
    Click(41);
    EXPECT_EQ(game->CountFound(), 2);
    EXPECT_EQ(game->GetRemainingItems().Size(), 1);
    EXPECT_EQ(game->GetState(), MiniGame::Running);
    Click(43);
    // The row says "running" although the game is already completed: the last click saves the
    // flags before the state changes. The finished state therefore needs a later save, which
    // IsSaveAfterFinish asks for.
    EXPECT_EQ(Saved(), "running|" + NumberedGuidText(41) + ";1;" + NumberedGuidText(42) + ";1;" +
                           NumberedGuidText(43) + ";1");
    EXPECT_EQ(game->GetState(), MiniGame::Completed);
    EXPECT_TRUE(game->GetRadarParticles().IsEmpty());
    EXPECT_TRUE(game->IsSaveAfterFinish());
    EXPECT_EQ(_announced->received.back(), "W2DGameFeature::MiniGameFinished");
}

TEST_F(InvisibleItemsTest, SkipFinishesWithoutStopping) {
    const Ptr<InvisibleItems> game = Load();
    _miniGames->StartMiniGame("hidden_things");
    Ptr<Messaging::Message> skip = W2DGameFeature::SkipClicked::Create();
    _miniGames->HandleMessage(skip);
    EXPECT_EQ(game->GetState(), MiniGame::Completed);
    EXPECT_EQ(game->GetRemainingItems().Size(), 3) << "not stopped";
    // The row is still as Load inserted it, with an empty items state.
    EXPECT_EQ(Saved(), "notstarted|") << "nothing written until the manager saves";
}

} // namespace
