#include "foundation/console/Win32ConsoleHandler.h"

#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <string>
#include <thread>

#include "foundation/core/CoreServer.h"
#include "foundation/core/SysFunc.h"
#include "platform/EnvScope.h"

namespace {

using Util::String;
using Win32::Win32ConsoleHandler;

TEST(Win32ConsoleHandlerTest, ErrorBlockNamesApplicationAndThread) {
    String anonymous;
    String named;
    String handlerThread;
    std::thread([&] { anonymous = Win32ConsoleHandler::FormatErrorBlock("bad\n"); }).join();
    std::thread([&] {
        Ptr<Core::CoreServer> server = Core::CoreServer::Create();
        server->SetAppName("Corvane");
        Core::SysFunc::SetMyThreadName("IoInterface Thread");
        named = Win32ConsoleHandler::FormatErrorBlock("worse");
    }).join();
    {
        // A thread with no core server of its own (the audio thread) reports
        // for the application whose core server opened the console.
        Ptr<Core::CoreServer> server = Core::CoreServer::Create();
        server->SetAppName("Corvane");
        server->Open();
        std::thread([&] {
            Core::SysFunc::SetMyThreadName("AudioInterface Thread");
            handlerThread = Win32ConsoleHandler::FormatErrorBlock("lost");
        }).join();
        server->Close();
    }
    EXPECT_EQ(anonymous, String("*** ERROR ***\nApplication: ???\nThread: Main\nError: bad\n"));
    EXPECT_EQ(named, String("*** ERROR ***\nApplication: Corvane\nThread: IoInterface Thread\nError: worse"));
    EXPECT_EQ(handlerThread, String("*** ERROR ***\nApplication: Corvane\nThread: AudioInterface Thread\nError: lost"));
}

TEST(Win32ConsoleHandlerTest, PrintsToStandardOutputAndWarnsOnStandardError) {
    // Debug output reaches the terminal only when the developer asks for it.
    PlatformTest::EnvScope debugWanted("CORVANE_DEBUG_OUTPUT", "1");
    Ptr<Win32ConsoleHandler> handler = Win32ConsoleHandler::Create();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    handler->Print("no line end");
    handler->Print(" then more\n");
    handler->Warning("warned");
    Win32ConsoleHandler::SetDebugOutputEnabled(false);
    handler->DebugOut("hidden");
    Win32ConsoleHandler::SetDebugOutputEnabled(true);
    handler->DebugOut("+shown");
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "no line end then more\n");
    EXPECT_EQ(err, "warned+shown");
}

// The box is standard error on this platform: the handler's own copy came
// first, unended, and the box printed the question again right after it.
TEST(Win32ConsoleHandlerTest, ConfirmShowsTheBoxOnceWithEveryLineEnded) {
    struct Case { const char* text; const char* printed; };
    const Case cases[] = {
        {"Can't sqlite open. Path: a.db4 Error: unable to open", "Can't sqlite open. Path: a.db4 Error: unable to open\n"},
        {"sure?\nreally\n", "sure?\nreally\n"},
    };
    Ptr<Win32ConsoleHandler> handler = Win32ConsoleHandler::Create();
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        handler->Confirm(c.text);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed);
    }
}

// The fatal box of this platform is standard error itself: the handler's own
// copy came first, unended, and the box printed the report a second time.
TEST(Win32ConsoleHandlerDeathTest, AFatalReportIsPrintedOnceWithEveryLineEnded) {
    struct Case { const char* text; const char* report; };
    const Case cases[] = {
        {"Failed to open 'a.db4' (no such file)!",
         "*** ERROR ***\nApplication: ???\nThread: MainThread\nError: Failed to open 'a.db4' (no such file)!\n"},
        {"two lines\nended\n", "*** ERROR ***\nApplication: ???\nThread: MainThread\nError: two lines\nended\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Ptr<Win32ConsoleHandler> handler = Win32ConsoleHandler::Create();
        EXPECT_EXIT(handler->Error(c.text), ::testing::ExitedWithCode(3), ::testing::Eq(std::string(c.report)));
    }
}

} // namespace
