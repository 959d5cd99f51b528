/*
 * Plays the mahjong minigame by sending clicks, skips and frames through the minigame manager, and
 * checks the entity messages, sounds, particle effects and saved state that result. The fixture
 * fills the instance table with cards and pictograms, Board attaches them as entities, and Started
 * adds the game's row, loads it and starts it. Opening two cards marks a match or a mismatch at
 * once, and a delay of game time then resolves it, so tests advance the clock between steps.
 * Started discards the messages and sounds of the set-up, so the lists a test reads afterwards
 * begin with its own actions.
 */
#include "foundation/math/matrix44.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "gameplay/W2DInputMessages.h"
#include "managers/ConfigManager.h"
#include "managers/GameMessages.h"
#include "minigames/Mahjong.h"
#include "minigames/MiniGameWorld.h"
#include "support/ClassRegistration.h"
#include "support/NumberedGuids.h"
#include "w2d/W2DParticleEntity.h"
#include "w2d/W2DServer.h"
#include "w2d/W2DStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using TestSupport::NumberedGuid;
using TestSupport::NumberedGuidText;

constexpr int kGameGuid = 7;

// Cards get 101 to 125 and pictograms 201 to 225, so the two ranges never meet each other, the
// game's 7 or the unused 41 that a test clicks.
int CardGuid(int number) {
    return 100 + number;
}

int PictogramGuid(int number) {
    return 200 + number;
}

// The numbers of the twelve pairs, each pair as the table keys it.
const std::pair<int, int> kPairs[] = {{22, 4}, {3, 15},  {14, 2}, {1, 5},  {21, 18}, {17, 20},
                                      {16, 25}, {12, 19}, {11, 9}, {8, 24}, {7, 10},  {23, 6}};

// A board on "hall": the cards "<n>normal" (n from 1 to 25 but 13) and the
// pictograms "<n>pictogram" (13 too), each pictogram 40 x 60 at (10 n, 20 n),
// the game "hall_mahjong" listing the cards, a world stage and the game clock.
class MahjongTest : public MiniGamesTest::MiniGameWorld {
protected:
    MahjongTest() {
        std::string rows;
        for (int n = 1; n <= 25; n++) {
            if (n != 13) {
                rows += Row(CardGuid(n), std::to_string(n) + "normal");
            }
            rows += Row(PictogramGuid(n), std::to_string(n) + "pictogram");
        }
        // The rows are written before LoadInstances is called for their level, and all 49 of them
        // exist even when a test leaves an entity off the board.
        Exec(rows);
        _categoryManager->LoadInstances("hall");
        _stage = _server->CreateStage("worldstage");
    }
    ~MahjongTest() override {
        // The games are reset before the stage is emptied. Both happen while the server, stage and
        // clock are still alive, since members are destroyed after this body has run.
        _miniGames->OnReset();
        ClearStage();
    }

    static std::string Row(int guid, const std::string& name) {
        // The name serves as Id and as Name, so one string finds the row for Attach and the entity
        // for the game's lookup by name.
        return "INSERT INTO _Instance_HOItem (_Level, Guid, _Layers, Id, Name) VALUES ('hall', " +
               TestSupport::NumberedGuidSql(guid) + ", '', '" + name + "', '" + name + "');";
    }
    // Attaches every card and pictogram but the named ones.
    void Board(const std::set<std::string>& without = {}) {
        for (int n = 1; n <= 25; n++) {
            const std::string card = std::to_string(n) + "normal";
            if (n != 13 && without.count(card) == 0) {
                Attach("HOItem", card.c_str());
            }
            const std::string pictogram = std::to_string(n) + "pictogram";
            if (without.count(pictogram) == 0) {
                // Size and position are set while the entity is being attached. With a corner at
                // (10 n, 20 n) and a size of 40 x 60 the centre is (10 n + 20, 20 n + 30), which
                // the effect tests rely on.
                Attach("HOItem", pictogram.c_str(), [n](Game::Entity& entity) {
                    entity.AddFloat4(Attr::NormalSize);
                    entity.SetFloat4(Attr::NormalSize, Math::float4(40.0f, 60.0f, 0.0f, 0.0f));
                    entity.SetMatrix44(Attr::Transform, Math::matrix44::translation(10.0f * n, 20.0f * n, 5.0f));
                });
            }
        }
    }
    std::string Cards() const {
        std::string list;
        for (int n = 1; n <= 25; n++) {
            if (n != 13) {
                // Guids are joined by semicolons with none at the front or the end. The pictograms
                // are not listed; the game finds those by name.
                list += (list.empty() ? "" : ";") + NumberedGuidText(CardGuid(n));
            }
        }
        return list;
    }
    // Loads the game of the row and starts it, as a script does.
    Ptr<Mahjong> Started(const std::string& name = "hall_mahjong", const std::string& type = "mahjong") {
        AddGameRow(kGameGuid, name, type, "notstarted", "hall", Cards());
        _miniGames->OnLoad();
        const Ptr<MiniGame> game = _miniGames->GetMiniGameByName(name.c_str());
        EXPECT_TRUE(game.IsValid() && game->IsA(Mahjong::RTTI));
        _miniGames->StartMiniGame(name.c_str());
        // Setting up the board sends many messages and may play sounds; both are dropped so that
        // tests can compare whole lists.
        TakeSent();
        _sounds->effects.clear();
        return game.Cast<Mahjong>();
    }
    void Click(int number) {
        ClickGuid(NumberedGuid(CardGuid(number)));
    }
    void ClickGuid(const Util::Guid& guid) {
        Ptr<W2DInputFeature::Clicked> click = W2DInputFeature::Clicked::Create();
        click->guid = guid;
        _miniGames->HandleMessage(click.Cast<Messaging::Message>());
    }
    void Skip() {
        Ptr<Messaging::Message> skip = W2DGameFeature::SkipClicked::Create();
        _miniGames->HandleMessage(skip);
    }
    void Frame(double seconds) {
        // Each update gets a new frame id, and the clock moves before the game's frame, so OnFrame
        // sees the new time.
        _time->UpdateTime(seconds, _frameId++);
        _miniGames->OnFrame();
    }
    // Opens the two cards and lets the delay pass.
    void Turn(int first, int second) {
        Click(first);
        Click(second);
        // The delay is longer than 0.5 seconds, so the first frame leaves the pair open and the
        // second, at 0.7 in total, resolves it.
        Frame(0.5);
        Frame(0.2);
    }
    void ClearStage() {
        while (!_stage->GetEntities().IsEmpty()) {
            // A Ptr of its own is built for the call, so the entity stays referenced while the
            // stage takes it out of the very array it was read from.
            _stage->RemoveEntity(Ptr<W2D::W2DEntity>(_stage->GetEntities().Back()));
        }
    }
    // The particle effects on the stage, each "<file path> <x> <y> once|loop".
    Strings Effects() const {
        Strings effects;
        // The stage's order is kept, so the expected lists also fix which effect was added first.
        // Coordinates are cut to whole numbers.
        for (const Ptr<W2D::W2DEntity>& entity : _stage->GetEntities()) {
            if (entity->IsA(W2D::W2DParticleEntity::RTTI)) {
                const Ptr<W2D::W2DParticleEntity> effect = entity.Cast<W2D::W2DParticleEntity>();
                const Math::float4& at = effect->GetTransform().row(3);
                effects.push_back(std::string(effect->GetParticlePath().AsCharPtr()) + " " +
                                  std::to_string(static_cast<int>(at.x())) + " " +
                                  std::to_string(static_cast<int>(at.y())) + (effect->repeat ? " loop" : " once"));
            }
        }
        return effects;
    }
    std::string SavedStatus() {
        const Strings rows =
            Stored("SELECT GameStatus FROM _Instance_MiniGame WHERE Guid = " + TestSupport::NumberedGuidSql(kGameGuid));
        return rows.empty() ? "" : rows[0];
    }

    // Members are initialised in this order before the constructor body runs, so the server exists
    // when the body asks it for a stage. They are destroyed in reverse, which releases the stage
    // before the server.
    Ptr<W2D::W2DServer> _server = W2D::W2DServer::Create();
    Ptr<W2D::W2DStage> _stage;
    Ptr<GameTimeSource> _time = GameTimeSource::Create();
    Ptr<ConfigManager> _config = ConfigManager::Create();
    uint32_t _frameId = 1;
};

TEST_F(MahjongTest, IsRegisteredAndMadeByItsNameOrItsType) {
    TestSupport::ExpectRegistered({"Mahjong", "MAHJ", "MiniGame"});
    Board();
    EXPECT_EQ(Started()->GetType(), MiniGame::Mahjong);
    _miniGames->OnReset();
    // Both rows use the same guid, so the first one is removed before the second is added. The
    // board stays attached and serves both games.
    Exec("DELETE FROM _Instance_MiniGame");
    const Ptr<Mahjong> byName = Started("mahjong", "default");
    EXPECT_EQ(byName->GetCards().Size(), 24);
    EXPECT_EQ(byName->GetState(), MiniGame::Running);
}

TEST_F(MahjongTest, ThePairsTableJoinsEachNumberButThirteenOnceInEitherOrder) {
    Board();
    const Ptr<Mahjong> game = Started();
    // A multiset keeps repeats, so a number that stood in two pairs would be counted twice instead
    // of vanishing.
    std::multiset<std::string> numbers;
    for (int i = 0; i < game->GetPairs().Size(); i++) {
        numbers.insert(game->GetPairs().KeyAtIndex(i).AsCharPtr());
        numbers.insert(game->GetPairs().ValueAtIndex(i).AsCharPtr());
    }
    ASSERT_EQ(numbers.size(), 24u);
    for (int n = 1; n <= 25; n++) {
        EXPECT_EQ(numbers.count(std::to_string(n)), n == 13 ? 0u : 1u) << n;
    }
    struct Case {
        int first, second;
        bool pair;
    };
    // The wrong pairs mix the sides of the table: a key with another pair's value (22, 6), two
    // values (4, 6) and a value with another pair's key (15, 14).
    std::vector<Case> cases = {{22, 6, false}, {4, 6, false}, {3, 2, false}, {15, 14, false}};
    for (const auto& [key, value] : kPairs) {
        cases.push_back({key, value, true});
        cases.push_back({value, key, true});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        // Entering again clears the count and puts the cards back, so each case starts from zero
        // and can use cards that an earlier case matched.
        game->OnEnter();
        _sounds->effects.clear();
        Click(c.first);
        Click(c.second);
        // The outcome is known at the second click, but the count below changes only after the
        // delay.
        EXPECT_EQ(game->IsMatchPending(), c.pair);
        EXPECT_EQ(game->IsMismatchPending(), !c.pair);
        EXPECT_EQ(_sounds->effects, (Strings{"card", c.pair ? "card_right" : "card"}));
        Frame(0.5);
        Frame(0.2);
        EXPECT_EQ(game->GetMatchedPairs(), c.pair ? 1 : 0);
        EXPECT_FALSE(game->IsBusy());
        EXPECT_EQ(game->GetFirstCard(), "");
    }
}

TEST_F(MahjongTest, ANonPairClosesBothAfterTheDelayOfGameTime) {
    Board();
    const Ptr<Mahjong> game = Started();
    Click(22);
    // Opening a card shows its pictogram and disables the card, in that order.
    EXPECT_EQ(TakeSent(), (Strings{"22pictogram Actions::SetVisible", "22normal Actions::SetEnable off"}));
    Click(6);
    EXPECT_EQ(TakeSent(), (Strings{"6pictogram Actions::SetVisible", "6normal Actions::SetEnable off"}));
    EXPECT_TRUE(game->IsBusy());
    _time->Pause();
    // Five seconds are far more than the delay, so the pair can stay open only if the delay
    // follows the game clock.
    Frame(5.0);
    EXPECT_TRUE(game->IsMismatchPending()) << "a paused clock keeps the pair open";
    _time->Continue();
    // The pair is still open after this frame, which also shows that the five paused seconds were
    // not added up and applied late.
    Frame(0.5);
    EXPECT_TRUE(game->IsBusy()) << "0.5 s is not yet the delay";
    EXPECT_TRUE(TakeSent().empty());
    Frame(0.2);
    // The cards are closed in the order they were opened, each with its pictogram hidden before
    // the card is enabled.
    EXPECT_EQ(TakeSent(), (Strings{"22pictogram Actions::SetHidden", "22normal Actions::SetEnable on",
                                   "6pictogram Actions::SetHidden", "6normal Actions::SetEnable on"}));
    EXPECT_FALSE(game->IsBusy());
    EXPECT_FALSE(game->IsMismatchPending());
    EXPECT_FALSE(game->IsClickEffectShown());
    EXPECT_TRUE(Effects().empty());
    // Both can be opened again.
    Click(6);
    EXPECT_EQ(game->GetFirstCard(), "6");
}

TEST_F(MahjongTest, AClickWhileBusyOnTheOpenCardOrOnNoCardDoesNothing) {
    Board();
    const Ptr<Mahjong> game = Started();
    Click(22);
    TakeSent();
    _sounds->effects.clear();
    Click(22);
    // A pictogram has an entity but is not among the game's cards, and guid 41 belongs to nothing
    // the fixture made. Neither may count as the second card.
    ClickGuid(NumberedGuid(PictogramGuid(4)));
    ClickGuid(NumberedGuid(41));
    EXPECT_EQ(game->GetFirstCard(), "22");
    EXPECT_EQ(game->GetSecondCard(), "");
    EXPECT_FALSE(game->IsBusy());
    Click(6);
    TakeSent();
    _sounds->effects.clear();
    // Card 4 is the partner of the open 22, so it would make a match if clicks were taken while
    // the mismatch is pending.
    Click(4);
    Click(9);
    EXPECT_EQ(game->GetSecondCard(), "6");
    EXPECT_TRUE(game->IsMismatchPending());
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_TRUE(_sounds->effects.empty());
}

TEST_F(MahjongTest, EffectsStandAtThePictogramCentresUnderTheConfiguredNames) {
    Board();
    const Ptr<Mahjong> game = Started();
    Click(22);
    // Pictogram 22 has its corner at (220, 440), and half of 40 x 60 added gives (240, 470). The
    // effect's name is used for both the folder and the file.
    EXPECT_EQ(Effects(), (Strings{"mahjong_click/mahjong_click 240 470 loop"}));
    EXPECT_TRUE(game->IsClickEffectShown());
    Click(4);
    // There is one click effect, which moves from the first card to the second at (60, 110). The
    // match adds a found effect on each card, the first opened card first.
    EXPECT_EQ(Effects(), (Strings{"mahjong_click/mahjong_click 60 110 loop", "mahjong_found/mahjong_found 240 470 once",
                                  "mahjong_found/mahjong_found 60 110 once"}));
    Frame(0.7);
    EXPECT_EQ(Effects(), (Strings{"mahjong_found/mahjong_found 240 470 once", "mahjong_found/mahjong_found 60 110 once"}))
        << "the found effects end on their own";
    // The names are set under the game's own name while it is already running, and the next clicks
    // pick them up, so they are not fixed at the start.
    _config->SetString("hall_mahjong", Mahjong::kClickEffectKey, "emerald", false);
    _config->SetString("hall_mahjong", Mahjong::kFoundEffectKey, "sparkle", false);
    // Removes the found effects of the first pair, which would otherwise still be in the list.
    ClearStage();
    Click(3);
    Click(15);
    EXPECT_EQ(Effects(), (Strings{"emerald/emerald 170 330 loop", "sparkle/sparkle 50 90 once",
                                  "sparkle/sparkle 170 330 once"}));
}

TEST_F(MahjongTest, TwelvePairsShowThirteenAndFinishSavedAsCompleted) {
    Board();
    const Ptr<Mahjong> game = Started();
    for (const auto& [key, value] : kPairs) {
        EXPECT_EQ(game->GetState(), MiniGame::Running);
        // Emptied before each turn, so the list checked after the loop holds the last pair alone.
        TakeSent();
        Turn(value, key);
    }
    // The last pair is opened as 6, then 23. After the delay both pictograms are hidden first,
    // then each card is disabled and hidden, and the shared picture 13 appears last because this
    // was the twelfth pair.
    EXPECT_EQ(TakeSent(), (Strings{"6pictogram Actions::SetVisible", "6normal Actions::SetEnable off",
                                   "23pictogram Actions::SetVisible", "23normal Actions::SetEnable off",
                                   "6pictogram Actions::SetHidden", "23pictogram Actions::SetHidden",
                                   "6normal Actions::SetEnable off", "6normal Actions::SetHidden",
                                   "23normal Actions::SetEnable off", "23normal Actions::SetHidden",
                                   "13pictogram Actions::SetVisible"}));
    EXPECT_EQ(game->GetMatchedPairs(), 12);
    EXPECT_EQ(game->GetState(), MiniGame::Completed);
    EXPECT_EQ(_announced->received.back(), "W2DGameFeature::MiniGameFinished");
    EXPECT_EQ(_sounds->effects.back(), "minigame_win");
    _miniGames->OnSave();
    EXPECT_EQ(SavedStatus(), "completed");
}

TEST_F(MahjongTest, SkipFinishesAtOnceWithThirteenShown) {
    Board();
    const Ptr<Mahjong> game = Started();
    Click(22);
    TakeSent();
    Skip();
    // A single message is expected: the open card 22 is neither closed nor matched by the skip.
    EXPECT_EQ(TakeSent(), (Strings{"13pictogram Actions::SetVisible"}));
    EXPECT_EQ(game->GetState(), MiniGame::Completed);
}

TEST_F(MahjongTest, ReEntryResetsTheBoardAndTheCountButResolvesAnOpenPair) {
    Board();
    const Ptr<Mahjong> game = Started();
    Turn(22, 4);
    Turn(3, 15);
    ASSERT_EQ(game->GetMatchedPairs(), 2);
    TakeSent();
    _miniGames->OnLoad();
    const Strings sent = TakeSent();
    // The count starts over although both pairs were matched, and the messages below show their
    // cards visible and enabled again.
    EXPECT_EQ(game->GetMatchedPairs(), 0);
    for (const char* expected : {"22normal Actions::SetVisible", "22normal Actions::SetEnable on",
                                 "22pictogram Actions::SetHidden", "15normal Actions::SetVisible"}) {
        EXPECT_NE(std::find(sent.begin(), sent.end(), expected), sent.end()) << expected;
    }
    // Every set-up of the board enables a card twice: as a card, then as an item of the list.
    const auto shown = std::count(sent.begin(), sent.end(), "1normal Actions::SetVisible");
    // How often an entry sets up the board is left open. The check compares enables with shows,
    // two for one, instead of fixing either number.
    EXPECT_GE(shown, 1);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "1normal Actions::SetEnable on"), 2 * shown);

    // Two open cards stay open over the entry and are resolved after it.
    Click(1);
    Click(5);
    _miniGames->OnLoad();
    // The reset leaves an open pair alone, so its delay still runs out and it counts as the first
    // match after the entry.
    EXPECT_TRUE(game->IsMatchPending());
    Frame(0.7);
    EXPECT_EQ(game->GetMatchedPairs(), 1);

    // A single open card is turned down with the rest: it opens again.
    Click(14);
    _miniGames->OnLoad();
    EXPECT_EQ(game->GetFirstCard(), "");
    EXPECT_FALSE(game->IsClickEffectShown());
    // The effect object is kept for the next click and merely taken off the stage.
    EXPECT_FALSE(game->GetClickEffect()->IsAttached());
    Click(14);
    EXPECT_EQ(game->GetFirstCard(), "14");
}

TEST_F(MahjongTest, AStartAfterAStopTakesTheStageAndMakesTheEffectAgain) {
    Board();
    const Ptr<Mahjong> game = Started();
    Click(22);
    game->Stop();
    EXPECT_EQ(game->GetState(), MiniGame::Running) << "a stop keeps the state";
    // A stop gives up the effect and the stage, and a later start has to fetch both again. The
    // open card 22 is remembered, which is why the click on 4 below completes a match.
    EXPECT_FALSE(game->GetClickEffect().IsValid());
    EXPECT_FALSE(game->GetStage().IsValid());
    EXPECT_TRUE(Effects().empty());
    game->Start();
    Click(4);
    EXPECT_EQ(game->GetStage(), _stage);
    ASSERT_TRUE(game->GetClickEffect().IsValid());
    EXPECT_TRUE(game->GetClickEffect()->IsAttached());
    EXPECT_EQ(Effects(), (Strings{"mahjong_click/mahjong_click 60 110 loop", "mahjong_found/mahjong_found 240 470 once",
                                  "mahjong_found/mahjong_found 60 110 once"}));
}

TEST_F(MahjongTest, MissingEntitiesEndWithTheLookupsFatalMessage) {
    struct Case {
        const char* missing;
        const char* message;
        bool skip;
    };
    // Pictogram 6 is already needed when the board is set up. Number 13 is first looked up when it
    // is to be shown, so that case has to skip. A card is looked up by the guid in the game's
    // list, so its message names a guid and not a name.
    const Case cases[] = {
        {"6pictogram", "no entity found \\(attr: Name=6pictogram\\)", false},
        {"13pictogram", "no entity found \\(attr: Name=13pictogram\\)", true},
        {"6normal", "no entity found \\(attr: Guid=", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        // Each case runs in a child process, so the exit with code 3 does not end the test program
        // and no board carries over to the next case.
        EXPECT_EXIT(
            {
                Board({c.missing});
                Started();
                if (c.skip) {
                    Skip();
                }
            },
            ::testing::ExitedWithCode(3), c.message);
    }
}

} // namespace
