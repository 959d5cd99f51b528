/*
 * Plays the painting puzzle, a board of 4 by 5 pieces that are swapped between hot spots, through
 * the mini-games manager and a simulated mouse. The constructor stores and attaches the board's
 * entities; Load then adds the game's row, loads the games and usually starts this one. Tests
 * assign the result to _game before using DragTo or PieceOn, which read the placement from it.
 * Each drag is a mouse move, a StartDrag, a new transform for the piece and a StopDrag, after
 * which the tests compare the game's own counts with the entities and with the saved row.
 */
#include "foundation/math/matrix44.h"
#include "gameplay/W2DInputManager.h"
#include "gameplay/W2DInputMessages.h"
#include "graphics/input/InputEvent.h"
#include "graphics/input/InputServer.h"
#include "managers/GameMessages.h"
#include "minigames/MiniGameWorld.h"
#include "minigames/Painting.h"
#include "support/ClassRegistration.h"
#include "support/EntityMessageLog.h"
#include "support/NumberedGuids.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// The painting's 61 entities on "hall": hot spot r_c at (100 c, 100 r),
// 90 x 90 at depth 100; the pieces, their "_placed" images and "complete"
// without an input rectangle until the game lays the pieces out.
class PaintingTest : public MiniGamesTest::MiniGameWorld {
protected:
    // The rows must be inserted before LoadInstances reads them, and the entities are made after
    // that. The Guids run from 100 to 159 for three entities on each of 20 spots, and 160 is
    // "complete".
    PaintingTest() {
        std::string sql;
        int guid = 100;
        for (int r = 1; r <= 4; r++) {
            for (int c = 1; c <= 5; c++) {
                const std::string piece = std::to_string(r) + "_" + std::to_string(c);
                for (const std::string& name : {"hotspot_" + piece, piece, piece + "_placed"}) {
                    sql += "INSERT INTO _Instance_Item (_Level, Guid, _Layers, Id, Name) VALUES ('hall', " + TestSupport::NumberedGuidSql(guid++) +
                           ", '', '', '" + name + "');";
                }
            }
        }
        sql += "INSERT INTO _Instance_Item (_Level, Guid, _Layers, Id, Name) VALUES ('hall', " + TestSupport::NumberedGuidSql(guid) +
               ", '', '', 'complete');";
        Exec(sql);
        _categoryManager->LoadInstances("hall");
        for (int r = 1; r <= 4; r++) {
            for (int c = 1; c <= 5; c++) {
                const std::string piece = std::to_string(r) + "_" + std::to_string(c);
                Entity("hotspot_" + piece, true, Math::float4(100.0f * c, 100.0f * r, 100.0f, 1.0f));
                // The pieces start at the origin, far from their final depth, so a test can see
                // that the game itself laid them out.
                Entity(piece, true, Math::float4(0.0f, 0.0f, -2000000.0f, 1.0f));
                Entity(piece + "_placed", false, Math::float4(0.0f, 0.0f, 0.0f, 1.0f));
            }
        }
        Entity("complete", false, Math::float4(0.0f, 0.0f, 0.0f, 1.0f));
        _input->Open();
        _unit->AttachManager(_w2dInput.Cast<Game::Manager>());
    }
    // Undoes the constructor in reverse: the input manager leaves the unit before the input server
    // is closed.
    ~PaintingTest() override {
        _unit->RemoveManager(_w2dInput.Cast<Game::Manager>());
        _input->Close();
    }

    // Visible and enabled follow `shown`; a hot spot is never draggable. Attach turns both flags
    // on before it calls this lambda, so the values set here win. Hot spots and pieces get a 90 x
    // 90 input size, "_placed" images and "complete" a zero one.
    void Entity(const std::string& name, bool shown, const Math::float4& at) {
        const bool inputRect = name.find("_placed") == std::string::npos && name != "complete";
        _entities[name] = Attach("Item", name.c_str(), [&](Game::Entity& entity) {
            entity.AddMatrix44(Attr::Transform);
            entity.AddFloat4(Attr::W2DInputSize);
            entity.AddBool(Attr::Draggable);
            entity.SetBool(Attr::W2DVisible, shown);
            entity.SetBool(Attr::W2DEnabled, shown);
            entity.SetBool(Attr::Draggable, shown && name.find("hotspot") == std::string::npos);
            entity.SetMatrix44(Attr::Transform, Math::matrix44::translation(at.x(), at.y(), at.z()));
            entity.SetFloat4(Attr::W2DInputSize,
                             inputRect ? Math::float4(90.0f, 90.0f, 0.0f, 0.0f) : Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
        });
        // Only SetPosition is logged, so _moves lists the pieces the game sent somewhere by
        // message, not those it placed by writing their transform.
        TestSupport::LogEntityMessages(_entities[name], name, {&W2DGraphicsFeature::SetPosition::MessageId}, _moves);
    }
    // The row is added before OnLoad, which reads the table. An empty state gives the default
    // layout. With `start` false the game is loaded but not started.
    Ptr<Painting> Load(const std::string& itemsState = "", bool start = true) {
        AddGameRow(7, "painting", "notstandart", "notstarted", "hall", "", itemsState);
        _miniGames->OnLoad();
        const Ptr<MiniGame> game = _miniGames->GetMiniGameByName("painting");
        // An EXPECT and not an ASSERT, because ASSERT macros return without a value and this
        // function has one to return.
        EXPECT_TRUE(game.IsValid());
        if (start) {
            _miniGames->StartMiniGame("painting");
        }
        return game.Cast<Painting>();
    }
    // A new input frame is begun for each move, so the position belongs to the current frame when
    // the next message is handled.
    void MouseAt(float x, float y) {
        _input->BeginFrame();
        Input::InputEvent event(Input::InputEvent::MouseMove);
        event.SetPixelPosition(Math::float2(x, y));
        _input->PutEvent(event);
    }
    // The centre of the hot spot of that piece name ("r_c").
    void MouseOnSpot(const std::string& piece) {
        // Reads row and column as single digits, at index 0 and 2. For "2_1" the mouse goes to
        // (145, 245): the spot's corner plus half of its 90 x 90 size.
        const int r = piece[0] - '0', c = piece[2] - '0';
        MouseAt(100.0f * c + 45.0f, 100.0f * r + 45.0f);
    }
    // Goes to the manager rather than the game, so its routing to the single active game is tested
    // along.
    void Send(const Ptr<Messaging::Message>& message) { _miniGames->HandleMessage(message); }
    // A drag of the piece on the spot to the other spot, released there as
    // the input manager does: the dragged piece on the mouse at its drag depth.
    void DragTo(const std::string& fromSpot, const std::string& toSpot) {
        // StartDrag is sent while the mouse is on the source, where the game finds the spot the
        // piece comes from.
        MouseOnSpot(fromSpot);
        Send(W2DInputFeature::StartDrag::Create());
        // Looked up before StopDrag, since the drop changes the placement.
        const std::string piece = PieceOn("hotspot_" + fromSpot);
        const int r = toSpot[0] - '0', c = toSpot[2] - '0';
        // The offset of 10 leaves the piece's rectangle, 10 to 100 from the spot's corner, still
        // over the mouse at 45. Piece and target spot are then both under the mouse.
        _entities[piece]->SetMatrix44(Attr::Transform,
                                      Math::matrix44::translation(100.0f * c + 10.0f, 100.0f * r + 10.0f, 3000000.0f));
        MouseOnSpot(toSpot);
        Send(W2DInputFeature::StopDrag::Create());
    }
    // The placement maps piece to spot, so the reverse lookup walks through it. The spot is given
    // with its "hotspot_" prefix, and the result is empty if no piece lies there.
    std::string PieceOn(const std::string& spot) const {
        const Util::Dictionary<Util::String, Util::String>& placement = _game->GetPlacement();
        for (int i = 0; i < placement.Size(); i++) {
            if (placement.ValueAtIndex(i) == spot.c_str()) {
                return placement.KeyAtIndex(i).AsCharPtr();
            }
        }
        return "";
    }
    // A fixed piece is hidden, disabled and not draggable, its "_placed" image is shown in its
    // stead and its own hot spot no longer takes input. The name must be one of the 20 pieces, as
    // the map's operator[] would add a null entry for another.
    bool Fixed(const std::string& piece) {
        const Ptr<Game::Entity>& entity = _entities[piece];
        return !entity->GetBool(Attr::W2DVisible) && !entity->GetBool(Attr::W2DEnabled) &&
               !entity->GetBool(Attr::Draggable) && _entities[piece + "_placed"]->GetBool(Attr::W2DVisible) &&
               !_entities["hotspot_" + piece]->GetBool(Attr::W2DEnabled);
    }
    // Counts from the entities, independent of the game's GetPlacedCount, so the two can be
    // checked against each other.
    int FixedCount() {
        int count = 0;
        for (int r = 1; r <= 4; r++) {
            for (int c = 1; c <= 5; c++) {
                count += Fixed(std::to_string(r) + "_" + std::to_string(c)) ? 1 : 0;
            }
        }
        return count;
    }
    int Finished() const {
        int count = 0;
        for (const std::string& name : _announced->received) {
            count += name == "W2DGameFeature::MiniGameFinished" ? 1 : 0;
        }
        return count;
    }
    // Reads the database and not the game, so it shows a change only after OnSave. The result is
    // "status|placement".
    std::string SavedState() {
        const Strings rows = Stored("SELECT GameStatus, ItemsState FROM _Instance_MiniGame WHERE Guid = " +
                                    TestSupport::NumberedGuidSql(7));
        return rows.empty() ? "" : rows[0];
    }
    // Builds "1_1;hotspot_1_1;1_2;hotspot_1_2;..." with no separator at the end, in the piece
    // order the game uses when it saves, so whole strings can be compared.
    static std::string AllHome() {
        std::string text;
        for (int r = 1; r <= 4; r++) {
            for (int c = 1; c <= 5; c++) {
                const std::string piece = std::to_string(r) + "_" + std::to_string(c);
                text += (text.empty() ? "" : ";") + piece + ";hotspot_" + piece;
            }
        }
        return text;
    }

    Ptr<Input::InputServer> _input = Input::InputServer::Create();
    Ptr<W2DInputManager> _w2dInput = W2DInputManager::Create();
    std::map<std::string, Ptr<Game::Entity>> _entities;
    Strings _moves;
    // Null until a test assigns the result of Load.
    Ptr<Painting> _game;
};

TEST_F(PaintingTest, IsRegistered) {
    TestSupport::ExpectRegistered({"Painting", "PAIN", "MiniGame"});
}

TEST_F(PaintingTest, ANewGameLaysThePiecesOutAsTheDefaultWithNoneFixedAndBlocksDropsAndReturns) {
    _game = Load();
    EXPECT_EQ(_game->GetState(), MiniGame::Running);
    EXPECT_TRUE(_game->IsHotSpotDropBlocked());
    EXPECT_TRUE(_game->IsItemReturnBlocked());
    EXPECT_TRUE(_miniGames->IsHotSpotDropBlocked());
    ASSERT_EQ(_game->GetPlacement().Size(), 20);
    EXPECT_EQ(PieceOn("hotspot_1_1"), "3_4");
    EXPECT_EQ(PieceOn("hotspot_4_5"), "2_4");
    // The flags have an entry for each piece from the start, so their size is 20 while the placed
    // count is 0.
    EXPECT_EQ(_game->GetPlacedFlags().Size(), 20);
    EXPECT_EQ(_game->GetPlacedCount(), 0);
    EXPECT_EQ(FixedCount(), 0);
    // Row 3 of the matrix holds the translation. Piece 3_4 has taken the x and y of hot spot 1_1
    // and a depth of its own, 9700.
    const Math::float4 at = _entities["3_4"]->GetMatrix44(Attr::Transform).row(3);
    EXPECT_EQ(at.x(), 100.0f);
    EXPECT_EQ(at.y(), 100.0f);
    EXPECT_EQ(at.z(), 9700.0f);
}

TEST_F(PaintingTest, ADropSwapsThePiecesAndFixesEachThatReachesItsOwnSpot) {
    _game = Load();
    // Piece 3_4 lies on 1_1 and piece 1_1 on 3_4: one swap fixes both.
    DragTo("1_1", "3_4");
    EXPECT_EQ(PieceOn("hotspot_3_4"), "3_4");
    EXPECT_EQ(PieceOn("hotspot_1_1"), "1_1");
    EXPECT_TRUE(Fixed("3_4"));
    EXPECT_TRUE(Fixed("1_1"));
    EXPECT_EQ(_game->GetPlacedCount(), 2);
    const Util::Array<Ptr<Game::Entity>>& ignored = _w2dInput->ignoredEntities;
    // A fixed piece is also put on the input manager's ignore list.
    EXPECT_NE(ignored.FindIndex(_entities["3_4"]), -1);
    // A swap that fixes neither: 3_2 (on 1_2) and 4_1 (on 1_3).
    DragTo("1_2", "1_3");
    EXPECT_EQ(PieceOn("hotspot_1_3"), "3_2");
    EXPECT_EQ(PieceOn("hotspot_1_2"), "4_1");
    EXPECT_EQ(_game->GetPlacedCount(), 2);
    EXPECT_EQ(FixedCount(), 2);
    // A swap places both pieces without SetPosition messages; those are for a piece that goes
    // back.
    EXPECT_TRUE(_moves.empty());
}

TEST_F(PaintingTest, AReleaseAwayFromEverySpotSendsThePieceBackOverAThirdOfASecond) {
    _game = Load();
    MouseOnSpot("2_1");
    Send(W2DInputFeature::StartDrag::Create());
    EXPECT_EQ(_game->GetSourceHotspot(), "hotspot_2_1");
    // Dragged off the board: only the piece is under the mouse.
    Math::matrix44 dragged = Math::matrix44::translation(800.0f, 600.0f, 3000000.0f);
    _entities["3_5"]->SetMatrix44(Attr::Transform, dragged);
    MouseAt(820.0f, 620.0f);
    Send(W2DInputFeature::StopDrag::Create());
    ASSERT_EQ(_moves, Strings{"3_5 W2DGraphicsFeature::SetPosition"});
    // The failed drop leaves the placement as it was, and the piece can be dragged again.
    EXPECT_EQ(PieceOn("hotspot_2_1"), "3_5");
    EXPECT_TRUE(_entities["3_5"]->GetBool(Attr::Draggable));
    // Nothing under the mouse at all: nothing happens.
    MouseAt(5.0f, 5.0f);
    Send(W2DInputFeature::StopDrag::Create());
    EXPECT_EQ(_moves.size(), 1u);
}

TEST_F(PaintingTest, TheTwentiethFixedPieceShowsCompleteAndWinsOnceAndSavesThePlacement) {
    // Every piece home but two that lie on each other's spots.
    std::string state = AllHome();
    const std::string swapped = "1_1;hotspot_1_2;1_2;hotspot_1_1";
    // Swaps the spots of the first two pieces in the text, which leaves 18 of 20 at home.
    state.replace(0, std::string("1_1;hotspot_1_1;1_2;hotspot_1_2").size(), swapped);
    _game = Load(state);
    EXPECT_EQ(_game->GetPlacedCount(), 18);
    EXPECT_EQ(Finished(), 0);
    // Piece 1_1 lies on spot 1_2. Taking it home moves 1_2 to its own spot as well, so the count
    // goes from 18 to 20 in one drop, and still the win is announced once.
    DragTo("1_2", "1_1");
    EXPECT_EQ(_game->GetPlacedCount(), 20);
    EXPECT_EQ(FixedCount(), 20);
    EXPECT_EQ(Finished(), 1);
    EXPECT_EQ(_game->GetState(), MiniGame::Completed);
    EXPECT_TRUE(_entities["complete"]->GetBool(Attr::W2DVisible));
    // Makes the manager's save write this game although it is finished.
    EXPECT_TRUE(_game->IsSaveAfterFinish());
    _miniGames->OnSave();
    EXPECT_EQ(SavedState(), "completed|" + AllHome());
}

TEST_F(PaintingTest, SkipWinsWithPiecesLooseAndTheirPlacementIsSavedUnchanged) {
    _game = Load();
    // The skip completes the game without touching the placement: the saved text still has 1_1 on
    // 3_4, as in the default layout.
    Send(W2DGameFeature::SkipClicked::Create());
    EXPECT_EQ(_game->GetState(), MiniGame::Completed);
    EXPECT_EQ(Finished(), 1);
    EXPECT_TRUE(_entities["complete"]->GetBool(Attr::W2DVisible));
    _miniGames->OnSave();
    const std::string saved = SavedState();
    EXPECT_EQ(saved.substr(0, saved.find(';')), "completed|1_1");
    EXPECT_NE(saved.find("1_1;hotspot_3_4;"), std::string::npos);
}

TEST_F(PaintingTest, ASavedPlacementComesBackFixingThePiecesOnTheirOwnSpotsAndIgnoresForeignNames) {
    // 1_1 home, 3_4 on 1_1's old spot; a foreign pair, a bad spot and a
    // trailing piece are ignored; the pieces it does not name stay as the level has them.
    _game = Load("1_1;hotspot_1_1;3_4;hotspot_3_4;key;hotspot_2_2;2_2;lamp;4_4");
    EXPECT_EQ(_game->GetPlacement().Size(), 2);
    EXPECT_EQ(PieceOn("hotspot_2_2"), "");
    EXPECT_TRUE(Fixed("1_1"));
    EXPECT_TRUE(Fixed("3_4"));
    EXPECT_EQ(_game->GetPlacedCount(), 2);
    EXPECT_TRUE(_game->GetPlacedFlags().Contains("1_1"));
    EXPECT_FALSE(_game->GetPlacedFlags().Contains("key"));
    // A script-started game starts again on the next load of its level.
    _game->Start();
    _miniGames->OnLoad();
    EXPECT_EQ(_game->GetPlacedFlags().Size(), 20);
    // Starting again must not count the two fixed pieces twice, nor replace the short placement
    // with the default one.
    EXPECT_EQ(_game->GetPlacedCount(), 2);
    EXPECT_EQ(_game->PlacementToString(), "1_1;hotspot_1_1;3_4;hotspot_3_4");
}

TEST_F(PaintingTest, ThePlacementRoundTripsThroughItsText) {
    // The placement is there after the load, without a start.
    _game = Load("", false);
    const Util::String text = _game->PlacementToString();
    EXPECT_EQ(std::string(text.AsCharPtr()).substr(0, 27), "1_1;hotspot_3_4;1_2;hotspot");
    // A painting made directly, with no row or load, can parse the text, so parsing doesn't depend
    // on a started game.
    Ptr<Painting> other = Painting::Create();
    other->ParsePlacement(text);
    EXPECT_EQ(other->PlacementToString(), text);
    const Ptr<Painting> empty = Painting::Create();
    EXPECT_EQ(empty->PlacementToString(), "");
}

} // namespace
