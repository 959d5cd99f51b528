/*
 * Plays the sliding-block puzzle through the mini game manager and checks its board, shuffle,
 * moves, windows and fatal errors. A test names the template entity, sets the configuration,
 * starts the game and then runs frames, each of which feeds one mouse reading and one time step to
 * the UI before the games run. Template and Configure come before Started, since loading reads the
 * configuration and starting looks for the template. The seconds source is fixed, so a shuffle can
 * be repeated. The arrangement changes at the press, while positions and the solved state follow
 * when the animation ends.
 */
#include "io/AssignRegistry.h"
#include "managers/ConfigManager.h"
#include "managers/GameMessages.h"
#include "minigames/MiniGameWorld.h"
#include "minigames/PuzzleBlocks.h"
#include "minigames/PuzzleModelFile.h"
#include "platform/RuntimeRandom.h"
#include "support/ClassRegistration.h"
#include "ui/Canvas.h"
#include "ui/Element.h"
#include "ui/Text.h"
#include "ui/UIElementFactory.h"
#include "ui/UIManager.h"
#include "ui/UISeams.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// A constant time as the shuffle's seed source: restarts within a test give the same board.
int64_t FixedSeconds() {
    return 1700000000;
}

// The puzzle of the table on "hall" with the picture "pic" (a 400 x 300
// quad at (100, 50) on the texture "puzzletex"); the UI manager, the mouse
// and the clock as the test drives them frame by frame.
class PuzzleBlocksTest : public MiniGamesTest::MiniGameWorld {
protected:
    // The UI seams capture this fixture and read its fields at each call, so a test changes the
    // mouse or the time by writing _mouse and _frameTime. The "wmdl" assign points at the test's
    // own models folder, which makes "wmdl:pic.wmdl" the file written here.
    PuzzleBlocksTest() {
        UIElementFactory::RegisterElementClasses();
        _ui->Open();
        UI::Seams().mouse = [this]() { return &_mouse; };
        UI::Seams().frameTime = [this]() { return _frameTime; };
        _previousSeconds = Platform::RuntimeRandom::SetSecondsSource(FixedSeconds);
        MiniGamesTest::WritePuzzleModel(Path("models/pic.wmdl"), 100.0f, 50.0f, 400.0f, 300.0f, "puzzletex");
        IO::AssignRegistry::Instance()->SetAssign(IO::Assign("wmdl", ("file:///" + Path("models")).c_str()));
        AddGameRow(1, "PuzzleBlocks", "notstandart", "notstarted", "hall", "");
    }
    // The games are reset while the UI manager is still open, so their windows can leave it. The
    // seams and the seconds source are global and would outlive the fixture, with lambdas pointing
    // at a dead object, so they are put back here.
    ~PuzzleBlocksTest() override {
        _miniGames->OnReset();
        Platform::RuntimeRandom::SetSecondsSource(_previousSeconds);
        UI::Seams().mouse = nullptr;
        UI::Seams().frameTime = nullptr;
        _ui->Close();
        UIElementFactory::RegisterElementClasses();
    }

    // The book of the world renamed to the template, with the model name.
    void Template(const char* model = "pic") {
        Attach("Item", "book", [&](Game::Entity& entity) {
            entity.SetString(Attr::Name, "template");
            entity.SetString(Attr::W2DGraphics, model);
        });
    }
    // Keys not named keep the value of an earlier call, but "startanim" is written each time: a
    // test that calls this without the second argument gets a board that is ready at once.
    void Configure(std::initializer_list<std::pair<const char*, int>> ints, bool startAnim = false) {
        for (const auto& [key, value] : ints) {
            _config->SetInt("puzzleblocks", key, value, false);
        }
        _config->SetBool("puzzleblocks", "startanim", startAnim, false);
    }
    // Loading creates the game from its table row, and starting it then builds the board. After an
    // OnReset this gives a new game object, so a Ptr from an earlier call refers to the old one.
    Ptr<PuzzleBlocks> Started() {
        _miniGames->OnLoad();
        const Ptr<MiniGame> game = _miniGames->GetMiniGameByName("PuzzleBlocks");
        EXPECT_TRUE(game.IsValid() && game->IsA(PuzzleBlocks::RTTI));
        _miniGames->StartMiniGame("PuzzleBlocks");
        return game.Cast<PuzzleBlocks>();
    }
    // One frame: the UI first (input, animations), then the games.
    void Frame(float seconds = 1.0f / 60.0f, bool press = false, Math::float2 at = Math::float2(-1.0f, -1.0f)) {
        _frameTime = seconds;
        // The reading is made afresh, so a press lasts for one frame only. The default point (-1,
        // -1) lies off the picture.
        _mouse = UI::MouseReading();
        _mouse.pixelPosition = at;
        _mouse.wentDown[0] = press;
        _ui->Update();
        _miniGames->OnFrame();
    }
    void Frames(float seconds) {
        // Counts in steps of a sixtieth, so 0.2 s is about 12 frames; float rounding may add one,
        // and the tests keep clear of exact end times.
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            Frame();
        }
    }
    // Presses the centre of the block's current cell.
    void Press(const Ptr<PuzzleBlocks>& game, int block) {
        // The arrangement is indexed by cell and holds the block lying there, so finding the
        // block's number gives its cell.
        const int cell = game->GetArrangement().FindIndex(block);
        Frame(1.0f / 60.0f, true, game->GetCellCentres()[cell]);
    }
    // Looks at the arrangement alone, which is in order as soon as the last swap is made. The
    // game's own IsSolved turns true later, when the last block has finished its slide.
    static bool IsSolved(const Ptr<PuzzleBlocks>& game) {
        for (int cell = 0; cell < game->GetArrangement().Size(); cell++) {
            if (game->GetArrangement()[cell] != cell) {
                return false;
            }
        }
        return true;
    }
    // A block next to the gap, and one that is not.
    static void Neighbours(const Ptr<PuzzleBlocks>& game, int& near, int& far) {
        // Both stay -1 if no such block exists, which callers check. Among several candidates the
        // highest block number wins, since later ones overwrite earlier ones.
        near = far = -1;
        for (int block = 0; block < game->GetBlocks().Size(); block++) {
            if (block == game->GetEmptyBlock()) {
                continue;
            }
            (game->CanMove(block) ? near : far) = block;
        }
    }
    int PuzzleWindows() const {
        int count = 0;
        for (const Ptr<Window>& window : _ui->GetWindows()) {
            count += window->GetTitle() == "puzzle" ? 1 : 0;
        }
        return count;
    }

    Ptr<UIManager> _ui = UIManager::Create();
    Ptr<ConfigManager> _config = ConfigManager::Create();
    UI::MouseReading _mouse;
    double _frameTime = 0.0;
    Platform::RuntimeRandom::SecondsSource _previousSeconds = nullptr;
};

TEST_F(PuzzleBlocksTest, BothClassesAreRegistered) {
    TestSupport::ExpectRegistered({"PuzzleBlocksBase", "PBBS", "MiniGame"});
    TestSupport::ExpectRegistered({"PuzzleBlocks", "PBMG", "PuzzleBlocksBase"});
}

TEST_F(PuzzleBlocksTest, ADefaultBoardCutsThePictureIntoSixteenLabelsAndHidesTheTemplate) {
    Template();
    const Ptr<PuzzleBlocks> game = Started();
    ASSERT_EQ(game->GetBlocks().Size(), 16);
    EXPECT_EQ(game->GetState(), MiniGame::Running);
    EXPECT_EQ(game->GetWindow()->GetTextureName(), "puzzletex");
    EXPECT_TRUE(game->GetWindow()->IsInputBlocked()) << "the start animation plays";
    EXPECT_FLOAT_EQ(game->GetHalfLine(), 1.0f);
    for (int block = 0; block < 16; block++) {
        const Ptr<Element>& label = game->GetBlocks()[block];
        EXPECT_EQ(std::string(label->GetName().AsCharPtr()), "puzzle_" + std::to_string(block));
        // Block 15 is the gap by default: it has a label like the others, but hidden and disabled.
        EXPECT_EQ(label->GetOwnVisible(), block != 15) << block;
        EXPECT_EQ(label->IsEnabled(), block != 15) << block;
        EXPECT_EQ(label->GetLayer(), 20000);
        // Blocks count from 0, their help numbers from 1.
        EXPECT_EQ(game->GetHelpNumbers()[block]->GetText(), Util::String::FromInt(block + 1));
    }
    // Cells of 100 x 75 from the picture's corner at (100, 50); 1 pixel of
    // the 2-pixel line on each side, in texture units of the same ratio.
    EXPECT_NEAR(game->GetCellCentres()[0].x(), 150.0f, 1e-3f);
    EXPECT_NEAR(game->GetCellCentres()[0].y(), 87.5f, 1e-3f);
    // Cell 6 is the third of the second row: 100 + 2.5 * 100 = 350 across and 50 + 1.5 * 75 =
    // 162.5 down.
    EXPECT_NEAR(game->GetCellCentres()[6].x(), 350.0f, 1e-3f);
    EXPECT_NEAR(game->GetCellCentres()[6].y(), 162.5f, 1e-3f);
    const Ptr<Element>& second = game->GetBlocks()[1];
    // A cell of 100 x 75 loses one pixel on each of its four sides, which leaves 98 x 73.
    EXPECT_NEAR(second->GetSize().x(), 98.0f, 1e-3f);
    EXPECT_NEAR(second->GetSize().y(), 73.0f, 1e-3f);
    // Block 1 begins a quarter into the texture, and one pixel of the 400 is 0.0025. The last
    // value is drawn in by the same 0.0025, not by a 300th.
    EXPECT_NEAR(second->GetUVRect().x(), 0.25f + 0.0025f, 1e-5f);
    EXPECT_NEAR(second->GetUVRect().w(), 0.25f - 0.0025f, 1e-5f);
    EXPECT_EQ(TakeSent(), (Strings{"book Actions::SetHidden"}));
    EXPECT_EQ(PuzzleWindows(), 1);
}

TEST_F(PuzzleBlocksTest, TheShuffleMakesExactlyTheConfiguredMovesNeverStraightBackAndRepeatsWithTheTime) {
    struct Case {
        int cols, rows, empty, shuffles;
    };
    // The gap starts in a corner or in the middle, on square and oblong boards; the last case
    // makes no moves and must leave the board solved.
    const Case cases[] = {{4, 4, 15, 25}, {3, 3, 8, 12}, {2, 2, 0, 9}, {5, 3, 7, 40}, {3, 3, 4, 0}};
    Template();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cols) + "x" + std::to_string(c.rows));
        // Drops the game of the case before, so that the next load reads the new configuration.
        _miniGames->OnReset();
        Configure({{"cols", c.cols}, {"rows", c.rows}, {"emptypart", c.empty}, {"shuffles", c.shuffles}});
        const Ptr<PuzzleBlocks> game = Started();
        const Util::Array<int> directions = game->GetShuffleDirections();
        ASSERT_EQ(directions.Size(), c.shuffles);
        // Replaying the walk of the gap on a solved board gives the board.
        std::vector<int> board(static_cast<size_t>(c.cols * c.rows));
        for (size_t i = 0; i < board.size(); i++) {
            board[i] = static_cast<int>(i);
        }
        int gap = c.empty;
        // Directions 0 to 3 move the gap up, down, left and right. On four columns a gap in cell
        // 15 going direction 0 lands in cell 11.
        const int step[4] = {-c.cols, c.cols, -1, 1};
        // Indexed by a direction, gives the one that would undo it: 0 and 1 are a pair, and so are
        // 2 and 3.
        const int opposite[4] = {1, 0, 3, 2};
        for (int i = 0; i < directions.Size(); i++) {
            if (i > 0) {
                EXPECT_NE(directions[i], opposite[directions[i - 1]]) << "move " << i;
            }
            const int target = gap + step[directions[i]];
            ASSERT_TRUE(target >= 0 && target < c.cols * c.rows);
            // Moving the gap swaps it with the block in the target cell, just as a player's move
            // does, so the replay must end at the game's arrangement.
            std::swap(board[static_cast<size_t>(gap)], board[static_cast<size_t>(target)]);
            gap = target;
        }
        for (int cell = 0; cell < c.cols * c.rows; cell++) {
            EXPECT_EQ(game->GetArrangement()[cell], board[static_cast<size_t>(cell)]);
            const int block = game->GetArrangement()[cell];
            // With no start animation the labels already lie at their shuffled cells, before a
            // frame has run.
            EXPECT_NEAR(game->GetBlocks()[block]->GetPosition().x(), game->GetCellCentres()[cell].x(), 1e-3f);
        }
        // The same second gives the same board.
        const Util::Array<int> first = game->GetArrangement();
        // The start after a leave shuffles anew from the same fixed second, so an equal board
        // shows that the time alone decides it.
        game->OnLeave();
        game->Start();
        EXPECT_TRUE(game->GetArrangement() == first);
    }
}

TEST_F(PuzzleBlocksTest, PressesSlideNeighboursAndAMovingBlockIgnoresPresses) {
    Template();
    Configure({{"shuffles", 25}});
    const Ptr<PuzzleBlocks> game = Started();
    EXPECT_FALSE(game->GetWindow()->IsInputBlocked()) << "no start animation";
    int near = -1, far = -1;
    Neighbours(game, near, far);
    ASSERT_NE(near, -1);
    ASSERT_NE(far, -1);
    const Util::Array<int> before = game->GetArrangement();
    // A block away from the gap cannot slide: the board stays as it was and only the refusal sound
    // plays.
    Press(game, far);
    EXPECT_TRUE(game->GetArrangement() == before);
    EXPECT_EQ(_sounds->effects, Strings{"click_empty_2"});

    // Both cells are looked up before the press, because the press swaps them in the arrangement
    // at once.
    const int from = game->GetArrangement().FindIndex(near);
    const int gap = game->GetArrangement().FindIndex(15);
    const Math::float2 start = game->GetCellCentres()[from];
    Press(game, near);
    EXPECT_EQ(game->GetArrangement()[gap], near);
    EXPECT_EQ(game->GetArrangement()[from], 15);
    EXPECT_EQ(_sounds->effects, (Strings{"click_empty_2", "activezone"}));
    // The arrangement is already final here while the label is still on its way, so the animator
    // is what tells that the move is running.
    EXPECT_TRUE(game->GetBlocks()[near]->GetAnimator().IsValid());
    // Mid-move: a press on the moving block does nothing.
    Frames(0.2f);
    // Aims at where the label is now, part of the way between the two cells. Neither a sound nor a
    // swap may follow.
    Frame(1.0f / 60.0f, true, game->GetBlocks()[near]->GetPosition());
    EXPECT_EQ(_sounds->effects.size(), 2u);
    EXPECT_EQ(game->GetArrangement()[gap], near);
    // With the frames above this makes some 0.6 s since the press, enough for the slide to end and
    // its animator to go.
    Frames(0.4f);
    EXPECT_FALSE(game->GetBlocks()[near]->GetAnimator().IsValid());
    EXPECT_NEAR(game->GetBlocks()[near]->GetPosition().x(), game->GetCellCentres()[gap].x(), 1e-3f);
    // The hidden gap block is moved too, to the cell that the sliding block left.
    EXPECT_NEAR(game->GetBlocks()[15]->GetPosition().x(), start.x(), 1e-3f);
}

TEST_F(PuzzleBlocksTest, TheStartAnimationBlocksInputUntilTheLastBlockHasPlayed) {
    Template();
    _config->SetFloat("puzzleblocks", "startaanimmovetime", 0.05f, false);
    Configure({{"shuffles", 6}}, true);
    const Ptr<PuzzleBlocks> game = Started();
    EXPECT_TRUE(game->IsStartAnimating());
    EXPECT_TRUE(game->GetWindow()->IsInputBlocked());
    // Six moves of 0.05 s take 0.3 s: about four have played at 0.2 s, and all of them at 0.4 s.
    Frames(0.2f);
    EXPECT_TRUE(game->GetWindow()->IsInputBlocked()) << "six moves of 0.05 s";
    Frames(0.2f);
    EXPECT_FALSE(game->IsStartAnimating());
    EXPECT_FALSE(game->GetWindow()->IsInputBlocked());
    // The animation must end on the arrangement the game reports, with each label at the centre of
    // its cell.
    for (int cell = 0; cell < 16; cell++) {
        const Ptr<Element>& block = game->GetBlocks()[game->GetArrangement()[cell]];
        EXPECT_NEAR(block->GetPosition().x(), game->GetCellCentres()[cell].x(), 1e-3f);
        EXPECT_NEAR(block->GetPosition().y(), game->GetCellCentres()[cell].y(), 1e-3f);
    }
}

TEST_F(PuzzleBlocksTest, SolvedAtTheLastSwapPictureAfterTheAnimationCompletedOnTheNextPress) {
    Template();
    // The overlay of block 11 (row 3, column 4) waits for its block to come home.
    Attach("Item", "lamp", [](Game::Entity& entity) { entity.SetString(Attr::Name, "puzzle_3_4"); });
    Configure({{"shuffles", 1}});
    const Ptr<PuzzleBlocks> game = Started();
    // Empties the list of the message that hid the picture at the start, so that later checks see
    // new messages only.
    TakeSent();
    // One move from solved: the moved block sits in the gap's home cell.
    const int moved = game->GetArrangement()[15];
    ASSERT_NE(moved, 15);
    Press(game, moved);
    EXPECT_TRUE(IsSolved(game));
    // The frame after the press sees the finished arrangement and settles: the board is in order,
    // but the win waits for the slide.
    Frame();
    EXPECT_TRUE(game->IsSettling());
    EXPECT_FALSE(game->IsSolved());
    EXPECT_TRUE(TakeSent().empty()) << "the picture waits for the last move";
    if (moved == 11) {
        EXPECT_EQ(game->GetPendingBlock(), 11);
        EXPECT_TRUE(game->GetWindow()->IsInputBlocked());
    }
    Frames(0.6f);
    EXPECT_TRUE(game->IsSolved());
    Strings shown = TakeSent();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "book Actions::SetVisible"), shown.end());
    // The overlay belongs to block 11 alone, so the lamp is shown exactly when that was the block
    // that came home.
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "lamp Actions::SetVisible") != shown.end(), moved == 11);
    for (const Ptr<Text>& help : game->GetHelpNumbers()) {
        EXPECT_FALSE(help->GetOwnVisible());
    }
    // Solving does not end the game by itself: it keeps running, unannounced, with the picture
    // shown until the next press.
    EXPECT_EQ(game->GetState(), MiniGame::Running);
    EXPECT_TRUE(_announced->received.empty() || _announced->received.back() != "W2DGameFeature::MiniGameFinished");

    // The point (5, 5) lies outside the picture, whose corner is at (100, 50), so the completing
    // press need not hit a block.
    Frame(1.0f / 60.0f, true, Math::float2(5.0f, 5.0f));
    EXPECT_EQ(game->GetState(), MiniGame::Completed);
    EXPECT_EQ(_announced->received.back(), "W2DGameFeature::MiniGameFinished");
    // Completion lets go of the blocks and hides the window, though the game object lives on.
    EXPECT_TRUE(game->GetBlocks().IsEmpty());
    EXPECT_TRUE(game->GetWindow()->IsHidden());
}

// Skipped or finished by a script, the game is won as solving wins it: the
// picture it hid comes back, once; a solved one, shown already, is not sent
// again by the press that completes it.
TEST_F(PuzzleBlocksTest, AGameWonWithoutItsLastMoveShowsItsPictureAgain) {
    Template();
    for (const char* way : {"skipped", "finished", "solved"}) {
        const bool solving = std::string(way) == "solved";
        // One shuffle lets a single press solve the board; the other two ways leave a shuffled
        // board behind when they end the game.
        Configure({{"shuffles", solving ? 1 : 5}});
        const Ptr<PuzzleBlocks> game = Started();
        if (solving) {
            Press(game, game->GetArrangement()[15]);
            Frames(0.6f);
            ASSERT_TRUE(game->IsSolved());
        }
        // What was sent up to here is dropped, the solved game's showing of the picture included,
        // so the count below covers the ending alone.
        TakeSent();
        if (solving) {
            Frame(1.0f / 60.0f, true, Math::float2(5.0f, 5.0f));
        } else if (std::string(way) == "skipped") {
            _miniGames->HandleMessage(Ptr<Messaging::Message>(W2DGameFeature::SkipClicked::Create()));
        } else {
            _miniGames->FinishMiniGame("PuzzleBlocks");
        }
        EXPECT_EQ(game->GetState(), MiniGame::Completed) << way;
        const Strings sent = TakeSent();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "book Actions::SetVisible"), solving ? 0 : 1) << way;
        // The next way needs a new game, since this one is completed.
        _miniGames->OnReset();
    }
}

TEST_F(PuzzleBlocksTest, APressInTheFrameTheBoardSettlesCompletesTheGame) {
    Template();
    Configure({{"shuffles", 1}});
    const Ptr<PuzzleBlocks> game = Started();
    Press(game, game->GetArrangement()[15]);
    ASSERT_TRUE(IsSolved(game));
    // A player clicking on and on while the last block slides home.
    for (int frame = 0; frame < 120 && game->GetState() == MiniGame::Running; frame++) {
        Frame(1.0f / 60.0f, true, Math::float2(5.0f, 5.0f));
        // A press comes in each frame, so no frame may end with the board solved and the game
        // still running: the frame that settles must use its own press.
        EXPECT_FALSE(game->GetState() == MiniGame::Running && game->IsSolved())
            << "the press of the frame the picture came back was lost, frame " << frame;
    }
    EXPECT_EQ(game->GetState(), MiniGame::Completed);
}

TEST_F(PuzzleBlocksTest, AHomeComingBlockWithAnOverlayBlocksTheWindowUntilItsMoveEnds) {
    Template();
    Configure({{"shuffles", 1}});
    const Ptr<PuzzleBlocks> game = Started();
    // One step of the gap from the corner: the block it passed goes home.
    const int home = game->GetArrangement()[15];
    ASSERT_TRUE(home == 11 || home == 14);
    // Overlay names count rows and columns from 1. Block 11 is in row 11 / 4 + 1 = 3 and column 11
    // % 4 + 1 = 4; block 14 gives row 4 and column 3.
    const std::string overlay = home == 11 ? "puzzle_3_4" : "puzzle_4_3";
    Attach("Item", "hidden", [&](Game::Entity& entity) { entity.SetString(Attr::Name, overlay.c_str()); });
    TakeSent();
    // The overlay is in place before this press, because the press itself makes the block pending
    // and blocks the window.
    Press(game, home);
    EXPECT_EQ(game->GetPendingBlock(), home);
    EXPECT_TRUE(game->GetWindow()->IsInputBlocked());
    Frames(0.3f);
    EXPECT_TRUE(game->GetWindow()->IsInputBlocked());
    EXPECT_TRUE(TakeSent().empty());
    Frames(0.3f);
    EXPECT_EQ(game->GetPendingBlock(), -1);
    // The order matters: the block's overlay appears first, then the whole picture.
    EXPECT_EQ(TakeSent(), (Strings{"hidden Actions::SetVisible", "book Actions::SetVisible"}));
}

TEST_F(PuzzleBlocksTest, OneWindowPerGameAndOneBoardWhateverTheRestartsAndTheWindowLeavesWithTheState) {
    Template();
    Configure({{"shuffles", 5}});
    const Ptr<PuzzleBlocks> game = Started();
    // A script-started game starts again on its level's next load.
    game->Start();
    _miniGames->OnLoad();
    // Two further starts still leave 16 labels, not 32 or 48: each start clears the board before
    // it builds one.
    EXPECT_EQ(game->GetWindow()->GetRootCanvas()->GetChildren().Size(), 16);
    EXPECT_EQ(PuzzleWindows(), 1);
    EXPECT_EQ(_ui->GetWindows()[0], game->GetWindow());
    // Reading the table again (a new stay in the game state) makes a new
    // game with its own window; the old one has left the UI manager.
    _miniGames->OnReset();
    EXPECT_EQ(PuzzleWindows(), 0);
    // The test's Ptr keeps the old game alive, so this shows that the reset itself released the
    // window.
    EXPECT_FALSE(game->GetWindow().IsValid());
    _miniGames->OnLoad();
    _miniGames->OnReset();
    _miniGames->OnLoad();
    EXPECT_EQ(PuzzleWindows(), 1);
}

TEST_F(PuzzleBlocksTest, ALevelLeftMidGameLetsItsBoardGoAndTheReturnBuildsAFreshOne) {
    Template();
    Configure({{"shuffles", 5}});
    const Ptr<PuzzleBlocks> game = Started();
    ASSERT_EQ(game->GetBlocks().Size(), 16);
    // The player leaves the level: it is saved.
    _miniGames->OnSave();
    EXPECT_TRUE(game->GetBlocks().IsEmpty());
    EXPECT_TRUE(game->GetWindow()->GetRootCanvas()->GetChildren().IsEmpty());
    EXPECT_TRUE(game->GetWindow()->IsHidden());
    EXPECT_EQ(game->GetState(), MiniGame::Running);
    // And comes back: a board of its own, as after a restart.
    _miniGames->OnLoad();
    EXPECT_EQ(game->GetBlocks().Size(), 16);
    EXPECT_EQ(game->GetWindow()->GetRootCanvas()->GetChildren().Size(), 16);
    EXPECT_FALSE(game->GetWindow()->IsHidden());
    EXPECT_EQ(PuzzleWindows(), 1);
}

using PuzzleBlocksDeathTest = PuzzleBlocksTest;

// Each bad value is tried in a child process that must exit with code 3, so this process survives
// to go on with the next case. The messages are regular expressions, hence the escaped brackets.
// No template is named, so the configuration has to fail before one is looked for.
TEST_F(PuzzleBlocksDeathTest, BadConfigurationValuesAndModelNamesAreFatalNamingThem) {
    struct Case {
        const char* key;
        int value;
        const char* message;
    };
    const Case cases[] = {
        {"cols", 0, "configuration \"puzzleblocks\" key \"cols\" is out of range \\(0\\)"},
        {"emptypart", 99, "key \"emptypart\" is out of range \\(99\\)"},
        {"shuffles", -1, "key \"shuffles\" is out of range \\(-1\\)"},
        {"rows", 1, "key \"rows\" is out of range \\(1\\)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        _config->SetInt("puzzleblocks", c.key, c.value, false);
        EXPECT_EXIT(_miniGames->OnLoad(), ::testing::ExitedWithCode(3), c.message);
        // Puts a valid value back so that the next case fails on its own key: 15 is the last part
        // of a 4 x 4 board, and 4 suits the other keys.
        _config->SetInt("puzzleblocks", c.key, c.key == std::string("emptypart") ? 15 : 4, false);
        _config->SetInt("puzzleblocks", "shuffles", 3, false);
    }
}

TEST_F(PuzzleBlocksDeathTest, AMissingTemplateOrAModelOutsideItsFolderOrMissingIsFatal) {
    struct Case {
        const char* model;  // null: no template entity
        const char* message;
    };
    const Case cases[] = {
        {nullptr, "template"},
        {"../pic", "entity \"template\" names the model '../pic', which leaves the model folder"},
        {"/etc/pic", "leaves the model folder"},
        {"c:pic", "leaves the model folder"},
        {"nothing", "W2DModelLoader: can't open 'wmdl:nothing.wmdl' \\(.*nothing.wmdl: no such file\\)"},
    };
    // Loads without a template and must not fail, since the template is wanted only at the start.
    _miniGames->OnLoad();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model == nullptr ? "none" : c.model);
        // The entity is renamed and the game started in the child process, so no case sees the
        // template of another.
        EXPECT_EXIT(
            {
                if (c.model != nullptr) {
                    Template(c.model);
                }
                _miniGames->StartMiniGame("PuzzleBlocks");
            },
            ::testing::ExitedWithCode(3), c.message);
    }
}

} // namespace
