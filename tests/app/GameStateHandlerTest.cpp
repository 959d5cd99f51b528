/*
 * Checks how the game state's handler turns its setup mode into one game operation and ties the
 * game server's running to the state. The fixture keeps a server open, and a recording unit logs
 * the operations in place of running them. Entering the state runs the operation and starts the
 * server, each frame looks at the quit flag, and leaving cleans up the world and stops the server.
 */
#include "app/GameStateHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/util/StringPrinter.h"
#include "game/BaseGameFeatureUnit.h"
#include "game/GameServer.h"
#include "support/ClassRegistration.h"

namespace {

using Log = std::vector<std::string>;

// The unit's game operations, logged instead of run.
class RecordingGameUnit : public BaseGameFeatureUnit {
public:
    // The comma operator logs the call first and then yields the result, so a failing operation is
    // logged too.
    bool NewGame() override { return Note("NewGame", ""), newGameResult; }
    bool ContinueGame() override { return Note("ContinueGame", ""), true; }
    bool LoadGame(const Util::String& name) override { return Note("LoadGame", name), true; }
    bool StartLevel(const Util::String& level) override { return Note("StartLevel", level), true; }
    void CleanupWorld() override { Note("CleanupWorld", ""); }

    bool newGameResult = true;
    Log log;

private:
    // A name goes between the brackets, as in "LoadGame(slot)"; an empty one leaves "NewGame()".
    void Note(const char* what, const Util::String& argument) {
        log.push_back(std::string(what) + "(" + argument.AsCharPtr() + ")");
    }
};

class GameStateHandlerTest : public ::testing::Test {
protected:
    GameStateHandlerTest() { _server->Open(); }
    ~GameStateHandlerTest() override { _server->Close(); }

    // The handler is not added to an application; the tests call its hooks directly. It needs the
    // name because OnFrame answers with it to stay.
    Ptr<BaseGameFeature::GameStateHandler> Handler(int mode, const char* level = "", const char* save = "") {
        Ptr<BaseGameFeature::GameStateHandler> handler = BaseGameFeature::GameStateHandler::Create();
        handler->SetName("GameState");
        handler->SetSetupMode(mode);
        handler->SetLevelName(level);
        handler->SetSaveName(save);
        return handler;
    }

    // Declared before the unit, so it is built first and destroyed last; the fixture's destructor
    // closes it before either goes.
    Ptr<Game::GameServer> _server = Game::GameServer::Create();
    Ptr<RecordingGameUnit> _unit = new RecordingGameUnit();
};

TEST_F(GameStateHandlerTest, IsRegistered) {
    TestSupport::ExpectRegistered({"BaseGameFeature::GameStateHandler", "AGST", "App::StateHandler"});
}

TEST_F(GameStateHandlerTest, EachModeRunsItsGameOperationAndStartsTheServer) {
    struct Case {
        int mode;
        const char* call;
    };
    const Case cases[] = {
        {1, "NewGame()"}, {2, "ContinueGame()"}, {3, "StartLevel(hall)"}, {4, "LoadGame(slot)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        _unit->log.clear();
        // Stopped again for each case, or the start made by the case before would satisfy the
        // check.
        _server->Stop();
        // Every mode gets both names, so the logged call shows which one it uses: mode 3 takes
        // "hall", mode 4 "slot", modes 1 and 2 neither.
        Ptr<BaseGameFeature::GameStateHandler> handler = Handler(c.mode, "hall", "slot");
        handler->OnStateEnter("");
        EXPECT_EQ(_unit->log, (Log{c.call}));
        EXPECT_TRUE(_server->IsStarted());
        // Entering uses the names up, even in the modes that ignore them.
        EXPECT_TRUE(handler->GetLevelName().IsEmpty());
        EXPECT_TRUE(handler->GetSaveName().IsEmpty());
    }
}

TEST_F(GameStateHandlerTest, AFailedNewGameLeavesTheServerStopped) {
    _unit->newGameResult = false;
    Handler(1)->OnStateEnter("");
    EXPECT_FALSE(_server->IsStarted());
}

TEST_F(GameStateHandlerTest, AnUnknownModeIsFatal) {
    // The modes run from 1 to 4, so 5 is the first one past them.
    EXPECT_EXIT(Handler(5)->OnStateEnter(""), ::testing::ExitedWithCode(3), "GameStateHandler: Unknown setup mode !!!");
}

TEST_F(GameStateHandlerTest, TheQuitFlagAsksForExitAndLeavingTearsTheWorldDown) {
    Ptr<BaseGameFeature::GameStateHandler> handler = Handler(4);
    handler->OnStateEnter("");
    EXPECT_EQ(handler->OnFrame(), Util::String("GameState"));
    _server->SetQuitRequested();
    EXPECT_EQ(handler->OnFrame(), Util::String("Exit"));

    // Drops the "LoadGame()" line that entering in mode 4 has logged, so just the leaving is
    // compared.
    _unit->log.clear();
    handler->OnStateLeave("Exit");
    EXPECT_EQ(_unit->log, (Log{"CleanupWorld()"}));
    EXPECT_FALSE(_server->IsStarted());
}

} // namespace
