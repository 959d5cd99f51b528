/*
 * Checks how a Console passes output on to its attached handlers, and how it takes the Core
 * reports for as long as it exists. RecordingHandler notes its calls in a vector owned by the
 * test, so one journal shared by several handlers shows their order as well as their text. The
 * journal is declared before the console because the handlers keep a reference to it. There is one
 * console per process, so each test has to release its own before the next one creates another.
 */
#include "foundation/console/Console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/console/Win32ConsoleHandler.h"
#include "foundation/core/Debug.h"
#include "foundation/core/Factory.h"

namespace {

using IO::Console;
using IO::ConsoleHandler;
using Util::String;

// Lists every call it gets, tagged with its own name, into a shared journal.
class RecordingHandler : public ConsoleHandler {
public:
    // The input pointer is kept and not copied, so it must outlive the handler; the tests pass
    // literals. Null means that the handler has no input.
    RecordingHandler(const char* name, std::vector<std::string>& journal, const char* input = nullptr)
        : _name(name), _journal(journal), _input(input) {}

    // The base class keeps the state behind IsOpen, so this override and Close must both call it.
    void Open() override {
        ConsoleHandler::Open();
        Note("open", "");
    }
    void Close() override {
        Note("close", "");
        ConsoleHandler::Close();
    }
    void Update() override { Note("update", ""); }
    void Print(const String& text) override { Note("print", text); }
    void Error(const String& text) override { Note("error", text); }
    void Warning(const String& text) override { Note("warning", text); }
    void Confirm(const String& text) override { Note("confirm", text); }
    void DebugOut(const String& text) override { Note("debug", text); }
    bool HasInput() override { return _input != nullptr; }
    String GetInput() override { return String(_input); }

private:
    void Note(const char* call, const String& text) {
        // The second space is added only when there is text, which gives "old open" but "old print
        // p1".
        _journal.push_back(_name + " " + call + (text.IsEmpty() ? "" : " ") + text.AsCharPtr());
    }

    std::string _name;
    std::vector<std::string>& _journal;
    const char* _input;
};

TEST(ConsoleTest, IsRegisteredAndTheProcessWideInstance) {
    EXPECT_EQ(Core::Factory::Instance()->GetClassRtti(String("IO::Console"))->GetFourCC(), Util::FourCC("CNSL"));
    EXPECT_EQ(Core::Factory::Instance()->GetClassRtti(String("IO::ConsoleHandler"))->GetFourCC(),
              Util::FourCC("CONH"));
    EXPECT_EQ(Win32::Win32ConsoleHandler::RTTI.GetParent(), &ConsoleHandler::RTTI);
    // This also fails if an earlier test left its console behind.
    EXPECT_FALSE(Console::HasInstance());
    {
        Ptr<Console> console = Console::Create();
        EXPECT_EQ(Console::Instance(), console.Get());
        EXPECT_TRUE(Core::HasReportSink());
    }
    // Releasing the last reference is enough to remove both the instance and the report sink; no
    // Close is needed.
    EXPECT_FALSE(Console::HasInstance());
    EXPECT_FALSE(Core::HasReportSink());
}

TEST(ConsoleTest, HandsEachReportToEveryHandlerNewestFirst) {
    std::vector<std::string> journal;
    Ptr<Console> console = Console::Create();
    // Attaching opens the handler at once, which is why "old open" comes first although the
    // console itself is never opened.
    console->AttachHandler(new RecordingHandler("old", journal));
    console->AttachHandler(new RecordingHandler("new", journal));
    // The format is filled in before the handlers are called, so both of them get "p1".
    console->Print("p%d", 1);
    console->Print(String("ready"));
    console->Warning("w");
    console->Error("e %s", "x");
    console->Confirm("c");
    console->DebugOut("d");
    console->Update();
    EXPECT_EQ(journal, (std::vector<std::string>{"old open", "new open", "new print p1", "old print p1",
                                                 "new print ready", "old print ready", "new warning w",
                                                 "old warning w", "new error e x", "old error e x", "new confirm c",
                                                 "old confirm c", "new debug d", "old debug d", "new update",
                                                 "old update"}));
}

TEST(ConsoleTest, ReportsGoThroughTheConsoleWhileItExists) {
    std::vector<std::string> journal;
    {
        Ptr<Console> console = Console::Create();
        console->AttachHandler(new RecordingHandler("h", journal));
        Core::Printf("%s=%d\n", "a", 1);
        Core::Warning("careful");
        Core::Confirm("sure?");
        Core::DebugPrintf("dbg");
    }
    // The line end of the printed text is passed on unchanged. No "h close" is expected, because
    // the console was released without Close.
    EXPECT_EQ(journal, (std::vector<std::string>{"h open", "h print a=1\n", "h warning careful", "h confirm sure?",
                                                 "h debug dbg"}));
}

TEST(ConsoleTest, CloseClosesEveryHandlerNewestFirst) {
    std::vector<std::string> journal;
    Ptr<Console> console = Console::Create();
    Ptr<ConsoleHandler> first = new RecordingHandler("1", journal);
    console->AttachHandler(first);
    console->AttachHandler(new RecordingHandler("2", journal));
    console->AttachHandler(new RecordingHandler("3", journal));
    // Drops the three "open" entries, so the journal starts with the removal.
    journal.clear();
    console->RemoveHandler(first);
    console->RemoveHandler(first);   // no longer attached: nothing happens
    EXPECT_FALSE(first->IsOpen());
    // Attaching again reopens the handler and makes it the newest, so Close runs in the order 1,
    // 3, 2.
    console->AttachHandler(first);
    console->Close();
    EXPECT_FALSE(console->IsOpen());
    EXPECT_TRUE(console->GetHandlers().IsEmpty());
    EXPECT_EQ(journal, (std::vector<std::string>{"1 close", "1 open", "1 close", "3 close", "2 close"}));
}

TEST(ConsoleTest, OpenAttachesTheStandardHandler) {
    Ptr<Console> console = Console::Create();
    console->Open();
    EXPECT_TRUE(console->IsOpen());
    // An assertion, because the next lines read element 0.
    ASSERT_EQ(console->GetHandlers().Size(), 1);
    EXPECT_TRUE(console->GetHandlers()[0]->IsA(Win32::Win32ConsoleHandler::RTTI));
    EXPECT_TRUE(console->GetHandlers()[0]->IsOpen());
}

TEST(ConsoleTest, InputComesFromTheFirstHandlerThatHasSome) {
    std::vector<std::string> journal;
    Ptr<Console> console = Console::Create();
    EXPECT_FALSE(console->HasInput());
    // With no handler attached, asking for input gives an empty string instead of failing.
    EXPECT_EQ(console->GetInput(), String(""));
    console->AttachHandler(new RecordingHandler("a", journal, "from a"));
    console->AttachHandler(new RecordingHandler("b", journal, "from b"));
    console->AttachHandler(new RecordingHandler("quiet", journal));
    EXPECT_TRUE(console->HasInput());
    // The newest handler is asked first: "quiet" has nothing, "b" answers, and "a" is not reached
    // although it has input too.
    EXPECT_EQ(console->GetInput(), String("from b"));
}

// Both handlers: the one attached last sees the error before the standard
// handler ends the process with the error block.
TEST(ConsoleDeathTest, AnErrorIsFatalWithTheErrorBlock) {
    std::vector<std::string> journal;
    Ptr<Console> console = Console::Create();
    console->Open();
    // Application and thread names depend on the process, so the pattern accepts any text on those
    // two lines.
    EXPECT_EXIT(Core::Error("broken %d\n", 7), ::testing::ExitedWithCode(3),
                "\\*\\*\\* ERROR \\*\\*\\*\nApplication: [^\n]*\nThread: [^\n]*\nError: broken 7\n");
}

} // namespace
