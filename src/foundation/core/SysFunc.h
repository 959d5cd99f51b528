#pragma once

namespace Core {

// Process-wide setup and teardown, and the last-resort reporting paths that
// work before the console exists.
class SysFunc {
public:
    // The window class the display device registers the main window under; the
    // informational box minimises a window of this class before it shows.
    static constexpr const char* kMainWindowClass = "Tirrel3::MainWindow";
    static constexpr const char* kErrorTitle = "TIRREL3 SYSTEM ERROR";
    static constexpr const char* kMessageTitle = "TIRREL3 MESSAGE";

    // Runs process setup once; after the first call it is one test of a flag.
    // It runs on the first allocation of any library, so it stays cheap and
    // touches nothing a test could notice.
    static void Setup();
    static bool IsSetUp();
    // Tears the process down in its fixed order and ends it with the code.
    [[noreturn]] static void Exit(int exitCode);
    // The fatal error: prints the text, writes a crash report, exits with code 3.
    [[noreturn]] static void Error(const char* text);
    // While one lives, the error this thread reports is a known condition,
    // nothing that crashed: its fatal error writes no crash report. The report
    // itself may reach Error through the console's handlers; a handler that
    // throws instead (a fuzzer's) unwinds through the mark, and the thread's
    // next error is a plain one again.
    class ConditionMark {
    public:
        ConditionMark();
        ~ConditionMark();
        ConditionMark(const ConditionMark&) = delete;
        ConditionMark& operator=(const ConditionMark&) = delete;
    };
    // The informational box: prints the text and returns.
    static void MessageBox(const char* text);
    static void DebugOut(const char* text);
    // Sleeps for the seconds truncated to whole milliseconds.
    static void Sleep(double seconds);
    // The whole milliseconds Sleep waits for the seconds (never negative).
    static unsigned SleepMilliseconds(double seconds);

    // The calling thread's name, or null when it has not named itself. The
    // pointer is stored, not the characters: they must outlive the thread.
    static const char* GetMyThreadName();
    static void SetMyThreadName(const char* name);

    // The attribute layer stands above the foundation, so it hands in the
    // teardown of its definition registries that exit runs last.
    static void SetAttributeRegistryTeardown(void (*teardown)());

private:
    // Later services plug in here; each is empty until its owner exists.
    static void SetupBlobDataHeap();
    static void StartNetwork();
    static void SetupStringAtomTables();
    static void DestroyStringAtomTables();
    static void DestroyBlobDataHeap();
    static void DestroyAttributeRegistries();

    // The last steps of exit, run after the runtime's exit processing.
    static void FinalExitStep();
};

} // namespace Core
