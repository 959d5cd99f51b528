#include "app/PlaythroughRunner.h"

#include <gtest/gtest.h>

#include "app/AppDataScope.h"
#include "app/CorvaneGameApplication.h"
#include "app/GameApplication.h"
#include "foundation/core/Debug.h"
#include "game/BaseGameFeatureUnit.h"
#include "game/GameServer.h"
#include "game/GraphicsFeatureUnit.h"
#include "game/InterfaceSeams.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/display/DisplayDevice.h"
#include "graphics/input/InputServer.h"
#include "platform/gfx/fake/FakeBackend.h"
#include "platform/gfx/fake/FakeDevice.h"
#include "platform/gfx/fake/FakeSurface.h"
#include "platform/Clock.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

TEST(PlaythroughRunnerTest, BadOptionsAndScriptsAreRefused) {
    struct Case { const char* line; };
    const Case options[] = {{"-frames"}, {"-frames 0"}, {"-frames x"}, {"-frames -3"}, {"-frames 100001"},
                            {"-playthrough"}, {"-playthrough /nonexistent/run.play"},
                            {"-frametimes"}, {"-frametimes /nonexistent/folder/frames.txt"}};
    for (const Case& c : options) {
        SCOPED_TRACE(c.line);
        App::PlaythroughRunner runner;
        Util::String error;
        EXPECT_FALSE(runner.Configure(Util::CommandLineArgs(c.line), false, error));
        EXPECT_FALSE(error.IsEmpty());
    }
    // A shots folder that cannot be made (below a plain file) is refused before the window opens.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("corvane-shots-file-" + std::to_string(getpid()));
    std::ofstream(file) << "not a folder";
    {
        App::PlaythroughRunner runner;
        Util::String error;
        const std::string line = "-shots " + (file / "shots").string();
        EXPECT_FALSE(runner.Configure(Util::CommandLineArgs(line.c_str()), false, error));
        EXPECT_NE(error.FindStringIndex("cannot write", 0), -1) << error.AsCharPtr();
    }
    std::filesystem::remove(file);

    // Each refusal names the file, the line and, where it is plain, the reason.
    struct Script { const char* text; const char* where; const char* reason = nullptr; };
    const Script scripts[] = {
        {"wait\n", "s.play:1:"},
        {"# fine\nwait 2\nwait two\n", "s.play:3:"},
        {"expect console\n", "s.play:1:"},
        {"expect window hall\n", "s.play:1:"},
        {"jump 3\n", "s.play:1:", "unknown command 'jump'"},
        {"expect trigger hall_start done\n", "s.play:1:"},
        {"expect trigger hall_start\n", "s.play:1:"},
        {"start trigger\n", "s.play:1:"},
        {"click entity key\n", "s.play:1:"},
        {"until level\n", "s.play:1:"},
        {"until level hall 0\n", "s.play:1:"},
        {"until level hall soon\n", "s.play:1:"},
        {"until trigger hall_start\n", "s.play:1:"},
        {"until trigger hall_start done\n", "s.play:1:"},
        {"until trigger hall_start completed 0\n", "s.play:1:"},
        {"until trigger hall_start completed 5 more\n", "s.play:1:"},
        {"until trigger hall_start completed 100001\n", "s.play:1:", "bad number"},
        {"wait 100001\n", "s.play:1:", "bad number"},
        {"until level hall 999999999\n", "s.play:1:", "bad number"},
        {"until exit 0\n", "s.play:1:"},
        {"until exit soon\n", "s.play:1:"},
        {"until exit 5 more\n", "s.play:1:"},
        {"until console\n", "s.play:1:"},
        {"until console sound:sfx_right 0\n", "s.play:1:"},
        {"until console sound:sfx_right 100001\n", "s.play:1:", "bad number"},
        {"switch level\n", "s.play:1:"},
        {"switch level hall study\n", "s.play:1:"},
        {"expect global NoSuchGlobal 1\n", "s.play:1:"},
        {"expect global CurrentLevel hall extra\n", "s.play:1:"},
        {"move 10\n", "s.play:1:"},
        {"move 10 x\n", "s.play:1:"},
        {"click 1 2 3\n", "s.play:1:"},
        {"drag 1 2 3\n", "s.play:1:"},
        {"move 1e30 0\n", "s.play:1:"},
        {"key\n", "s.play:1:"},
        {"key escape\n", "s.play:1:"},  // key names are exact
        {"key Return Escape\n", "s.play:1:"},
        {"type\n", "s.play:1:"},
        {"type caf\xc3\n", "s.play:1:", "not UTF-8"},
        {"type \xc0\xaf\n", "s.play:1:", "not UTF-8"},  // an overlong '/'
        {"type \xed\xa0\x80\n", "s.play:1:", "not UTF-8"},  // a surrogate
        {"shot\n", "s.play:1:"},
        {"shot ../outside\n", "s.play:1:", "unsafe shot name"},
        {"shot a/b\n", "s.play:1:", "unsafe shot name"},
        {"shot .hidden\n", "s.play:1:", "unsafe shot name"},
        {"shot trailing.\n", "s.play:1:", "unsafe shot name"},
        {"shot ..\n", "s.play:1:", "unsafe shot name"},
        {"expect credits inside 600 168\n", "s.play:1:"},
        {"expect credits inside 168\n", "s.play:1:"},
        {"expect menu play at 512\n", "s.play:1:"},
        {"expect chooser row one Ann\n", "s.play:1:"},
        {"expect chooser row 1\n", "s.play:1:"},
        {"expect tooltipframe above\n", "s.play:1:"},
        {"expect pixel 1 2 like 3\n", "s.play:1:"},
        {"expect pixel 1 2 #12345\n", "s.play:1:"},
        {"expect pixel -1 2 #123456\n", "s.play:1:"},
    };
    for (const Script& s : scripts) {
        SCOPED_TRACE(s.text);
        App::PlaythroughRunner runner;
        Util::String error;
        EXPECT_FALSE(runner.LoadScript("s.play", s.text, error));
        EXPECT_EQ(error.FindStringIndex(s.where, 0), 0) << error.AsCharPtr();
        if (s.reason != nullptr) {
            EXPECT_NE(error.FindStringIndex(s.reason, 0), -1) << error.AsCharPtr();
        }
    }
    // Valid text of any script, and the largest numbers, read.
    App::PlaythroughRunner runner;
    Util::String error;
    EXPECT_TRUE(runner.LoadScript("s.play",
                                  "type Zoë 日本\nwait 100000\nuntil exit 100000\nshot a-b_c.1\n"
                                  "until console 'sound:a b' 100000\nuntil console 42\n",
                                  error))
        << error.AsCharPtr();
}

TEST(PlaythroughRunnerTest, WithoutWindowARunDefaultsToSixtyFrames) {
    App::PlaythroughRunner runner;
    Util::String error;
    ASSERT_TRUE(runner.Configure(Util::CommandLineArgs(""), false, error));
    EXPECT_TRUE(runner.IsActive());
    App::PlaythroughRunner windowed;
    ASSERT_TRUE(windowed.Configure(Util::CommandLineArgs(""), true, error));
    EXPECT_FALSE(windowed.IsActive());
}

// Opens an application, runs the script through it and reports the exit code.
struct RunResult {
    int exitCode;
    int frames;
    int64_t clockAtEnd;
};

// Without feature units: the runner's work needs no window.
class WindowlessApplication : public App::GameApplication {
protected:
    void SetupGameFeatures() override {}
};

// The game's state over the base game unit alone: a world without a window.
class WorldOnlyApplication : public CorvaneGameApplication {
protected:
    void SetupGameFeatures() override {
        _unit = BaseGameFeatureUnit::Create();
        GetGameServer()->AttachGameFeature(_unit.Cast<FeatureUnit>());
    }
    void CleanupGameFeatures() override {
        GetGameServer()->RemoveGameFeature(_unit.Cast<FeatureUnit>());
        _unit = nullptr;
    }

private:
    Ptr<BaseGameFeatureUnit> _unit;
};

// Runs the attached script through the application with stderr captured;
// the load screen's stand-in is taken down after.
struct CapturedRun {
    int exitCode;
    int frames;
    std::string printed;
};

CapturedRun RunCapturingStderr(App::GameApplication& app, App::PlaythroughRunner& runner) {
    testing::internal::CaptureStderr();
    runner.Attach(&app);
    app.Open();
    app.Run();
    const int frames = runner.GetFrameCount();
    app.Close();
    runner.Detach();
    Game::Interface().isLoadScreenActive = nullptr;
    return CapturedRun{app.GetExitCode(), frames, testing::internal::GetCapturedStderr()};
}

// Runs SCRIPT and checks how the program left, after how many frames, and
// that stderr says SAYS.
void ExpectRun(App::GameApplication& app, App::PlaythroughRunner& runner, const char* script, int exitCode,
               int frames, const char* says) {
    Util::String error;
    ASSERT_TRUE(runner.LoadScript("t.play", script, error)) << error.AsCharPtr();
    const CapturedRun run = RunCapturingStderr(app, runner);
    EXPECT_EQ(run.exitCode, exitCode) << run.printed;
    EXPECT_EQ(run.frames, frames);
    EXPECT_NE(run.printed.find(says), std::string::npos) << run.printed;
}

// A wall clock an hour ahead each frame: the waits' frames alone decide.
void SetWallHourAFrame(App::PlaythroughRunner& runner) {
    runner.SetWallClock([&runner] { return int64_t(runner.GetFrameCount()) * 3600 * 1000000000; });
}

template <typename APPLICATION = WindowlessApplication>
RunResult RunScript(const char* script, const char* options = "") {
    AppTest::AppDataScope data;
    APPLICATION app;
    app.SetCmdLineArgs(Util::CommandLineArgs(options));
    App::PlaythroughRunner runner;
    SetWallHourAFrame(runner);
    Util::String error;
    EXPECT_TRUE(runner.Configure(Util::CommandLineArgs(options), false, error)) << error.AsCharPtr();
    if (script != nullptr) {
        EXPECT_TRUE(runner.LoadScript("t.play", script, error)) << error.AsCharPtr();
    }
    runner.Attach(&app);
    app.Open();
    app.Run();
    RunResult result{app.GetExitCode(), runner.GetFrameCount(), Platform::Clock::PerformanceCounter()};
    app.Close();
    runner.Detach();
    return result;
}

TEST(PlaythroughRunnerTest, ScriptRunsAndSteppedClockKeepsGameTime) {
    const RunResult passed = RunScript("# opens, then waits\n"
                                       "expect console GameApplication::Open(): Corvane 1.00\n"
                                       "  wait 30  \n"
                                       "expect console Open()\n");
    EXPECT_EQ(passed.exitCode, 0);
    EXPECT_EQ(passed.frames, 31);
    EXPECT_EQ(passed.clockAtEnd, int64_t(31) * 1000000000 / 60);

    const RunResult frames = RunScript(nullptr, "-frames 5");
    EXPECT_EQ(frames.exitCode, 0);
    EXPECT_EQ(frames.frames, 5);
}

TEST(PlaythroughRunnerTest, FailuresEndTheRunWithCodeOne) {
    const RunResult missing = RunScript("wait 1\nexpect console no such line\n");
    EXPECT_EQ(missing.exitCode, App::PlaythroughRunner::kExitFailed);
    EXPECT_EQ(missing.frames, 2);
    const RunResult noTrigger = RunScript("expect trigger nobody completed\n");
    EXPECT_EQ(noTrigger.exitCode, App::PlaythroughRunner::kExitFailed);
    const RunResult noEntity = RunScript("click entity 00000000-0000-0000-0000-000000000001\n");
    EXPECT_EQ(noEntity.exitCode, App::PlaythroughRunner::kExitFailed);
    const RunResult endless = RunScript("wait 30000\n");
    EXPECT_EQ(endless.exitCode, App::PlaythroughRunner::kExitFailed);
    EXPECT_EQ(endless.frames, App::PlaythroughRunner::kMaxFrames + 1);
}

TEST(PlaythroughRunnerTest, LevelAndGlobalCommandsFollowTheGameWorld) {
    const RunResult passed = RunScript<WorldOnlyApplication>("until level menu_final 1\n"
                                                               "switch level hall\n"
                                                               "until level hall 10\n"
                                                               "expect global CurrentLevel hall\n"
                                                               "expect global PreviousLevel\n");
    EXPECT_EQ(passed.exitCode, 0);
    // The switch asked for after frame 1 runs at the fourth end of frame after it.
    EXPECT_EQ(passed.frames, 5);

    const RunResult late = RunScript<WorldOnlyApplication>("switch level hall\nuntil level hall 2\n");
    EXPECT_EQ(late.exitCode, App::PlaythroughRunner::kExitFailed);
    EXPECT_EQ(late.frames, 3);
    const RunResult wrong = RunScript<WorldOnlyApplication>("expect global CurrentLevel hall\n");
    EXPECT_EQ(wrong.exitCode, App::PlaythroughRunner::kExitFailed);
}

// A load screen the IO threads hold up on a loaded machine: the frames an
// `until` allows run out while it is still up, then the wall time goes on.
TEST(PlaythroughRunnerTest, UntilAlsoAllowsTheWallTimeOfItsFrames) {
    struct Case {
        const char* script;
        // Wall milliseconds a frame takes (the fake clock), and until when the load screen stays up.
        int64_t msAFrame;
        int64_t loadScreenUntilMs;
        int exitCode;
        int frames;
        const char* says;
    };
    const int minWall = App::PlaythroughRunner::kMinUntilWallSeconds;
    const Case cases[] = {
        // Up for 30 s of wall time over 30 frames: 5 frames alone would fail,
        // which the run notes.
        {"until level menu_final 5\n", 1000, 30000, 0, 30,
         "playthrough: t.play:1: 5 frames passed in 5000 ms; waiting on, up to 60 s of wall time"},
        // Up for good: the wait ends at the least wall time, with what it waited.
        {"until level menu_final 5\n", 1000, 1 << 30, 1, minWall + 1,
         "t.play:1: level 'menu_final' not reached in 5 frames and 60 s; the level is 'menu_final' behind a load screen"},
        // Frames faster than real time: the wait allows their game time in wall time.
        {"until level menu_final 6000\n", 10, 1 << 30, 1, 10001, "not reached in 6000 frames and 100 s"},
        // Wall time never shortens the frames.
        {"until level menu_final 5\n", 1000000, 1 << 30, 1, 6, "not reached in 5 frames and 5000 s"},
        // Every kind of wait.
        {"until trigger nobody running 5\n", 1000, 0, 1, minWall + 1, "trigger 'nobody' not running in 5 frames and 60 s"},
        {"until exit 5\n", 1000, 0, 1, minWall + 1, "the program did not leave in 5 frames and 60 s"},
        // The frames a stall added do not count towards the run's limit.
        {"wait 19990\nuntil level menu_final 5\n", 1000, 20040000, 0, 20040, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        AppTest::AppDataScope data;
        WorldOnlyApplication app;
        App::PlaythroughRunner runner;
        const auto wallMs = [&] { return int64_t(runner.GetFrameCount()) * c.msAFrame; };
        runner.SetWallClock([&] { return wallMs() * 1000000; });
        Game::Interface().isLoadScreenActive = [&] { return wallMs() < c.loadScreenUntilMs; };
        ExpectRun(app, runner, c.script, c.exitCode, c.frames, c.says);
    }
}

// A line another thread prints (the audio thread loading a sound) comes
// after frames no script can count on: `until console` waits for it, its
// frames and then their wall time, and names the last line when it fails.
TEST(PlaythroughRunnerTest, UntilConsoleWaitsForALineAnotherThreadPrints) {
    struct Case {
        const char* script;
        int printedAtFrame;  // by another thread, while the runner waits; 0: never
        int exitCode;
        int frames;
        const char* says;
    };
    const int minWall = App::PlaythroughRunner::kMinUntilWallSeconds;
    const Case cases[] = {
        {"until console 'sound:sfx_right'\n", 20, 0, 21, ""},
        {"until console 'sound:sfx_right' 5\n", 20, 0, 21,
         "playthrough: t.play:1: 5 frames passed in 5000 ms; waiting on, up to 60 s of wall time"},
        // Printed before the wait: it holds at once.
        {"wait 3\nuntil console GameApplication::Open(): Corvane 1.00\n", 0, 0, 4, ""},
        {"until console 'sound:sfx_right' 5\n", 0, 1, minWall + 1,
         "t.play:1: console ''sound:sfx_right'' not printed in 5 frames and 60 s; the last line is '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        AppTest::AppDataScope data;
        WindowlessApplication app;
        App::PlaythroughRunner runner;
        // A second a frame; the clock is asked on the main thread in every
        // frame the wait goes on.
        runner.SetWallClock([&] {
            if (runner.GetFrameCount() == c.printedAtFrame) {
                std::thread([] { Core::Printf("SoundLoader: 'sound:sfx_right' resolved\n"); }).join();
            }
            return int64_t(runner.GetFrameCount()) * 1000000000;
        });
        ExpectRun(app, runner, c.script, c.exitCode, c.frames, c.says);
    }
}

// An `until`'s wall-time allowance is real time, never the stepped game
// clock: frames run far faster than 60 a second here, so a load screen up
// for 62 s of game time is gone long before a minute of real time, and the
// wait holds. Counted on the game clock, the allowance ran out with its
// minute of game time and the run failed under the load screen.
TEST(PlaythroughRunnerTest, UntilCountsItsWallTimeInRealTime) {
    const int upFrames = (App::PlaythroughRunner::kMinUntilWallSeconds + 2) * 60;
    AppTest::AppDataScope data;
    WorldOnlyApplication app;
    App::PlaythroughRunner runner;  // no clock of the test's: the system's
    Game::Interface().isLoadScreenActive = [&] { return runner.GetFrameCount() < upFrames; };
    Util::String error;
    ASSERT_TRUE(runner.LoadScript("t.play", "until level menu_final 5\n", error)) << error.AsCharPtr();
    const int64_t startNs = Platform::Clock::SystemNanoseconds();
    const CapturedRun run = RunCapturingStderr(app, runner);
    const int64_t realNs = Platform::Clock::SystemNanoseconds() - startNs;
    if (realNs >= int64_t(App::PlaythroughRunner::kMinUntilWallSeconds) * 1000000000) {
        GTEST_SKIP() << "the frames took a minute of real time: game time and real time cannot be told apart";
    }
    EXPECT_EQ(run.exitCode, 0) << run.printed;
    EXPECT_EQ(run.frames, upFrames);
    EXPECT_NE(run.printed.find("playthrough: t.play:1: 5 frames passed in "), std::string::npos) << run.printed;
}

// The graphics unit alone: the window and the input server, with the
// display options of the command line.
class WindowedApplication : public App::GameApplication {
public:
    Ptr<GraphicsFeatureUnit> unit;

protected:
    void SetupGameFeatures() override {
        unit = GraphicsFeatureUnit::Create();
        AttachFeatureUnit(unit.Cast<FeatureUnit>());
    }
    void CleanupGameFeatures() override {
        GetGameServer()->RemoveGameFeature(unit.Cast<FeatureUnit>());
        unit = nullptr;
    }
};

// Writes each input event as a short line: "move X Y", "down B X Y", "up B X Y",
// "key+ CODE", "key- CODE", "char C".
class InputLog : public Input::InputHandler {
public:
    std::vector<std::string> lines;
    bool OnEvent(const Input::InputEvent& event) override {
        using E = Input::InputEvent;
        const Math::float2& p = event.GetPixelPosition();
        const std::string at = std::to_string(static_cast<int>(p.x())) + " " + std::to_string(static_cast<int>(p.y()));
        switch (event.GetType()) {
            case E::MouseMove: lines.push_back("move " + at); break;
            case E::MouseButtonDown: lines.push_back("down " + std::to_string(event.GetMouseButton()) + " " + at); break;
            case E::MouseButtonUp: lines.push_back("up " + std::to_string(event.GetMouseButton()) + " " + at); break;
            case E::KeyDown: lines.push_back("key+ " + std::to_string(event.GetKeyCode())); break;
            case E::KeyUp: lines.push_back("key- " + std::to_string(event.GetKeyCode())); break;
            case E::Character: lines.push_back("char " + std::to_string(event.GetCharacter())); break;
            default: break;
        }
        return true;
    }
};

TEST(PlaythroughRunnerTest, InputCommandsTakeThePlayersRoad) {
    AppTest::AppDataScope data;
    const std::filesystem::path shots =
        std::filesystem::temp_directory_path() / ("corvane-shots-" + std::to_string(getpid()));
    std::filesystem::remove_all(shots);
    const std::filesystem::path frameTimes = shots.string() + "-frames.txt";
    const std::string options = "-headless -shots " + shots.string() + " -frametimes " + frameTimes.string();
    WindowedApplication app;
    app.SetCmdLineArgs(Util::CommandLineArgs(options.c_str()));
    App::PlaythroughRunner runner;
    Util::String error;
    ASSERT_TRUE(runner.Configure(Util::CommandLineArgs(options.c_str()), false, error)) << error.AsCharPtr();
    ASSERT_TRUE(runner.LoadScript("t.play",
                                  "move 100 120\n"
                                  "click 200 300\n"
                                  "drag 10 20 90 100\n"
                                  "key Return\n"
                                  "type ab\n"
                                  "wait 2\n"
                                  "shot first\n",
                                  error))
        << error.AsCharPtr();
    runner.Attach(&app);
    ASSERT_TRUE(app.Open());
    ASSERT_NE(Input::InputServer::Instance(), nullptr);
    Ptr<InputLog> log = new InputLog();
    Input::InputServer::Instance()->AttachInputHandler(5, log);
    app.Run();
    const int exitCode = app.GetExitCode();
    app.Close();
    runner.Detach();
    EXPECT_EQ(exitCode, 0);

    // In this order, with anything else between.
    const std::vector<std::string> expected = {
        "move 100 120", "move 200 300", "down 0 200 300", "up 0 200 300",
        "move 10 20", "down 0 10 20", "move 50 60", "move 90 100", "up 0 90 100",
        "key+ 3", "char 13", "key- 3", "char 97", "char 98",
    };
    size_t found = 0;
    for (const std::string& line : log->lines) {
        if (found < expected.size() && line == expected[found]) {
            found++;
        }
    }
    EXPECT_EQ(found, expected.size()) << "missing '" << (found < expected.size() ? expected[found] : "") << "'";

    std::ifstream png(shots / "first.png", std::ios::binary);
    ASSERT_TRUE(png.good());
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof(header));
    EXPECT_EQ(header[1], 'P');
    const uint32_t width = (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19];
    const uint32_t height = (header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23];
    EXPECT_EQ(width, 1024u);
    EXPECT_EQ(height, 768u);
    // Written with zlib's fastest setting (the stream header's level bits 0).
    png.seekg(33);
    unsigned char chunk[10] = {};
    while (png.read(reinterpret_cast<char*>(chunk), 8) && std::string(reinterpret_cast<char*>(chunk + 4), 4) != "IDAT") {
        const uint32_t length = (chunk[0] << 24) | (chunk[1] << 16) | (chunk[2] << 8) | chunk[3];
        png.seekg(length + 4, std::ios::cur);
    }
    ASSERT_TRUE(png.read(reinterpret_cast<char*>(chunk + 8), 2));
    EXPECT_EQ(chunk[9] >> 6, 0);
    std::filesystem::remove_all(shots);

    // One line a frame (the first only marks the start), then the summary.
    std::ifstream frameLog(frameTimes);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(frameLog, line)) {
        lines.push_back(line);
    }
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "# frame cpu_ms wall_ms level loading");
    EXPECT_GE(lines.size() - 2, static_cast<size_t>(runner.GetFrameCount() - 1));
    std::istringstream first(lines[1]);
    int frame = 0;
    double cpuMs = -1.0;
    double wallMs = -1.0;
    std::string level;
    int loading = -1;
    EXPECT_TRUE(static_cast<bool>(first >> frame >> cpuMs >> wallMs >> level >> loading)) << lines[1];
    EXPECT_EQ(frame, 1);
    EXPECT_GE(cpuMs, 0.0);
    EXPECT_GE(wallMs, 0.0);
    EXPECT_TRUE(loading == 0 || loading == 1);
    EXPECT_EQ(lines.back().rfind("# ", 0), 0u);
    std::filesystem::remove(frameTimes);
}

// On a monitor of another shape than the game's (1280 x 1024: the picture
// 1280 x 960 between bars of 32 rows), a pixel of the game screen is read
// where the picture shows it, as the clicks put the pointer there: in full
// screen, and in a window that still shows the full screen's size, whose
// picture is laid out for that size in the 1024 x 768 back buffer.
TEST(PlaythroughRunnerTest, ExpectPixelReadsWhereThePictureShowsIt) {
    namespace Gfx = Platform::Gfx;
    const struct {
        const char* name;
        const char* options;
        bool showsFullScreenSize;
        uint32_t width, height;
        uint32_t row;  // where game row 300's middle lies
    } cases[] = {
        // (300.5 * 1.25 + 32); its neighbours' middles lie on rows 406 and 408.
        {"full screen", "-headless -fullscreen", false, 1280, 1024, 407},
        // The same, by 768 / 1024; the neighbours' on 304 and 306.
        {"a window showing the full screen's size", "-headless", true, 1024, 768, 305},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppTest::AppDataScope data;
        Gfx::FakeBackend backend(GraphicsTest::Monitor(1280, 1024));
        Gfx::ScopedBackend installed(backend);
        WindowedApplication app;
        app.SetCmdLineArgs(Util::CommandLineArgs(c.options));
        App::PlaythroughRunner runner;
        Util::String error;
        ASSERT_TRUE(runner.Configure(Util::CommandLineArgs(c.options), false, error)) << error.AsCharPtr();
        ASSERT_TRUE(runner.LoadScript("t.play",
                                      "wait 2\n"
                                      "expect pixel 512 300 #FF0000\n"
                                      "expect pixel 512 299 #000000\n"
                                      "expect pixel 512 301 #000000\n"
                                      "expect pixel 1000 300 like 0 300\n",
                                      error))
            << error.AsCharPtr();
        runner.Attach(&app);
        ASSERT_TRUE(app.Open());
        ASSERT_NE(backend.GetDevice(), nullptr);
        if (c.showsFullScreenSize) {
            backend.GetFakeWindows().SetShownSize(CoreGraphics::DisplayDevice::Instance()->GetWindowHandle(), 1280, 1024);
        }
        Gfx::TextureLevel& pixels = backend.GetDevice()->GetBackBufferSurface().GetLevel();
        ASSERT_EQ(pixels.GetWidth(), c.width);
        ASSERT_EQ(pixels.GetHeight(), c.height);
        Gfx::LockedRect locked;
        ASSERT_EQ(pixels.Lock(locked, nullptr, 0), Gfx::Results::Ok);
        for (uint32_t row = 0; row < c.height; row++) {
            // B, G, R, A.
            const uint32_t colour = row == c.row ? 0xFFFF0000u : 0xFF000000u;
            auto* line = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + row * locked.pitch);
            std::fill(line, line + c.width, colour);
        }
        Gfx::Rect dirty;
        pixels.Unlock(dirty);
        testing::internal::CaptureStderr();
        app.Run();
        const std::string printed = testing::internal::GetCapturedStderr();
        const int exitCode = app.GetExitCode();
        app.Close();
        runner.Detach();
        EXPECT_EQ(exitCode, 0) << printed;
    }
}

// A shot that cannot be written (its name is taken by a folder) fails the run
// at the line that asked for it, while the run goes on: the lines after it
// are not played to a run that looks like it passed.
TEST(PlaythroughRunnerTest, AShotThatCannotBeWrittenFailsTheRunAtItsLine) {
    const std::filesystem::path shots =
        std::filesystem::temp_directory_path() / ("corvane-shots-blocked-" + std::to_string(getpid()));
    std::filesystem::remove_all(shots);
    std::filesystem::create_directories(shots / "blocked.png");
    const std::string options = "-headless -shots " + shots.string();
    testing::internal::CaptureStderr();
    const RunResult result = RunScript<WindowedApplication>("wait 1\nshot blocked\nwait 3000\n", options.c_str());
    const std::string printed = testing::internal::GetCapturedStderr();
    std::filesystem::remove_all(shots);
    EXPECT_EQ(result.exitCode, App::PlaythroughRunner::kExitFailed);
    EXPECT_LT(result.frames, 3000);
    EXPECT_NE(printed.find("playthrough failed: t.play:2: cannot write shot '" + (shots / "blocked.png").string() +
                           "' (Is a directory)"),
              std::string::npos)
        << printed;
}

// Plays one state whose handler leaves the program after a number of frames,
// as the menu's "yes" or a closed window do, without the runner asking.
class LeavingApplication : public App::GameApplication {
public:
    explicit LeavingApplication(int frames) : _frames(frames) {}

protected:
    class Handler : public App::StateHandler {
    public:
        explicit Handler(int frames) : _left(frames) { SetName("Play"); }
        Util::String OnFrame() override { return --_left > 0 ? GetName() : Util::String("Exit"); }

    private:
        int _left;
    };
    void SetupGameFeatures() override {}
    void SetupStateHandlers() override {
        AddStateHandler(Ptr<App::StateHandler>(new Handler(_frames)));
        RequestState("Play");
    }

private:
    int _frames;
};

TEST(PlaythroughRunnerTest, UntilExitWaitsForTheProgramToLeaveByItself) {
    struct Case {
        const char* script;
        int leaveAfter;
        int exitCode;
    };
    const Case cases[] = {
        {"until exit\n", 5, 0},
        {"wait 2\nuntil exit 10\n", 5, 0},
        // The frames run out first.
        {"until exit 3\n", 10, App::PlaythroughRunner::kExitFailed},
        // Lines still to play when the program leaves fail the run.
        {"wait 20\nexpect console Open()\n", 5, App::PlaythroughRunner::kExitFailed},
        {"until exit\nwait 1\n", 5, App::PlaythroughRunner::kExitFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        AppTest::AppDataScope data;
        LeavingApplication app(c.leaveAfter);
        App::PlaythroughRunner runner;
        SetWallHourAFrame(runner);
        Util::String error;
        ASSERT_TRUE(runner.LoadScript("t.play", c.script, error)) << error.AsCharPtr();
        runner.Attach(&app);
        app.Open();
        app.Run();
        app.Close();
        runner.Detach();
        EXPECT_EQ(app.GetExitCode(), c.exitCode);
    }
}

} // namespace

namespace {

// One false line of every kind of expectation, in a program without a world:
// each must end the run with code 1 at its own line. A kind whose failure
// were lost would let the lines after it play on to a run that passes.
TEST(PlaythroughRunnerTest, EveryKindOfExpectationFailsTheRunAtItsLine) {
    const char* const guid = "00000000-0000-0000-0000-000000000001";
    const std::string lines[] = {
        "expect console no such line",
        "expect trigger nobody completed",
        "until trigger nobody running 2",
        "until level hall 2",
        "until exit 2",
        "until console no such line 2",
        "expect global CurrentLevel hall",
        std::string("expect inventory ") + guid,
        "expect entercount hall 3",
        "expect punished on",
        "expect message Hint",
        "expect counter coins 3",
        "expect task find_key completed",
        "expect minigame PuzzleBlocks completed",
        "expect interface current MainMenu",
        "expect interface escape on",
        "expect interface options on",
        "expect interface cheats on",
        "expect interface pause on",
        "expect interface time running",
        "expect player Ann",
        "expect players Ann,Ben",
        "expect cursor use",
        "expect cursor gears turning",
        std::string("expect secondary hint ") + guid,
        "expect playscreen kind Quest",
        "expect playscreen panelbuttons raised",
        "expect playscreen recharge on",
        "expect playscreen ready on",
        "expect playscreen hint enabled",
        "expect playscreen lights right",
        "expect playscreen questitems 2",
        "expect playscreen remaining candle 1",
        "expect parts panel open",
        "expect parts picture lens_1 shown",
        "expect parts arrived lens_1 yes",
        "expect parts set lens open",
        "expect scroll 5 10",
        "expect scroll 5",
        std::string("expect visual ") + guid + " on",
        std::string("expect character ") + guid + " idle",
        "expect options volume music 0.10",
        "expect options knob sound 300",
        "expect menu play shown",
        "expect credits title shown",
        "expect credits inside 168 600",
        "expect menu options at 512 254",
        "expect chooser row 1 Ann",
        "expect chooser highlight 2",
        "expect tooltipframe left",
        "expect pixel 10 10 #102030",
        "expect taskpanel open",
        "expect taskpanel line 1 Find the key",
        std::string("expect counterview ") + guid + " 3",
        std::string("expect entity ") + guid + " visible on",
        std::string("expect entity ") + guid + " enabled off",
        "expect tooltip Study",
        std::string("expect hint ") + guid + " flying",
        std::string("expect closeup ") + guid + " open",
        std::string("expect zoomspot ") + guid + " shown",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const std::string script = "wait 1\n" + line + "\nwait 3\n";
        testing::internal::CaptureStderr();
        const RunResult result = RunScript(script.c_str());
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result.exitCode, App::PlaythroughRunner::kExitFailed);
        EXPECT_NE(printed.find("playthrough failed: t.play:2: "), std::string::npos) << printed;
    }
}

} // namespace
