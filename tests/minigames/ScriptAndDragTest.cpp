#include "foundation/core/Factory.h"
#include "game/BaseGameMessages.h"
#include "gameplay/W2DInputManager.h"
#include "graphics/input/InputEvent.h"
#include "graphics/input/InputServer.h"
#include "managers/GameMessages.h"
#include "minigames/Drag.h"
#include "minigames/MiniGameWorld.h"
#include "minigames/ScriptMiniGame.h"
#include "support/ClassRegistration.h"
#include "support/NumberedGuids.h"
#include "views/InterfaceManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using TestSupport::NumberedGuid;
using TestSupport::NumberedGuidText;

// A screen that notes the skip and info requests the games hand the
// interface manager.
class SkipScreen : public ViewContainer {
public:
    // The log belongs to the caller and must outlive the screen.
    explicit SkipScreen(Strings* log) : _log(log) {}
    void HandleMessage(const Ptr<Messaging::Message>& message) override {
        if (message->CheckId(W2DGameFeature::SetSkip::MessageId)) {
            const auto& skip = *message.Cast<W2DGameFeature::SetSkip>();
            // Builds one line per request, such as "skip shown reset", or plain "skip" when both
            // flags are off.
            _log->push_back(std::string("skip") + (skip.visible ? " shown" : "") + (skip.reset ? " reset" : ""));
        } else if (message->CheckId(W2DGameFeature::SetInfo::MessageId)) {
            _log->push_back(std::string("info") + (message.Cast<W2DGameFeature::SetInfo>()->visible ? " shown" : ""));
        }
    }

private:
    Strings* _log;
};

class ScriptAndDragTest : public MiniGamesTest::MiniGameWorld {
protected:
    ScriptAndDragTest() {
        _interfaces->AddView(InterfaceManagerBase::PlayScreen, new SkipScreen(&_screen));
        _input->Open();
    }
    ~ScriptAndDragTest() override { _input->Close(); }

    Ptr<MiniGame> Load(const char* name) {
        _miniGames->OnLoad();
        return _miniGames->GetMiniGameByName(name);
    }
    // The carried item (51): the world's lamp under the carried item's name.
    Ptr<Game::Entity> Carried(bool visible = true) {
        // The entity takes a new name and Guid, yet messages to it are still listed under "lamp".
        return Attach("Item", "lamp", [&](Game::Entity& entity) {
            entity.SetString(Attr::Name, Drag::kDragItemName);
            entity.SetGuid(Attr::Guid, NumberedGuid(51));
            entity.SetBool(Attr::W2DVisible, visible);
            entity.SetMatrix44(Attr::Transform, Math::matrix44::translation(5.0f, 6.0f, 7.0f));
        });
    }
    // Another item of the list (52): the world's key.
    void Rope() {
        Attach("Item", "key", [](Game::Entity& entity) { entity.SetGuid(Attr::Guid, NumberedGuid(52)); });
    }
    void MoveMouse(float x, float y) {
        // Begins a new input frame, so the next game frame reads the position given here.
        _input->BeginFrame();
        Input::InputEvent event(Input::InputEvent::MouseMove);
        event.SetPixelPosition(Math::float2(x, y));
        _input->PutEvent(event);
    }
    bool Ignored(const Ptr<Game::Entity>& entity) const {
        return _pickInput->ignoredEntities.FindIndex(entity) >= 0;
    }

    // Declared ahead of the interface manager and so destroyed after it, since the screen given to
    // the manager writes into this list.
    Strings _screen;
    Ptr<InterfaceManager> _interfaces = InterfaceManager::Create();
    Ptr<W2DInputManager> _pickInput = W2DInputManager::Create();
    Ptr<Input::InputServer> _input = Input::InputServer::Create();
};

TEST_F(ScriptAndDragTest, BothGamesAreRegisteredAndRowsNameTheScriptGameByItsRegisteredName) {
    TestSupport::ExpectRegistered({"Script", "SCRI", "MiniGame"});
    TestSupport::ExpectRegistered({"Drag", "DRAG", "MiniGame"});
    const Ptr<Core::RefCounted> created(Core::Factory::Instance()->Create("Script"));
    ASSERT_TRUE(created.IsValid());
    EXPECT_TRUE(created->IsA(ScriptMiniGame::RTTI));

    // The first row finds its class by the type "script". The second has the type "default", so
    // its name "drag" decides.
    AddGameRow(1, "cutscene", "script", "notstarted", "hall", "");
    AddGameRow(2, "drag", "default", "notstarted", "hall", "");
    ASSERT_TRUE(Load("cutscene").IsValid());
    EXPECT_TRUE(_miniGames->GetMiniGameByName("cutscene")->IsA(ScriptMiniGame::RTTI)) << "by its type";
    EXPECT_TRUE(_miniGames->GetMiniGameByName("drag")->IsA(Drag::RTTI)) << "by its row's name";
}

TEST_F(ScriptAndDragTest, SkipAndAScriptFinishEndTheScriptGame) {
    struct Case {
        const char* how;
        int announcements;
    };
    // A skip ends the game with one announcement and one win sound, a finish by script with two of
    // each.
    for (const Case& c : {Case{"skip", 1}, Case{"script", 2}}) {
        SCOPED_TRACE(c.how);
        // Removes the row of the case before, so that each one loads a single game that has not
        // started.
        Exec("DELETE FROM _Instance_MiniGame");
        AddGameRow(1, "cutscene", "script", "notstarted", "hall", "");
        const Ptr<MiniGame> game = Load("cutscene");
        _miniGames->StartMiniGame("cutscene");
        // Cleared after the start, so the counts below cover the ending alone.
        _announced->received.clear();
        _sounds->effects.clear();
        if (std::string(c.how) == "skip") {
            _miniGames->HandleMessage(Ptr<Messaging::Message>(W2DGameFeature::SkipClicked::Create()));
        } else {
            _miniGames->FinishMiniGame("cutscene");
        }
        EXPECT_EQ(game->GetState(), MiniGame::Completed);
        EXPECT_EQ(_announced->received,
                  Strings(c.announcements, "W2DGameFeature::MiniGameFinished"));
        EXPECT_EQ(_sounds->effects, Strings(c.announcements, "minigame_win"));
    }
}

TEST_F(ScriptAndDragTest, EnteringOffersTheSkipButtonResettingItOnlyOnTheFirstEntry) {
    // The row says "running", so the load itself starts and enters the game with no call to
    // StartMiniGame.
    AddGameRow(1, "cutscene", "script", "running", "hall", "");
    const Ptr<MiniGame> game = Load("cutscene");
    // The level load started the running game again (the manager offers the
    // skip button then), and the game's entry offers it once more.
    EXPECT_EQ(_screen, (Strings{"skip shown reset", "skip shown"}));
    _screen.clear();
    game->OnEnter();
    EXPECT_EQ(_screen, (Strings{"skip shown"}));
    // Messages other than skip change nothing.
    game->HandleMessage(Ptr<Messaging::Message>(W2DGameFeature::Hint::Create()));
    EXPECT_EQ(game->GetState(), MiniGame::Running);
}

TEST_F(ScriptAndDragTest, TheCarriedItemFollowsTheMouseAboveEverythingAndIsIgnoredByPicking) {
    // Four entries: an item that is not carried, a text that is no Guid, a Guid with no entity
    // here, and the carried item last. The game must get past the first three to find it.
    AddGameRow(1, "drag", "default", "notstarted", "hall",
               NumberedGuidText(52) + ";not a guid;" + NumberedGuidText(53) + ";" + NumberedGuidText(51));
    Rope();
    const Ptr<Game::Entity> item = Carried(false);
    TakeSent();
    const Ptr<Drag> game = Load("drag").Cast<Drag>();
    ASSERT_TRUE(game.IsValid());
    EXPECT_EQ(game->GetItems().Size(), 4) << "the text that is no Guid stays as the nil Guid";

    _miniGames->StartMiniGame("drag");
    // The start asks for the hidden item to be shown, and the interface is told to hide its info.
    EXPECT_EQ(TakeSent(), (Strings{"lamp W2DGraphicsFeature::SetVisibilityMsg on"}));
    EXPECT_EQ(game->GetDragEntity(), item);
    EXPECT_TRUE(Ignored(item));
    EXPECT_EQ(_screen, (Strings{"info"}));
    // Set by hand, because the game moves the item only while this attribute is true.
    item->SetBool(Attr::W2DVisible, true);

    MoveMouse(300.0f, 200.0f);
    _miniGames->OnFrame();
    const Math::matrix44 placed = item->GetMatrix44(Attr::Transform);
    // The depth stands in both the third and the fourth place of the translation row, so the last
    // value is not the usual 1.
    EXPECT_EQ(placed.row(3), Math::float4(300.0f, 200.0f, Drag::kDragDepth, Drag::kDragDepth));
    EXPECT_EQ(placed.row(0), Math::float4(1.0f, 0.0f, 0.0f, 0.0f)) << "only the translation row changes";

    // A save empties the ignore list; the next frame puts the item back, once.
    _pickInput->OnSave();
    EXPECT_FALSE(Ignored(item));
    // Two frames, one entry: the item is added only when it is not on the list yet.
    _miniGames->OnFrame();
    _miniGames->OnFrame();
    EXPECT_EQ(_pickInput->ignoredEntities.Size(), 1);

    // Hidden, it stays where it is and on the list.
    item->SetBool(Attr::W2DVisible, false);
    MoveMouse(10.0f, 20.0f);
    _miniGames->OnFrame();
    // The mouse is at 10 now, but the hidden item keeps the 300 of its last move.
    EXPECT_EQ(item->GetMatrix44(Attr::Transform).row(3).x(), 300.0f);
    EXPECT_TRUE(Ignored(item));

    // Finish hides it and forgets it: no further moves.
    item->SetBool(Attr::W2DVisible, true);
    _miniGames->HandleMessage(Ptr<Messaging::Message>(W2DGameFeature::SkipClicked::Create()));
    EXPECT_EQ(TakeSent(), (Strings{"lamp W2DGraphicsFeature::SetVisibilityMsg off"}));
    EXPECT_FALSE(game->GetDragEntity().IsValid());
    EXPECT_EQ(game->GetState(), MiniGame::Completed);
    // The item is visible and the mouse elsewhere, so only the forgotten entity keeps it from
    // moving.
    _miniGames->OnFrame();
    EXPECT_EQ(item->GetMatrix44(Attr::Transform).row(3).x(), 300.0f);
}

TEST_F(ScriptAndDragTest, LeavingForgetsTheItemAndEnteringFindsItAgain) {
    AddGameRow(1, "drag", "default", "running", "hall", NumberedGuidText(51));
    const Ptr<Game::Entity> item = Carried();
    const Ptr<Drag> game = Load("drag").Cast<Drag>();
    ASSERT_TRUE(game.IsValid());
    EXPECT_EQ(game->GetDragEntity(), item);
    game->OnLeave();
    EXPECT_FALSE(game->GetDragEntity().IsValid());
    // Emptied by hand, so that finding the item on the list afterwards proves that entering put it
    // there.
    _pickInput->ignoredEntities.Clear();
    _screen.clear();
    game->OnEnter();
    EXPECT_EQ(game->GetDragEntity(), item);
    EXPECT_TRUE(Ignored(item));
    // This entry offers the skip button with a reset, and no info request comes with it.
    EXPECT_EQ(_screen, (Strings{"skip shown reset"}));
}

TEST_F(ScriptAndDragTest, ADragGameWithoutItsItemRunsWithNothingCarried) {
    // Item 52 exists but does not bear the carried item's name, and 54 has no entity, so the
    // search ends with nothing.
    AddGameRow(1, "drag", "default", "notstarted", "hall", NumberedGuidText(52) + ";" + NumberedGuidText(54));
    Rope();
    TakeSent();
    const Ptr<Drag> game = Load("drag").Cast<Drag>();
    _miniGames->StartMiniGame("drag");
    _miniGames->OnFrame();
    EXPECT_FALSE(game->GetDragEntity().IsValid());
    EXPECT_EQ(_pickInput->ignoredEntities.Size(), 0);
    _miniGames->HandleMessage(Ptr<Messaging::Message>(W2DGameFeature::SkipClicked::Create()));
    // With no item to show or hide, neither the start nor the finish sends a message, and the game
    // still completes.
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(game->GetState(), MiniGame::Completed);
}

} // namespace
