// The program itself, started in child processes: the entry point, the
// single-instance lock and the exit codes.
#include <gtest/gtest.h>

#include "app/AppDataScope.h"
#include "db/OtherProgramHolds.h"
#include "db/RawDb.h"
#include "platform/EnvScope.h"
#include "platform/FileSystem.h"
#include "platform/NamedLock.h"
#include "platform/TempFolder.h"
#include "platform/gfx/ImageCodec.h"
#include "support/FailingDisks.h"
#include "support/FileContents.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

// Each test gets a runtime folder of its own: tests run in parallel, and the
// program's lock lives there.
class CorvaneProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = std::string(std::getenv("TMPDIR")) + "/runtime-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _runtime = pattern;
        setenv("XDG_RUNTIME_DIR", _runtime.c_str(), 1);
        // The program opens its window, which needs the demo data's shaders.
        setenv("CORVANE_HOME", CORVANE_BUILD_DIR "/datatree", 1);
    }
    void TearDown() override {
        unsetenv("XDG_RUNTIME_DIR");
        unsetenv("CORVANE_HOME");
        std::remove((_runtime + "/Corvane_Brisklow.lock").c_str());
        std::remove(_runtime.c_str());
    }

    // A named player, so the main menu does not open the player chooser
    // over itself as it does on a first start.
    void SeedPlayer() {
        std::filesystem::create_directories(_data.ProfileFolder("player_1"));
        std::filesystem::copy_file(CORVANE_TEST_DATA "/app/player_1.xml",
                                   _data.ProfileFolder("player_1") + "/player_1.xml");
    }

    AppTest::AppDataScope _data;

private:
    std::string _runtime;
};

struct ProgramRun {
    int exitCode;
    std::string output;
};

// Runs the program with the arguments, its output (stdout and stderr) captured;
// the launcher, when given, starts it.
ProgramRun RunProgram(const std::string& arguments, const std::string& launcher = "") {
    const std::string command = launcher + "'" + CORVANE_PROGRAM + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return {-1, "popen failed"};
    }
    std::string output;
    char buffer[512];
    size_t read;
    while ((read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
        output.append(buffer, read);
    }
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Starts the program with the arguments, its output (stdout and stderr) going
// to the file; the child's id.
pid_t StartProgram(const std::vector<std::string>& arguments, const std::string& output) {
    const pid_t child = fork();
    if (child == 0) {
        const int file = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, 1);
        dup2(file, 2);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(CORVANE_PROGRAM));
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(CORVANE_PROGRAM, argv.data());
        _exit(127);
    }
    return child;
}

// Waits for the condition, up to the seconds; whether it came.
bool WaitFor(double seconds, const std::function<bool()>& condition) {
    for (int waited = 0; waited < static_cast<int>(seconds * 20); waited++) {
        if (condition()) {
            return true;
        }
        usleep(50 * 1000);
    }
    return condition();
}

// Waits up to the seconds for the child to end, with its status; a child
// still running then is killed, and the answer is false.
bool WaitForEnd(pid_t child, double seconds, int& status) {
    pid_t ended = 0;
    WaitFor(seconds, [&] {
        ended = waitpid(child, &status, WNOHANG);
        return ended != 0;
    });
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return false;
    }
    return true;
}

std::string WriteScript(const char* name, const char* text) {
    const std::string path = std::string(std::getenv("TMPDIR")) + "/" + name;
    std::ofstream(path) << text;
    return path;
}

TEST_F(CorvaneProgramTest, HeadlessRunOpensRunsSixtyFramesAndEnds) {
    const ProgramRun run = RunProgram("-headless");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("GameApplication::Open(): Corvane 1.00"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("done after 60 frames"), std::string::npos) << run.output;
}

// Debug output (what the developer's debugger would show) stays off the
// console unless asked for; the log file keeps it either way.
TEST_F(CorvaneProgramTest, DebugOutputReachesTheConsoleOnlyWhenAskedFor) {
    const std::string log = _data.UserFolder() + "/Quellant/game/game.txt";
    const ProgramRun quiet = RunProgram("-headless -frames 20");
    EXPECT_EQ(quiet.exitCode, 0) << quiet.output;
    EXPECT_EQ(quiet.output.find("CursorManager::OnLoad()"), std::string::npos) << quiet.output;
    EXPECT_NE(TestSupport::ReadFile(log).find("[DEBUGOUT] CursorManager::OnLoad()"), std::string::npos);

    setenv("CORVANE_DEBUG_OUTPUT", "1", 1);
    const ProgramRun verbose = RunProgram("-headless -frames 20");
    unsetenv("CORVANE_DEBUG_OUTPUT");
    EXPECT_EQ(verbose.exitCode, 0) << verbose.output;
    EXPECT_NE(verbose.output.find("CursorManager::OnLoad()"), std::string::npos) << verbose.output;
}

// A DISPLAY left over from an ssh session names a server that is gone: SDL
// fell back to its offscreen driver and the game ran on unseen until killed.
TEST_F(CorvaneProgramTest, ADisplayThatCannotBeOpenedIsFatal) {
    // A display number no server holds on this machine.
    int number = 99;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
           std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock")) {
        number++;
    }
    const std::string display = ":" + std::to_string(number);
    PlatformTest::EnvScope named("DISPLAY", display.c_str());
    PlatformTest::EnvScope noWayland("WAYLAND_DISPLAY", nullptr);
    PlatformTest::EnvScope anyDriver("SDL_VIDEODRIVER", nullptr);
    const ProgramRun run = RunProgram("-frames 30");
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_NE(run.output.find("Cannot open the display '" + display + "' named by DISPLAY."), std::string::npos)
        << run.output;
}

// A second start says so and ends without opening anything: with code 0 when
// a player started it, with code 1 when it was a scripted run, which used to
// pass without a line played.
TEST_F(CorvaneProgramTest, SecondInstanceSaysSoAndFailsOnlyAScriptedRun) {
    Platform::NamedLock first("Corvane_Brisklow");
    ASSERT_EQ(first.TryAcquire(), Platform::NamedLock::Outcome::Taken);
    const std::string script = WriteScript("never.play", "until level menu_final\n");
    struct Case { std::string arguments; int exitCode; };
    const Case cases[] = {
        {"", 0},
        {"-headless -appname Elsewhere", 0},
        {"-headless -frames 30", 1},
        {"-headless -playthrough '" + script + "'", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProgramRun run = RunProgram(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find("The game already running!"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("GameApplication::Open()"), std::string::npos) << run.output;
    }
}

TEST_F(CorvaneProgramTest, ExitCodes) {
    const std::string failing = WriteScript("failing.play", "wait 2\nexpect console never printed\n");
    const std::string bad = WriteScript("bad.play", "wait 2\nfly away\n");
    const std::string unsafe = WriteScript("unsafe.play", "wait 2\nshot ../escaped\n");
    const std::string shooting = WriteScript("shooting.play", "wait 2\nshot fine\n");
    const std::string notFolder = WriteScript("not-a-folder", "a file\n");
    struct Case { std::string arguments; int exitCode; const char* says; };
    const Case cases[] = {
        {"-headless -frames 3", 0, "done after 3 frames"},
        {"-headless -playthrough '" + failing + "'", 1, "failing.play:2: expected console 'never printed'"},
        {"-headless -playthrough '" + bad + "'", 2, "bad.play:2: unknown command 'fly'"},
        {"-headless -playthrough '" + unsafe + "'", 2, "unsafe.play:2: unsafe shot name"},
        {"-headless -playthrough '" + shooting + "' -shots '" + notFolder + "/shots'", 2, "cannot write"},
        {"-headless -playthrough '" + notFolder + ".missing'", 2, "cannot read"},
        {"-headless -frames none", 2, "-frames"},
        {"-headless -level ../hall", 2, "-level"},
        {"-headless -level a:b", 2, "-level"},
        {"-headless -level", 2, "-level"},
        {"-headless -frames 3 -level nowhere", 3, "level 'nowhere' not found in world database!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProgramRun run = RunProgram(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

TEST_F(CorvaneProgramTest, FirstRunStartsANewGameAndTheNextContinuesIt) {
    const std::string shipped = std::string(CORVANE_DATA_TREE) + "/export/db/game.db4";
    const std::string shippedBefore = TestSupport::ReadFile(shipped);
    const std::string first = WriteScript("first.play",
                                          "until level menu_final\n"
                                          "expect console LevelLoader::Load 4\n"
                                          "switch level hall\n"
                                          "until level hall\n");
    ProgramRun run = RunProgram("-headless -playthrough '" + first + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Switch to level: menu_final"), std::string::npos) << run.output;
    EXPECT_FALSE(TestSupport::ReadFile(_data.ProfileFolder("player_1") + "/world.db4").empty());
    EXPECT_FALSE(TestSupport::ReadFile(_data.ProfileFolder("player_1") + "/player_1.xml").empty());

    // The saved world: the game starts at the menu and remembers the hall.
    const std::string second = WriteScript("second.play",
                                           "until level menu_final\n"
                                           "expect global PreviousLevel hall\n");
    run = RunProgram("-headless -playthrough '" + second + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(TestSupport::ReadFile(shipped), shippedBefore);
}

TEST_F(CorvaneProgramTest, LevelOptionStartsANewGameAtThatLevel) {
    const std::string script = WriteScript("hall.play",
                                           "until level hall\n"
                                           "expect global CurrentLevel hall\n");
    const ProgramRun run = RunProgram("-headless -level hall -playthrough '" + script + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("Switch to level: menu_final"), std::string::npos) << run.output;
}

// The screens by level, and the developer switch read from the command line.
TEST_F(CorvaneProgramTest, StartsOnTheMainMenuAndCheatsTurnCheatModeOn) {
    SeedPlayer();
    const std::string menu = WriteScript("menu.play",
                                         "until level menu_final\n"
                                         "expect interface current MainMenu\n"
                                         "expect interface cheats on\n");
    const ProgramRun cheats = RunProgram("-headless cheats -playthrough '" + menu + "'");
    EXPECT_EQ(cheats.exitCode, 0) << cheats.output;
    const ProgramRun plain = RunProgram("-headless -playthrough '" + menu + "'");
    EXPECT_EQ(plain.exitCode, 1) << plain.output;
    EXPECT_NE(plain.output.find("expected interface cheats 'on', found 'off'"), std::string::npos) << plain.output;
}

// The UI renderer is part of the program: the start-up screens and the main
// menu reach the back buffer. Without it every shot was black.
TEST_F(CorvaneProgramTest, TheScreensReachTheBackBuffer) {
    const std::string shots = std::string(std::getenv("TMPDIR")) + "/program-shots";
    std::filesystem::remove_all(shots);
    const std::string script = WriteScript("shot.play",
                                           "until level menu_final\n"
                                           "wait 30\n"
                                           "shot menu\n");
    const ProgramRun run = RunProgram("-headless -playthrough '" + script + "' -shots '" + shots + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string png = TestSupport::ReadFile(shots + "/menu.png");
    Platform::Gfx::DecodedImage image;
    ASSERT_TRUE(Platform::Gfx::Succeeded(Platform::Gfx::ImageCodec::Decode(png.data(), png.size(), image)));
    ASSERT_EQ(image.width, 1024u);
    bool lit = false;
    for (size_t i = 0; i + 3 < image.pixels.size() && !lit; i += 4) {
        lit = image.pixels[i] != 0 || image.pixels[i + 1] != 0 || image.pixels[i + 2] != 0;
    }
    EXPECT_TRUE(lit) << "the menu shot is black";
}

// The hall play-through ends with a shot of the scene: its backdrop's floor
// and the candle's flame are where the level puts them.
TEST_F(CorvaneProgramTest, TheHallSceneReachesTheBackBuffer) {
    if (!std::filesystem::exists(CORVANE_DATA_TREE "/export_win32/textures/levels/hall/objects.jpg")) {
        GTEST_SKIP() << "the hall's pictures are not in the data tree";
    }
    SeedPlayer();
    const std::string shots = std::string(std::getenv("TMPDIR")) + "/hall-shots";
    std::filesystem::remove_all(shots);
    const ProgramRun run =
        RunProgram("-headless -playthrough '" CORVANE_DEMO_DATA "/playthrough/hall.play' -shots '" + shots + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string png = TestSupport::ReadFile(shots + "/hall.png");
    Platform::Gfx::DecodedImage image;
    ASSERT_TRUE(Platform::Gfx::Succeeded(Platform::Gfx::ImageCodec::Decode(png.data(), png.size(), image)));
    ASSERT_EQ(image.width, 1024u);
    ASSERT_EQ(image.height, 768u);
    // Decoded pixels are B, G, R, A.
    auto pixel = [&image](int x, int y) { return &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4]; };
    const uint8_t* floor = pixel(150, 500);  // left of the rug, above the play screen's bar
    EXPECT_GT(floor[2], floor[0] + 20) << "the floor is brown";
    const uint8_t* flame = pixel(796, 224);
    EXPECT_GT(flame[2], 200) << "the candle's flame is lit";
    EXPECT_GT(flame[1], 120);
    const uint8_t* night = pixel(220, 240);  // a pane of the window
    EXPECT_GT(night[0], night[2] + 25) << "the night sky is blue";
}

// A run that plays on until something ends it from outside (a signal): such an
// end is its script's own, exit code 0. Its frames run once the shot
// "frames-run" lies in the shots folder: the program may take a termination
// signal from then on, where it takes it every frame.
pid_t StartPlayingUntilEnded(const std::string& output, const std::string& shots) {
    std::filesystem::remove_all(shots);
    // Beside the shots: each test's own, as tests run side by side.
    const std::string script = shots + ".play";
    std::ofstream(script) << "until level menu_final\n"
                             "wait 10\n"
                             "shot frames-run\n"
                             "until exit 19000\n";
    return StartProgram({"-headless", "-playthrough", script, "-shots", shots}, output);
}

bool AreFramesRunning(const std::string& shots) {
    return std::filesystem::exists(shots + "/frames-run.png");
}

// Ctrl+C or a termination signal asks the window to close, as its close box
// does: the game saves the world and the profile and ends with code 0. The
// signal comes once frames run: one before them that the start holds up
// beyond the watchdog's time is the held start's test.
TEST_F(CorvaneProgramTest, ATerminationSignalEndsTheGameAfterSaving) {
    const std::string world = _data.ProfileFolder("player_1") + "/world.db4";
    const std::string profile = _data.ProfileFolder("player_1") + "/player_1.xml";
    const std::string output = std::string(std::getenv("TMPDIR")) + "/signalled.txt";
    const std::string shots = std::string(std::getenv("TMPDIR")) + "/signalled-shots";
    const pid_t child = StartPlayingUntilEnded(output, shots);
    ASSERT_GT(child, 0);
    int status = 0;
    bool gone = false;
    const bool running = WaitFor(120.0, [&] {
        gone = waitpid(child, &status, WNOHANG) == child;
        return gone || AreFramesRunning(shots);
    });
    if (!running || gone) {
        if (!gone) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        FAIL() << (gone ? "the game ended by itself" : "no frame ran within two minutes") << "\n"
               << TestSupport::ReadFile(output);
    }
    EXPECT_TRUE(std::filesystem::exists(world));
    kill(child, SIGTERM);
    const bool ended = WaitForEnd(child, 60.0, status);
    const std::string said = TestSupport::ReadFile(output);
    ASSERT_TRUE(ended) << "the signal did not end the game\n" << said;
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "\n"
                                   << said;
    EXPECT_EQ(WEXITSTATUS(status), 0) << said;
    EXPECT_TRUE(std::filesystem::exists(profile));
}

// "-frametimes FILE" is written however a run ends. A player's run in a
// window (here on SDL's unseen driver, asked for by name: no script, no
// frame count, frames paced) ended by a termination signal left the file
// empty: only a scripted or headless run wrote it.
TEST_F(CorvaneProgramTest, APlayersRunEndedByASignalWritesItsFrameTimes) {
    const std::string output = std::string(std::getenv("TMPDIR")) + "/frametimes-run.txt";
    const std::string frameTimes = std::string(std::getenv("TMPDIR")) + "/frametimes.txt";
    // A run's output left from before would pass for this one's.
    std::remove(output.c_str());
    std::remove(frameTimes.c_str());
    pid_t game = 0;
    {
        PlatformTest::EnvScope display("DISPLAY", ":0");
        PlatformTest::EnvScope unseen("SDL_VIDEODRIVER", "offscreen");
        PlatformTest::EnvScope silent("SDL_AUDIODRIVER", "dummy");
        game = StartProgram({"-level", "hall", "-frametimes", frameTimes}, output);
    }
    ASSERT_GT(game, 0);
    int status = 0;
    bool gone = false;
    // Paced frames run once the pace is chosen, at the first frame's end.
    const bool running = WaitFor(120.0, [&] {
        gone = waitpid(game, &status, WNOHANG) == game;
        return gone || TestSupport::ReadFile(output).find("frames paced to") != std::string::npos;
    });
    if (!running || gone) {
        if (!gone) {
            kill(game, SIGKILL);
            waitpid(game, &status, 0);
        }
        FAIL() << (gone ? "the game ended by itself" : "no frame ran within two minutes") << "\n"
               << TestSupport::ReadFile(output);
    }
    kill(game, SIGTERM);
    const bool ended = WaitForEnd(game, 60.0, status);
    const std::string said = TestSupport::ReadFile(output);
    ASSERT_TRUE(ended) << "the signal did not end the game\n" << said;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
    const std::string times = TestSupport::ReadFile(frameTimes);
    EXPECT_EQ(times.rfind("# frame cpu_ms wall_ms level loading\n", 0), 0u) << times;
    // At least one frame's line, and the summary last.
    EXPECT_NE(times.find("\n1 "), std::string::npos) << times;
    EXPECT_NE(times.find("\n# "), std::string::npos) << times;
    EXPECT_NE(said.find("playthrough: "), std::string::npos) << said;
}

// A display server that takes the connection and never answers holds the
// start inside the display library, before the first frame, where the frame
// loop cannot take the request: one SIGTERM still ends the game within
// seconds, saying why. It waited for ever, deaf to the first signal.
TEST_F(CorvaneProgramTest, AStartHeldBeforeItsFirstFrameEndsOnOneSignal) {
    // The game's runtime folder, where it looks for the display's socket, is
    // a short one of its own: below the build tree the socket's address would
    // not fit in a long checkout's path.
    PlatformTest::TempFolder runtime("/tmp");
    const std::string socketPath = runtime / "wayland-silent";
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ASSERT_GE(server, 0);
    ASSERT_EQ(bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(listen(server, 4), 0);

    const std::string output = std::string(std::getenv("TMPDIR")) + "/held-start.txt";
    std::remove(output.c_str());
    pid_t game = 0;
    {
        PlatformTest::EnvScope runtimeFolder("XDG_RUNTIME_DIR", runtime.Path().c_str());
        PlatformTest::EnvScope wayland("WAYLAND_DISPLAY", "wayland-silent");
        PlatformTest::EnvScope noX("DISPLAY", nullptr);
        PlatformTest::EnvScope anyDriver("SDL_VIDEODRIVER", nullptr);
        game = StartProgram({"-frames", "30"}, output);
    }
    ASSERT_GT(game, 0);
    int client = -1;
    const bool connected = WaitFor(120.0, [&] {
        client = accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
        return client >= 0;
    });
    int status = 0;
    bool ended = waitpid(game, &status, WNOHANG) == game;
    if (!ended) {
        kill(game, SIGTERM);
        ended = WaitForEnd(game, 30.0, status);
    }
    if (client >= 0) {
        close(client);
    }
    close(server);
    const std::string said = TestSupport::ReadFile(output);
    ASSERT_TRUE(connected) << "the game never connected to the display\n" << said;
    ASSERT_TRUE(ended) << "still held 30 s after SIGTERM\n" << said;
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "\n"
                                   << said;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM) << said;
    EXPECT_NE(said.find("Asked to end, the game did not answer within 3 seconds: it ends now, without saving.\n"),
              std::string::npos)
        << said;
}

// Two copies on one player's files whose runtime folders differ (a home
// shared by two machines, a session with its own): the second says so and
// ends, as a second start does (a scripted one with code 1), and the first's
// world is left alone. Both played on; a copy that started while the other
// saved took the world for damaged and set it aside.
TEST_F(CorvaneProgramTest, OneUserDataFolderIsPlayedByOneCopyWhateverTheRuntimeFolder) {
    const std::string world = _data.ProfileFolder("player_1") + "/world.db4";
    const std::string output = std::string(std::getenv("TMPDIR")) + "/first-copy.txt";
    std::remove(output.c_str());
    const std::string shots = std::string(std::getenv("TMPDIR")) + "/first-copy-shots";
    const pid_t first = StartPlayingUntilEnded(output, shots);
    ASSERT_GT(first, 0);
    EXPECT_TRUE(WaitFor(120.0, [&] { return std::filesystem::exists(world); }));
    // The lock is where the players' folders are.
    const std::filesystem::path players = std::filesystem::path(_data.ProfileFolder("player_1")).parent_path();
    EXPECT_TRUE(std::filesystem::exists(players / "Corvane_Brisklow.lock"));

    PlatformTest::TempFolder otherRuntime;
    const std::string secondOutput = std::string(std::getenv("TMPDIR")) + "/second-copy.txt";
    pid_t second = 0;
    {
        PlatformTest::EnvScope runtime("XDG_RUNTIME_DIR", otherRuntime.Path().c_str());
        second = StartProgram({"-headless", "-frames", "30"}, secondOutput);
    }
    ASSERT_GT(second, 0);
    int status = 0;
    // Two copies on one world could wait on each other for ever.
    EXPECT_TRUE(WaitForEnd(second, 120.0, status)) << "the second copy did not end";
    const std::string said = TestSupport::ReadFile(secondOutput);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << said;
    EXPECT_NE(said.find("The game already running!"), std::string::npos) << said;
    EXPECT_EQ(said.find("GameApplication::Open()"), std::string::npos) << said;
    EXPECT_TRUE(Platform::FileSystem::ListFiles(_data.ProfileFolder("player_1").c_str(), "world.db4.*").empty());

    // The first copy ends on a signal as a player's would, once its frames run.
    EXPECT_TRUE(WaitFor(120.0, [&] { return AreFramesRunning(shots); })) << TestSupport::ReadFile(output);
    kill(first, SIGTERM);
    ASSERT_TRUE(WaitForEnd(first, 60.0, status)) << "the first copy did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << TestSupport::ReadFile(output);
}

// The words the game says of a world another program holds.
std::string ProgramTestBusyWords(const std::string& world) {
    return "The saved world '" + world +
           "' is in use by another program (database is locked). It is left as it is: end that program, then start "
           "the game again.";
}

// The crash reports beside the program file.
std::vector<std::string> ProgramTestCrashReports() {
    const std::string program = CORVANE_PROGRAM;
    const std::string folder = program.substr(0, program.rfind('/'));
    const std::string name = program.substr(folder.size() + 1);
    return Platform::FileSystem::ListFiles(folder.c_str(), (name + "_*.dmp").c_str());
}

// A player's world as a short run saves it, and the crash reports that stood
// before: what a test of another program's hold compares against.
struct ProgramTestSavedWorld {
    std::string folder;
    std::string world;
    std::string bytes;
    std::vector<std::string> crashReports;
};

void ProgramTestSaveWorld(const std::string& folder, ProgramTestSavedWorld& saved) {
    saved.folder = folder;
    saved.world = folder + "/world.db4";
    const ProgramRun run = RunProgram("-headless -frames 2");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    saved.bytes = TestSupport::ReadFile(saved.world);
    saved.crashReports = ProgramTestCrashReports();
}

// A world another program holds when the game starts, whatever its lock, is
// named in plain words and left as it is: the game ends at once (after one
// while), sets nothing aside and writes no crash report. Only an exclusive
// lock was named so, with a crash report; a writer's or a reader's let the
// game start and end at its first save in the words of a failed row or a
// failed commit.
TEST_F(CorvaneProgramTest, AWorldAnotherProgramHoldsAtTheStartIsNamedInPlainWords) {
    SeedPlayer();
    ProgramTestSavedWorld saved;
    ASSERT_NO_FATAL_FAILURE(ProgramTestSaveWorld(_data.ProfileFolder("player_1"), saved));
    PlatformTest::EnvScope crashReports("CORVANE_NO_CRASH_REPORT", nullptr);
    for (const DbTest::HeldBy& hold : DbTest::kHolds) {
        SCOPED_TRACE(hold.name);
        std::unique_ptr<DbTest::OtherProcess> other = DbTest::HoldWhenTold(saved.world, hold.sql);
        other->Go();
        other->AwaitChild();
        const ProgramRun run = RunProgram("-headless -frames 30");
        other->Go();
        EXPECT_EQ(other->Wait(), 0);
        EXPECT_EQ(run.exitCode, 3) << run.output;
        EXPECT_NE(run.output.find(ProgramTestBusyWords(saved.world)), std::string::npos) << run.output;
        EXPECT_EQ(ProgramTestCrashReports(), saved.crashReports);
        EXPECT_TRUE(Platform::FileSystem::ListFiles(saved.folder.c_str(), "world.db4.*").empty());
        EXPECT_TRUE(TestSupport::ReadFile(saved.world) == saved.bytes) << "the world was written";
    }
}

// A save at a level switch that another program holds up, the hold taken
// once the game plays (about to write the world: the save's first write
// waits; reading it: the save's commit waits), ends the game in time in the
// same plain words, by itself, the world as the last save left it, nothing
// set aside and no crash report. The game said "error in row '0'" or "can't
// commit the save" instead, and two copies saving at once waited on each
// other without end: a play-through's clock stands still while a frame saves.
// (It gives up within a few seconds with or without a signal, so no signal is
// sent here: one signal ending a game held anywhere is the held start's test.)
TEST_F(CorvaneProgramTest, ASaveAnotherProgramHoldsUpEndsTheGameInTimeInPlainWords) {
    SeedPlayer();
    ProgramTestSavedWorld saved;
    ASSERT_NO_FATAL_FAILURE(ProgramTestSaveWorld(_data.ProfileFolder("player_1"), saved));
    PlatformTest::EnvScope crashReports("CORVANE_NO_CRASH_REPORT", nullptr);
    // The player waits on the menu, then takes "play": the hall, behind the
    // loading screen, after the menu's world is saved.
    const std::string script = WriteScript("play.play",
                                           "until level menu_final\n"
                                           "wait 600\n"
                                           "click 512 254\n"
                                           "until level hall\n"
                                           "wait 100000\n");
    for (const DbTest::HeldBy& hold : {DbTest::kHolds[1], DbTest::kHolds[2]}) {
        SCOPED_TRACE(hold.name);
        std::unique_ptr<DbTest::OtherProcess> other = DbTest::HoldWhenTold(saved.world, hold.sql);
        const std::string output = std::string(std::getenv("TMPDIR")) + "/held-up.txt";
        std::remove(output.c_str());
        const pid_t game = StartProgram({"-headless", "-playthrough", script}, output);
        ASSERT_GT(game, 0);
        // The hold is taken while the game stands on the menu, stopped meanwhile.
        ASSERT_TRUE(WaitFor(120.0, [&] { return TestSupport::ReadFile(output).find("Level loaded!") != std::string::npos; }))
            << TestSupport::ReadFile(output);
        kill(game, SIGSTOP);
        other->Go();
        other->AwaitChild();
        kill(game, SIGCONT);
        int status = 0;
        bool ended = false;
        // The save begins as the loading screen comes up.
        WaitFor(120.0, [&] {
            ended = waitpid(game, &status, WNOHANG) == game;
            return ended || TestSupport::ReadFile(output).find("ShowLoadScreen() called") != std::string::npos;
        });
        if (!ended) {
            ended = WaitForEnd(game, 60.0, status);
        }
        other->Go();
        EXPECT_EQ(other->Wait(), 0);
        const std::string said = TestSupport::ReadFile(output);
        ASSERT_TRUE(ended) << "still waiting a minute after the save began\n" << said;
        ASSERT_TRUE(WIFEXITED(status)) << said;
        EXPECT_EQ(WEXITSTATUS(status), 3) << said;
        EXPECT_NE(said.find(ProgramTestBusyWords(saved.world)), std::string::npos) << said;
        EXPECT_EQ(ProgramTestCrashReports(), saved.crashReports);
        EXPECT_TRUE(Platform::FileSystem::ListFiles(saved.folder.c_str(), "world.db4.*").empty());
        EXPECT_EQ(DbTest::RawDb(saved.world).Text("PRAGMA integrity_check"), "ok");
        EXPECT_TRUE(TestSupport::ReadFile(saved.world) == saved.bytes) << "the last save was not kept";
    }
}

// Every trigger row of a database by name: its columns as text. SQLite's own
// file layer reads it: the engine's, which an in-process game of this binary
// made the default, needs an IO server that is gone once that game has closed.
std::map<std::string, std::string> ProgramTestTriggerRows(const std::string& path, std::string& states) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, "unix") != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT Name, _Level, TriggerCategory, Repeat, AlwaysRunning, hex(ConditionBlock), "
                       "hex(ConditionRef), hex(StatementBlock), hex(StatementRef), State FROM \"_Instance_Trigger\"",
                       -1, &statement, nullptr);
    while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
        std::string columns;
        for (int column = 1; column < 9; column++) {
            const unsigned char* text = sqlite3_column_text(statement, column);
            columns += std::string(text != nullptr ? reinterpret_cast<const char*>(text) : "") + "|";
        }
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const unsigned char* state = sqlite3_column_text(statement, 9);
        rows[name] = columns;
        states += name + "=" + (state != nullptr ? reinterpret_cast<const char*>(state) : "") + " ";
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// A new world's saves keep the layout the shipped game database gives its
// tables: no table is dropped, made or altered, so no statement the game has
// compiled on the world expires. Here a first start: a player named, "play",
// the hall, then the garden's end of the game, the credits, the exit. The
// globals and the inventory were laid out otherwise than their managers write
// them and the clocks' table was missing: the first save made all three anew,
// and every statement was compiled again at the first load of the hall; the
// next save made the globals anew once more. The game's end adds a global, and
// made the globals anew again, had it not been shipped.
TEST_F(CorvaneProgramTest, ANewWorldsSavesKeepTheShippedLayout) {
    const std::string script = WriteScript("first_start.play",
                                           "until level menu_final\n"
                                           "wait 2\n"
                                           "type Ann\n"
                                           "key Return\n"
                                           "wait 160\n"
                                           "click 512 254\n"
                                           "until level hall\n"
                                           "wait 30\n"
                                           "switch level garden\n"
                                           "until level garden\n"
                                           "start trigger garden_actions\n"
                                           "until level credits\n"
                                           "expect global FinishGame true\n"
                                           "wait 30\n");
    const ProgramRun run = RunProgram("-headless -playthrough '" + script + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    DbTest::RawDb shipped(std::string(CORVANE_DATA_TREE) + "/export/db/game.db4");
    DbTest::RawDb world(_data.ProfileFolder("player_1") + "/world.db4");
    EXPECT_EQ(world.Text("SELECT Name FROM _Globals"), "Ann");
    EXPECT_EQ(world.Text("SELECT FinishGame FROM _Globals"), "1");
    // The stamp's table is the only schema change, made before the world opens.
    EXPECT_EQ(std::stoi(world.Text("PRAGMA schema_version")), std::stoi(shipped.Text("PRAGMA schema_version")) + 1);
    const char* const tables = "SELECT name, sql FROM sqlite_master WHERE name <> '_Version_' ORDER BY rowid";
    EXPECT_EQ(world.Rows(tables), shipped.Rows(tables));
}

// The demo triggers' play-through, then the world the program saved at exit:
// the one-shot triggers of the levels played are completed, the rest keep
// their shipped state, and no other column changed.
TEST_F(CorvaneProgramTest, TriggersProgressIsSavedAtExit) {
    const ProgramRun run = RunProgram("-headless -playthrough '" CORVANE_DEMO_DATA "/playthrough/triggers.play'");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    std::string shippedStates;
    std::string savedStates;
    const auto shipped = ProgramTestTriggerRows(std::string(CORVANE_DATA_TREE) + "/export/db/game.db4", shippedStates);
    const auto saved = ProgramTestTriggerRows(_data.ProfileFolder("player_1") + "/world.db4", savedStates);
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(saved, shipped);
    for (const char* completed : {"menu_final_start=completed ", "hall_start=completed "}) {
        EXPECT_NE(savedStates.find(completed), std::string::npos) << savedStates;
    }
    for (const char* untouched : {"study_start= ", "credits_start= "}) {
        EXPECT_NE(savedStates.find(untouched), std::string::npos) << savedStates;
    }
}

// A data root without the game's data was reported as one missing file of it
// (the shader dictionary, with a doubled slash in its path): the player must
// learn that the whole tree is not there, where it was looked for and what
// CORVANE_HOME says.
TEST_F(CorvaneProgramTest, AMissingDataTreeSaysWhereItWasLookedFor) {
    PlatformTest::TempFolder empty;
    const std::string programFolder = std::filesystem::path(CORVANE_PROGRAM).parent_path().string();
    const std::string advice = ". Set CORVANE_HOME to the folder that holds the game's data.\n";
    struct Case { const char* home; std::string says; };
    const Case cases[] = {
        {nullptr, "'" + programFolder + "' holds no export_win32 folder (CORVANE_HOME is not set, so the data is "
                  "looked for in the program's folder)" + advice},
        // Set to nothing is not unset: it was said to be.
        {"", "'" + programFolder + "' holds no export_win32 folder (CORVANE_HOME is empty, so the data is "
             "looked for in the program's folder)" + advice},
        {empty.Path().c_str(), "'" + empty.Path() + "' holds no export_win32 folder (CORVANE_HOME is '" + empty.Path() +
                                   "')" + advice},
        {"/no/such/folder/", "'/no/such/folder' does not exist (CORVANE_HOME is '/no/such/folder/')" + advice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.home ? "'" + std::string(c.home) + "'" : "unset");
        PlatformTest::EnvScope home("CORVANE_HOME", c.home);
        const ProgramRun run = RunProgram("-headless -frames 3");
        EXPECT_EQ(run.exitCode, 3) << run.output;
        EXPECT_NE(run.output.find("*** ERROR ***\nApplication: Corvane\nThread: MainThread\nError: The game's data is "
                                  "not there: " + c.says),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("shaders.dic"), std::string::npos) << run.output;
    }
}

// Without a sound device the game plays on silent; it used to say so nowhere
// but in one line of its log.
TEST_F(CorvaneProgramTest, WithoutASoundDeviceTheGameSaysItPlaysSilent) {
    PlatformTest::EnvScope noDriver("SDL_AUDIODRIVER", "no-such-driver");
    const ProgramRun run = RunProgram("-headless -frames 20");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::string says = "No sound device could be opened (";
    const size_t at = run.output.find(says);
    ASSERT_NE(at, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(says, at + 1), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("): the game plays without sound.\n", at), std::string::npos) << run.output;
    const std::string log = TestSupport::ReadFile(_data.UserFolder() + "/Quellant/game/game.txt");
    EXPECT_NE(log.find("[WARNING] " + says), std::string::npos) << log;
}

// A log file that cannot be made left the game silent about it: the game
// plays on, and says once on the terminal which file and why. Here a plain
// file stands where the log's folder should be.
TEST_F(CorvaneProgramTest, ALogFileThatCannotBeMadeIsNamedOnceAndTheGamePlaysOn) {
    std::filesystem::create_directories(_data.UserFolder() + "/Quellant");
    ASSERT_TRUE(TestSupport::WriteFile(_data.UserFolder() + "/Quellant/game", "not a folder"));
    const ProgramRun run = RunProgram("-headless -frames 20");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::string says = "The log file '" + _data.UserFolder() + "/Quellant/game/game.txt' cannot be made (";
    const size_t at = run.output.find(says);
    ASSERT_NE(at, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(says, at + 1), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("): the game goes on without it.\n", at), std::string::npos) << run.output;
}

// The program as a player starts it, to whom the permission bits of the
// player's files hold: root writes and reads through them, so as root it
// keeps its user (and so the files it made) and gives up its capabilities.
ProgramRun RunProgramAsPlayer(const std::string& arguments) {
    return RunProgram(arguments, geteuid() == 0 ? "setpriv --inh-caps=-all --bounding-set=-all " : "");
}

// The player's progress in a world: the level a run left, or empty for a
// new game, whose globals have no previous level yet.
std::string ProgramTestProgress(const std::string& world) {
    DbTest::RawDb db(world);
    if (db.Rows("SELECT name FROM pragma_table_info('_Globals') WHERE name = 'PreviousLevel'").empty()) {
        return "";
    }
    return db.Text("SELECT PreviousLevel FROM _Globals");
}

// What the game does with a player's saved world at the start, by what the
// world is: one it opened and found damaged or old is set aside under that
// reason and a new game begins; one it cannot open at all (no read permission,
// its own or its profile's; a player folder, or the players' folder, it may not
// enter; no write permission, its own or its folder's, also with a save's hot
// journal beside it) or that another program holds is someone's world: named in
// plain words with the reason, exit code 3, no crash report, left as it is with
// its journal and nothing set aside; so is a player folder it may not write
// with no world in it; a missing one is a new game. A world the
// player could not read was set aside as damaged, byte for byte whole, and a
// new game written in its place: the player's progress was gone from the menu.
// A profile the player could not read went aside with the world. A world the
// player could not write passed the look and ended in a fatal error with a
// crash report. A player folder the game could not enter hid the player: the
// start made a new game there and ended in a crash report; so did one it could
// enter but not write, with no world in it.
TEST_F(CorvaneProgramTest, ASavedWorldIsSetAsideOnlyWhenItOpenedAndProvedDamagedOrOld) {
    SeedPlayer();
    const std::string folder = _data.ProfileFolder("player_1");
    const std::string world = folder + "/world.db4";
    const std::string profile = folder + "/player_1.xml";
    const std::string players = folder.substr(0, folder.rfind('/'));
    const ProgramRun first = RunProgram("-headless -level hall -frames 2");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_EQ(ProgramTestProgress(world), "hall");
    const std::string saved = TestSupport::ReadFile(world);
    const std::string savedProfile = TestSupport::ReadFile(profile);
    const std::vector<std::string> crashReports = ProgramTestCrashReports();
    PlatformTest::EnvScope noCrashReportsOff("CORVANE_NO_CRASH_REPORT", nullptr);
    // The files set aside, "<name>.<reason>-<time>".
    const auto setAside = [&folder] {
        std::vector<std::string> aside;
        for (const std::string& name : Platform::FileSystem::ListFiles(folder.c_str(), "*")) {
            if (name.find(".damaged-") != std::string::npos || name.find(".old-") != std::string::npos) {
                aside.push_back(name);
            }
        }
        return aside;
    };

    const std::string journal = world + "-journal";
    const std::string cannotRead = "' cannot be opened: it cannot be read (Permission denied). It is left as it is: "
                                   "let the game read and write it, then start the game again.";
    const std::string cannotWrite = "' cannot be opened: it cannot be written (Permission denied). It is left as it "
                                    "is: let the game read and write it, then start the game again.";
    const std::string folderCannotWrite = "' cannot be opened: its folder cannot be written (Permission denied). It "
                                          "is left as it is: let the game read and write it, then start the game "
                                          "again.";
    const std::string cannotEnter = "' cannot be opened: it cannot be entered (Permission denied). It is left as it "
                                    "is: let the game read and write it, then start the game again.";
    // What a save killed mid-commit leaves: torn pages and a hot journal.
    const auto leaveHotJournal = [&] {
        ASSERT_TRUE(TestSupport::LeaveHotJournal(
            world, "UPDATE _Instance_Item SET Name = Name || '.'; UPDATE _Instance_HotSpot SET Name = Name || '.'"));
        ASSERT_GT(TestSupport::ReadFile(journal).size(), 512u);
    };
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const std::string& file;  // whose mode is set
        mode_t mode;
        const DbTest::HeldBy* heldBy;  // another program holds the world during the run
        int exitCode;
        std::string says;
        const char* asideAs;  // the reason the world is set aside under; null: nothing is
        bool keptAsItWas;     // else a new game took its place
    };
    const Case cases[] = {
        {"no read permission", [] {}, world, 0000, nullptr, 3, "The saved world '" + world + cannotRead, nullptr,
         true},
        {"write only", [] {}, world, 0200, nullptr, 3, "The saved world '" + world + cannotRead, nullptr, true},
        {"read only", [] {}, world, 0444, nullptr, 3, "The saved world '" + world + cannotWrite, nullptr, true},
        {"read only with a hot journal", leaveHotJournal, world, 0444, nullptr, 3,
         "The saved world '" + world + cannotWrite, nullptr, true},
        {"in a folder without write permission", [] {}, folder, 0555, nullptr, 3,
         "The saved world '" + world + folderCannotWrite, nullptr, true},
        {"in a folder without write permission with a hot journal", leaveHotJournal, folder, 0555, nullptr, 3,
         "The saved world '" + world + folderCannotWrite, nullptr, true},
        {"none in a folder without write permission", [&] { std::remove(world.c_str()); }, folder, 0555, nullptr, 3,
         "The player's folder '" + folder + cannotWrite, nullptr, true},
        {"a profile without read permission", [] {}, profile, 0000, nullptr, 3,
         "The player's profile '" + profile + cannotRead, nullptr, true},
        {"a player folder without permissions", [] {}, folder, 0000, nullptr, 3,
         "The player's folder '" + folder + cannotEnter, nullptr, true},
        {"a player folder without search permission", [] {}, folder, 0666, nullptr, 3,
         "The player's folder '" + folder + cannotEnter, nullptr, true},
        {"the players' folder without permissions", [] {}, players, 0000, nullptr, 3,
         "The players' folder '" + players + cannotEnter, nullptr, true},
        {"held by another program", [] {}, world, 0644, &DbTest::kHolds[0], 3, ProgramTestBusyWords(world), nullptr,
         true},
        {"damaged", [&] { truncate(world.c_str(), static_cast<off_t>(saved.size() / 3)); }, world, 0644, nullptr, 0,
         "cannot be used (damaged); kept as '" + world + ".damaged-", "damaged", false},
        {"saved by an earlier build",
         [&] { DbTest::RawDb(world).Exec("UPDATE _Version_ SET Version = 'Mon Jan 30 10:51:33 2012'"); }, world, 0644,
         nullptr, 0, "cannot be used (old); kept as '" + world + ".old-", "old", false},
        {"missing", [&] { std::remove(world.c_str()); }, world, 0644, nullptr, 0, "Switch to level: menu_final",
         nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& aside : setAside()) {
            std::remove((folder + "/" + aside).c_str());
        }
        std::remove(journal.c_str());
        ASSERT_TRUE(TestSupport::WriteFile(world, saved));
        ASSERT_TRUE(TestSupport::WriteFile(profile, savedProfile));
        c.prepare();
        const std::string prepared = TestSupport::ReadFile(world);
        const std::string preparedJournal = TestSupport::ReadFile(journal);
        const std::vector<std::string> preparedFiles = Platform::FileSystem::ListFiles(folder.c_str(), "*");
        // A folder's mode comes back as it was, its search bit with it.
        struct stat before = {};
        before.st_mode = 0644;
        stat(c.file.c_str(), &before);
        chmod(c.file.c_str(), c.mode);
        std::unique_ptr<DbTest::OtherProcess> other;
        if (c.heldBy != nullptr) {
            other = DbTest::HoldWhenTold(world, c.heldBy->sql);
            other->Go();
            other->AwaitChild();
        }
        const ProgramRun run = RunProgramAsPlayer("-headless -frames 2");
        if (other) {
            other->Go();
            EXPECT_EQ(other->Wait(), 0);
        }
        chmod(c.file.c_str(), before.st_mode & 07777);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_EQ(ProgramTestCrashReports(), crashReports);
        const std::vector<std::string> aside = setAside();
        if (c.asideAs == nullptr) {
            EXPECT_EQ(aside, std::vector<std::string>());
        } else {
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(aside[0].rfind(std::string("world.db4.") + c.asideAs + "-", 0), 0u) << aside[0];
            EXPECT_TRUE(TestSupport::ReadFile(folder + "/" + aside[0]) == prepared) << "not the world set aside";
        }
        if (c.keptAsItWas) {
            EXPECT_EQ(Platform::FileSystem::ListFiles(folder.c_str(), "*"), preparedFiles);
            EXPECT_TRUE(TestSupport::ReadFile(profile) == savedProfile) << "the profile was written";
            EXPECT_TRUE(TestSupport::ReadFile(world) == prepared) << "the world was written";
            EXPECT_TRUE(TestSupport::ReadFile(journal) == preparedJournal) << "the journal was played or removed";
        } else {
            EXPECT_EQ(DbTest::RawDb(world).Text("PRAGMA integrity_check"), "ok");
            EXPECT_NE(ProgramTestProgress(world), "hall") << "no new game";
        }
    }
}

// A user data folder so deep that the world's path passes what the database
// layer opens (1016 bytes), once just past it and once near the system's
// limit, where a report naming the path whole is cut: the world is named
// (its path shortened where it is very long) with the reason, exit code 3,
// and left as it is; moved back to a short folder, the player plays on with
// it. The world was set aside as damaged, the start ended all the same ("the
// path is too long"), and back in a short folder the player had a new game;
// near the limit every message was cut mid-path, the reason lost.
TEST_F(CorvaneProgramTest, AWorldWhosePathIsTooLongIsNamedWithTheReasonAndLeftAsItIs) {
    SeedPlayer();
    const std::string shortFolder = _data.UserFolder();
    const ProgramRun first = RunProgram("-headless -level hall -frames 2");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::string reason = "' cannot be opened: its path is too long (";
    const std::string advice = " bytes, at most 1016 fit). It is left as it is: move the user data folder to a "
                               "shorter path, then start the game again.";
    for (const size_t length : {1000u, 4040u}) {
        SCOPED_TRACE(length);
        std::string deep = shortFolder + "/deep";
        while (deep.size() < length) {
            deep += "/" + std::string(200, 'd');
        }
        deep.resize(length);
        std::filesystem::create_directories(deep);
        const std::string saved = TestSupport::ReadFile(shortFolder + "/Quellant/Corvane/player_1/world.db4");
        std::filesystem::rename(shortFolder + "/Quellant", deep + "/Quellant");
        const std::string folder = deep + "/Quellant/Corvane/player_1";
        const std::string world = folder + "/world.db4";
        ProgramRun run;
        {
            PlatformTest::EnvScope deepData("XDG_DATA_HOME", deep.c_str());
            run = RunProgramAsPlayer("-headless -frames 2");
        }
        EXPECT_EQ(run.exitCode, 3) << run.output;
        // Named by its beginning and, right before the reason, its end: a
        // very long one with what lies between left out.
        EXPECT_NE(run.output.find("The saved world '" + world.substr(0, 200)), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(world.substr(world.size() - 200) + reason + std::to_string(world.size()) + advice),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(Platform::FileSystem::ListFiles(folder.c_str(), "world.db4*"), std::vector<std::string>({"world.db4"}));
        EXPECT_TRUE(TestSupport::ReadFile(world) == saved) << "the world was written";

        std::filesystem::rename(deep + "/Quellant", shortFolder + "/Quellant");
        std::filesystem::remove_all(shortFolder + "/deep");
        run = RunProgramAsPlayer("-headless -frames 2");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const std::string back = shortFolder + "/Quellant/Corvane/player_1";
        EXPECT_EQ(Platform::FileSystem::ListFiles(back.c_str(), "world.db4*"), std::vector<std::string>({"world.db4"}));
        EXPECT_EQ(ProgramTestProgress(back + "/world.db4"), "hall") << "a new game";
    }
}

} // namespace
