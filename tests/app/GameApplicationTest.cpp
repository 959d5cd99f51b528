/*
 * Drives a real application through construction, Open, Run and Close, and checks the servers, the
 * state changes and the frame pacing on the way. TestApplication registers two handlers that write
 * every hook call into one log, which the test body owns and declares before the application so
 * that it outlives it. Tests clear that log between phases and compare it whole, so the order of
 * the calls counts too. Inside Run the frame callback steers: it counts frames and asks for
 * "Exit", without which the loop would go on.
 */
#include "app/GameApplication.h"

#include <gtest/gtest.h>

#include "app/AppDataScope.h"
#include "app/PlaythroughRunner.h"
#include "app/StateHandler.h"
#include "foundation/core/CoreServer.h"
#include "game/GameServer.h"
#include "graphics/display/DisplayDevice.h"
#include "io/GameContentServer.h"
#include "io/IoInterface.h"
#include "platform/EnvScope.h"
#include "platform/LogSeam.h"
#include "platform/SystemFolders.h"
#include "support/ClassRegistration.h"
#include "ui/UIFeatureUnit.h"
#include "ui/UIManager.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// The application opens its window, which needs the demo data's shaders.
class GameApplicationTest : public ::testing::Test {
private:
    // A fixture member lives from before the test body until after it, so an application in the
    // body opens and closes under this setting.
    PlatformTest::EnvScope _home{Platform::SystemFolders::kHomeOverride, CORVANE_BUILD_DIR "/datatree"};
};

// Logs its hooks; OnFrame answers what the test sets.
class RecordingHandler : public App::StateHandler {
public:
    RecordingHandler(Log* log, const char* name) : _log(log) { SetName(name); }

    void OnAttachToApplication() override { Note("attach"); }
    void OnRemoveFromApplication() override { Note("remove"); }
    void OnStateEnter(const Util::String& previous) override { Note("enter from '" + Text(previous) + "'"); }
    void OnStateLeave(const Util::String& next) override { Note("leave to '" + Text(next) + "'"); }
    // The call is noted before the answer is given, so a frame that asks for a change still shows
    // in the log ahead of the leave and enter lines.
    Util::String OnFrame() override {
        Note("frame");
        return wanted;
    }

    // Empty at first, which keeps the state just as the handler's own name does; another state's
    // name asks for a change after this frame.
    Util::String wanted;

private:
    static std::string Text(const Util::String& s) { return s.AsCharPtr(); }
    void Note(const std::string& what) { _log->push_back(std::string(GetName().AsCharPtr()) + " " + what); }

    // Not owned; the test's log must outlive the handler, since detaching writes to it too.
    Log* _log;
};

class TestApplication : public App::GameApplication {
public:
    explicit TestApplication(Log* log) : _log(log) {}
    // Covers a test that returns early from a failed ASSERT after Open. Closing has to happen in
    // this body, while the handlers and the data scope, which are members of this class, still
    // exist.
    ~TestApplication() override {
        if (IsOpen()) {
            Close();
        }
    }

    // Kept here as well as in the application, so that a frame callback can change a handler's
    // answer while Run is going.
    Ptr<RecordingHandler> menu;
    Ptr<RecordingHandler> play;

protected:
    // Runs within Open. The handlers attach in the order they are added, and the request at the
    // end makes "Menu" the first state, entered from an empty name.
    void SetupStateHandlers() override {
        menu = new RecordingHandler(_log, "Menu");
        play = new RecordingHandler(_log, "Play");
        AddStateHandler(menu.Cast<App::StateHandler>());
        AddStateHandler(play.Cast<App::StateHandler>());
        RequestState("Menu");
    }

private:
    AppTest::AppDataScope _data;
    Log* _log;
};

TEST_F(GameApplicationTest, StateHandlerIsRegistered) {
    TestSupport::ExpectRegistered({"App::StateHandler", "APST", "Core::RefCounted"});
    Ptr<App::StateHandler> handler = App::StateHandler::Create();
    EXPECT_TRUE(handler->OnFrame().IsEmpty());
}

TEST_F(GameApplicationTest, JoinCommandLineQuotesBlanksAndTabs) {
    const char* argv[] = {"corvane", "-w=800", "-appname", "My Game", "a\tb", "-x"};
    const Util::String line = App::GameApplication::JoinCommandLine(6, argv);
    // The program name is dropped, and just the two arguments with a blank or a tab in them get
    // quotes.
    EXPECT_EQ(line, Util::String("-w=800 -appname \"My Game\" \"a\tb\" -x"));
    // Parsing the joined line again shows what the quotes are for: "My Game" comes back as one
    // value, not two words.
    const Util::CommandLineArgs args(line);
    EXPECT_EQ(args.GetInt("-w", 0), 800);
    EXPECT_EQ(args.GetString("-appname", ""), Util::String("My Game"));
    // With a count of 1 there is nothing but the program name, so the line is empty.
    EXPECT_EQ(App::GameApplication::JoinCommandLine(1, argv), Util::String());
}

TEST_F(GameApplicationTest, OpenBuildsServersAndUnitsAndCloseTearsThemDown) {
    Log log;
    TestApplication app(&log);
    // Has to come before Open, which hands the name on to both the core server and the content
    // server.
    app.SetCmdLineArgs(Util::CommandLineArgs("-appname Other"));
    EXPECT_EQ(App::GameApplication::Instance(), &app);
    ASSERT_TRUE(app.Open());
    EXPECT_TRUE(app.IsOpen());
    EXPECT_EQ(Core::CoreServer::Instance()->GetAppName(), Util::String("Other"));
    EXPECT_EQ(Core::CoreServer::Instance()->GetCompanyName(), Util::String("Quellant"));
    EXPECT_EQ(IO::GameContentServer::Instance()->GetAppName(), Util::String("Other"));
    EXPECT_EQ(IO::GameContentServer::Instance()->GetAppVersion(), Util::String("1.00"));
    EXPECT_TRUE(IO::IoInterface::HasInstance());
    ASSERT_TRUE(Game::GameServer::HasInstance());
    std::vector<std::string> units;
    for (const Ptr<FeatureUnit>& unit : Game::GameServer::Instance()->GetGameFeatures()) {
        units.push_back(unit->GetClassName().AsCharPtr());
    }
    // Comparing whole lists pins the order of the units as well as their presence.
    EXPECT_EQ(units, (std::vector<std::string>{"GraphicsFeatureUnit", "W2DGraphicsFeatureUnit", "BaseGameFeatureUnit",
                                               "W2DInputFeatureUnit", "ScriptFeatureUnit", "UIFeatureUnit",
                                               "W2DGameFeatureUnit"}));
    EXPECT_TRUE(UIManager::Instance()->IsOpen());
    // The first state is entered inside Open, before any frame.
    EXPECT_EQ(log, (Log{"Menu attach", "Play attach", "Menu enter from ''"}));
    EXPECT_EQ(app.GetCurrentState(), Util::String("Menu"));

    log.clear();
    app.Close();
    EXPECT_FALSE(app.IsOpen());
    EXPECT_EQ(log, (Log{"Menu remove", "Play remove"}));  // the current state is not left
    EXPECT_FALSE(Game::GameServer::HasInstance());
    EXPECT_FALSE(UIFeatureUnit::HasInstance());
    EXPECT_FALSE(Core::CoreServer::HasInstance());
    EXPECT_FALSE(IO::IoInterface::HasInstance());
    // Close also drops the command line: the "-appname Other" set above is gone, so opening again
    // would need it set again.
    EXPECT_EQ(app.GetCmdLineArgs().GetNumArgs(), 0);
}

TEST_F(GameApplicationTest, RunFollowsTheHandlersUntilExit) {
    Log log;
    TestApplication app(&log);
    app.Open();
    int frames = 0;
    // The callback runs before the handler in the same frame: "Play" set in frame 3 is already the
    // answer Menu gives in frame 3.
    app.SetFrameCallback([&] {
        frames++;
        if (frames == 2) {
            app.menu->wanted = "Menu";  // its own name: stay
        } else if (frames == 3) {
            app.menu->wanted = "Play";
        } else if (frames == 4) {
            app.play->wanted = "Menu";
            app.SetPendingState("Exit");  // the pending state wins
        }
    });
    log.clear();
    app.Run();
    EXPECT_EQ(frames, 4);
    // Frames 1 to 3 call Menu, and the third one switches to Play. Frame 4 calls Play, whose
    // answer "Menu" loses to the pending "Exit". No enter line follows, as no handler has that
    // name.
    EXPECT_EQ(log, (Log{"Menu frame", "Menu frame", "Menu frame", "Menu leave to 'Play'", "Play enter from 'Menu'",
                        "Play frame", "Play leave to 'Exit'"}));
    EXPECT_EQ(app.GetCurrentState(), Util::String("Exit"));
    app.Close();
}

TEST_F(GameApplicationTest, ExitDuringAFrameSkipsTheHandler) {
    Log log;
    TestApplication app(&log);
    app.Open();
    // RequestState changes the state at once, so Menu is left before its turn in the frame comes.
    // SetPendingState, used in the test above, lets the handler have its frame first.
    app.SetFrameCallback([&] { app.RequestState("Exit"); });
    log.clear();
    app.Run();
    EXPECT_EQ(log, (Log{"Menu leave to 'Exit'"}));
    app.Close();
}

TEST_F(GameApplicationTest, StateWithoutHandlerGetsNoFrameCall) {
    Log log;
    TestApplication app(&log);
    app.Open();
    // A state needs no handler: the name becomes current, and the handler lookup then answers
    // null.
    app.RequestState("Nowhere");
    EXPECT_EQ(app.GetCurrentStateHandler(), nullptr);
    int frames = 0;
    app.SetFrameCallback([&] {
        if (++frames == 3) {
            app.RequestState("Exit");
        }
    });
    log.clear();
    app.Run();
    EXPECT_EQ(frames, 3);
    // Menu was left before the log was cleared, and leaving "Nowhere" calls no hook, so three
    // frames pass without a line.
    EXPECT_TRUE(log.empty());
    app.Close();
}

// A played game waits for the display between frames; a runner's fixed steps
// do not. (One application per process: the UI's element registry is.)
TEST_F(GameApplicationTest, PlayedFramesTakeTheDisplaysPace) {
    Log log;
    TestApplication app(&log);
    app.Open();
    uint32_t refreshHz = 0;
    int frames = 0;
    app.SetFrameCallback([&] {
        // Taken from the display in use, so the expected interval below does not assume a refresh
        // rate for the machine.
        refreshHz = CoreGraphics::DisplayDevice::Instance()->GetRefreshRate();
        if (++frames == 3) {
            app.RequestState("Exit");
        }
    });
    app.Run();
    EXPECT_TRUE(app.AreFramesPaced());
    EXPECT_NEAR(app.GetFramePacer().GetIntervalSec(), App::FramePacer::ChooseIntervalSec(false, false, refreshHz), 1e-9);
    app.Close();
}

TEST_F(GameApplicationTest, ScriptedFramesRunUnpaced) {
    Log log;
    TestApplication app(&log);
    App::PlaythroughRunner runner;
    Util::String error;
    // The option ends the run by itself after three frames, so this test sets no callback that
    // asks for "Exit".
    ASSERT_TRUE(runner.Configure(Util::CommandLineArgs("-frames 3"), true, error));
    // The runner is attached before Open and detached after Close, so it is in place for the whole
    // time the application is open.
    runner.Attach(&app);
    app.Open();
    app.Run();
    EXPECT_FALSE(app.AreFramesPaced());
    EXPECT_EQ(app.GetFramePacer().GetIntervalSec(), 0.0);
    app.Close();
    runner.Detach();
}

// The platform layer stands below the console: while the game is open its
// lines (an X request refused, a display lost) go to the game's log, and a
// fatal one ends the game as its other plain errors do.
TEST_F(GameApplicationTest, ThePlatformLayersLinesReachTheGamesLogWhileItIsOpen) {
    Log log;
    TestApplication app(&log);
    ASSERT_TRUE(app.Open());
    const std::string logFile = std::string(std::getenv("XDG_DATA_HOME")) + "/Quellant/game/game.txt";
    Platform::LogSeam::Warning("The X server refused X_ChangeProperty.\n");
    Platform::LogSeam::DebugOut("The X server refused X_SetInputFocus.\n");
    // Closing first means the lines need not have been flushed to the file while the game was
    // running.
    app.Close();
    std::stringstream written;
    // If the file cannot be opened, nothing is copied, and both checks below fail with an empty
    // text.
    written << std::ifstream(logFile).rdbuf();
    EXPECT_NE(written.str().find("[WARNING] The X server refused X_ChangeProperty.\n"), std::string::npos) << written.str();
    EXPECT_NE(written.str().find("[DEBUGOUT] The X server refused X_SetInputFocus.\n"), std::string::npos) << written.str();

    // After Close the same call goes to stderr instead, and without the "[WARNING]" tag.
    testing::internal::CaptureStderr();
    Platform::LogSeam::Warning("Once the game has closed.\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Once the game has closed.\n");
}

// Runs as the body of a death test, so the application exists in the child process alone. If Fatal
// returned, the function would end normally and the test would fail.
void LoseThePlatformInAnOpenGame() {
    Log log;
    TestApplication app(&log);
    app.Open();
    Platform::LogSeam::Fatal("The display ':9' was lost.\n");
}

TEST_F(GameApplicationTest, AFatalLineOfThePlatformLayerEndsTheGameAsItsPlainErrorsDo) {
    // This style starts the test program afresh for the child instead of going on from a bare
    // fork, which matters once other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The closing $ demands that nothing is printed after the error line. "Corvane" is the name
    // used when no -appname is given.
    EXPECT_EXIT(LoseThePlatformInAnOpenGame(), testing::ExitedWithCode(3),
                "\\*\\*\\* ERROR \\*\\*\\*\nApplication: Corvane\n.*Error: The display ':9' was lost.\n$");
}

} // namespace
