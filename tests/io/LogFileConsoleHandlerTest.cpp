#include "io/LogFileConsoleHandler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "foundation/console/Console.h"
#include "foundation/core/CoreServer.h"
#include "foundation/core/Debug.h"
#include "io/IoSandbox.h"
#include "io/IoServer.h"
#include "io/MessagePath.h"
#include "platform/EnvScope.h"
#include "platform/FileSystem.h"
#include "support/FailingDisks.h"
#include "support/FileContents.h"

namespace {

using IO::Console;
using IO::LogFileConsoleHandler;

class LogFileConsoleHandlerTest : public ::testing::Test {
protected:
    std::string LogFile() const {
        return _sandbox / "appdata/Quellant/game/game.txt";
    }

    IoTest::Sandbox _sandbox;
    Ptr<IO::IoServer> _server = IO::IoServer::Create();
};

TEST_F(LogFileConsoleHandlerTest, LogsEveryKindWithItsPrefixButNoConfirmations) {
    EXPECT_EQ(LogFileConsoleHandler::GetLogFilePath(), Util::String("user:Quellant/game/game.txt"));
    ASSERT_TRUE(TestSupport::WriteFile(_sandbox / "appdata/old.txt", "x"));
    Ptr<Console> console = Console::Create();
    Ptr<LogFileConsoleHandler> handler = LogFileConsoleHandler::Create();
    console->AttachHandler(handler);
    ASSERT_TRUE(Platform::FileSystem::DirectoryExists((_sandbox / "appdata/Quellant/game").c_str()));

    Core::Printf("plain %d\n", 1);
    Core::Warning("no line end");
    Core::Printf(" continues\n");
    Core::DebugPrintf("dbg\n");
    Core::Confirm("not logged\n");
    console->Error("bad\n");   // without the standard handler the error returns
    // Flushed with the error, before anything closes.
    const std::string expected =
        "plain 1\n[WARNING] no line end continues\n[DEBUGOUT] dbg\n[ERROR] bad\n";
    EXPECT_EQ(TestSupport::ReadFile(LogFile()), expected);
    console->RemoveHandler(handler);
    EXPECT_FALSE(handler->IsOpen());
    Core::Printf("after\n");
    EXPECT_EQ(TestSupport::ReadFile(LogFile()), expected);
}

TEST_F(LogFileConsoleHandlerTest, ReplacesThePreviousLog) {
    const std::string folder = _sandbox / "appdata/Quellant/game";
    ASSERT_TRUE(Platform::FileSystem::CreateDirectory((_sandbox / "appdata/Quellant").c_str()));
    ASSERT_TRUE(Platform::FileSystem::CreateDirectory(folder.c_str()));
    ASSERT_TRUE(TestSupport::WriteFile(LogFile(), "an older and much longer log of the last run\n"));
    {
        Ptr<Console> console = Console::Create();
        console->AttachHandler(LogFileConsoleHandler::Create());
        Core::Printf("new run\n");
        console->Close();
    }
    EXPECT_EQ(TestSupport::ReadFile(LogFile()), "new run\n");
}

TEST_F(LogFileConsoleHandlerTest, IsSilentWithoutAnIoServer) {
    _server = nullptr;
    Ptr<Console> console = Console::Create();
    Ptr<LogFileConsoleHandler> handler = LogFileConsoleHandler::Create();
    console->AttachHandler(handler);
    Core::Printf("%s", "");
    EXPECT_TRUE(handler->IsOpen());
    EXPECT_EQ(TestSupport::ReadFile(LogFile()), "<none>");
}

// A log file that cannot be made at all left the game silent: the terminal
// is told once, naming the file and why, and the game goes on without a log.
// Far down a deep folder, the report named both paths whole and lost its
// reason and its end.
TEST(LogFileConsoleHandlerOpenTest, ALogFileThatCannotBeMadeIsNamedOnceOnTheTerminal) {
    struct Case {
        const char* what;
        // The user's data folder, below the sandbox.
        std::string userFolder;
        // What stands in the log's way, below the user's data folder.
        const char* plainFile;
        const char* folder;
        const char* reason;
    };
    std::string deep = "appdata";
    while (deep.size() < 3700) {
        deep += "/" + std::string(200, 'd');
    }
    const Case cases[] = {
        {"a plain file where the folder goes", "appdata", "Quellant/game", nullptr,
         "/Quellant/game' cannot be made: a file of that name is in its place"},
        {"an over-long name", std::string(300, 'n'), nullptr, nullptr, "its folder '"},
        {"a folder where the file goes", "appdata", nullptr, "Quellant/game/game.txt", "Is a directory"},
        // Named whole, the paths would push the reason out of the report.
        {"a plain file where the folder goes, far down", deep, "Quellant/game", nullptr,
         "/Quellant/game' cannot be made: a file of that name is in its place"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IoTest::Sandbox sandbox;
        const std::string user = sandbox / c.userFolder;
        PlatformTest::EnvScope appData("XDG_DATA_HOME", user.c_str());
        if (c.plainFile != nullptr) {
            const std::string plainFile = user + "/" + c.plainFile;
            ASSERT_TRUE(Platform::FileSystem::CreateDirectories(plainFile.substr(0, plainFile.rfind('/')).c_str()));
            ASSERT_TRUE(TestSupport::WriteFile(plainFile, "x"));
        }
        if (c.folder != nullptr) {
            ASSERT_TRUE(Platform::FileSystem::CreateDirectories((user + "/" + c.folder).c_str()));
        }
        Ptr<IO::IoServer> server = IO::IoServer::Create();
        Ptr<Console> console = Console::Create();
        console->Open();
        testing::internal::CaptureStderr();
        console->AttachHandler(LogFileConsoleHandler::Create());
        Core::Printf("played on\n");
        Core::Warning("later\n");
        console->Close();
        const std::string terminal = testing::internal::GetCapturedStderr();
        const std::string says = "The log file '" +
                                 std::string(IO::MessagePath::Name(Util::String((user + "/Quellant/game/game.txt").c_str()))
                                                 .AsCharPtr()) +
                                 "' cannot be made (";
        const size_t at = terminal.find(says);
        ASSERT_NE(at, std::string::npos) << terminal;
        EXPECT_EQ(terminal.find(says, at + 1), std::string::npos) << terminal;
        EXPECT_NE(terminal.find(c.reason, at), std::string::npos) << terminal;
        EXPECT_NE(terminal.find("): the game goes on without it.\nlater\n", at), std::string::npos) << terminal;
    }
}

// The log is written and flushed before the standard handler ends the process.
// The data folder is fixed so that the parent can read what the child wrote.
TEST(LogFileConsoleHandlerDeathTest, AFatalErrorIsInTheLogBeforeTheProcessEnds) {
    const std::string root = std::string(CORVANE_BUILD_DIR) + "/testhome/rw-fatal-log";
    Platform::FileSystem::CreateDirectory(root.c_str());
    PlatformTest::EnvScope home(Platform::SystemFolders::kHomeOverride, root.c_str());
    PlatformTest::EnvScope appData("XDG_DATA_HOME", (root + "/appdata").c_str());
    const std::string logFile = root + "/appdata/Quellant/game/game.txt";
    // Most of the game's fatal texts have no line end of their own; the log's
    // last line is ended all the same, and never twice.
    for (const char* lineEnd : {"\n", ""}) {
        SCOPED_TRACE(*lineEnd == '\0' ? "text without a line end" : "text with a line end");
        Platform::FileSystem::DeleteFile(logFile.c_str());
        EXPECT_EXIT(
            {
                Ptr<IO::IoServer> server = IO::IoServer::Create();
                Ptr<Console> console = Console::Create();
                console->Open();
                console->AttachHandler(LogFileConsoleHandler::Create());
                Core::Printf("started\n");
                Core::Error("Thing::Load(): broken '%s'%s", "x.xml", lineEnd);
            },
            ::testing::ExitedWithCode(3), "\\*\\*\\* ERROR \\*\\*\\*\nApplication: .*Error: Thing::Load\\(\\): broken 'x.xml'");
        EXPECT_EQ(TestSupport::ReadFile(logFile), "started\n[ERROR] Thing::Load(): broken 'x.xml'\n");
    }
}

// A full disk (here a file-size limit) stops the log from growing. That is
// no reason to end a game: it goes on without its log and says so once, and a
// fatal report keeps its header. The log's own failure ended the game with a
// report that had none. The limit leaves room for the death test's capture of
// standard error, a file too.
TEST(LogFileConsoleHandlerDeathTest, ALogThatCannotGrowIsGivenUpWithOneWarning) {
    const std::string root = std::string(CORVANE_BUILD_DIR) + "/testhome/rw-full-log";
    Platform::FileSystem::CreateDirectory(root.c_str());
    PlatformTest::EnvScope home(Platform::SystemFolders::kHomeOverride, root.c_str());
    PlatformTest::EnvScope appData("XDG_DATA_HOME", (root + "/appdata").c_str());
    const std::string logFile = root + "/appdata/Quellant/game/game.txt";
    const std::string warning = "The log file '" + logFile + "' cannot be written (File too large): the game goes on without it.\n";
    const std::string fill(1000, '.');
    const struct {
        bool fatal;
        int exitCode;
        std::string standardError;
    } cases[] = {
        {false, 0, warning + "warned after it\n"},
        {true, 3,
         warning + "*** ERROR ***\nApplication: Corvane\nThread: MainThread\nError: Thing::Load(): broken 'x.xml'\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fatal ? "fatal" : "print");
        Platform::FileSystem::DeleteFile(logFile.c_str());
        EXPECT_EXIT(
            {
                TestSupport::LimitFileSize(1024);
                // Only the log and standard error are looked at.
                std::freopen("/dev/null", "w", stdout);
                Ptr<Core::CoreServer> core = Core::CoreServer::Create();
                core->SetAppName("Corvane");
                core->Open();
                Ptr<IO::IoServer> server = IO::IoServer::Create();
                IO::Console::Instance()->AttachHandler(LogFileConsoleHandler::Create());
                Core::Printf("started\n%s\n", fill.c_str());
                if (c.fatal) {
                    Core::Error("Thing::Load(): broken '%s'\n", "x.xml");
                }
                Core::Printf("%s\n", fill.c_str());
                Core::Warning("warned after it\n");
                _exit(0);
            },
            ::testing::ExitedWithCode(c.exitCode), ::testing::Eq(c.standardError));
        EXPECT_EQ(TestSupport::ReadFile(logFile).substr(0, 8), "started\n");
    }
}

} // namespace
