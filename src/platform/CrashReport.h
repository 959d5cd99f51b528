#pragma once

#include <cstddef>

namespace Platform {

// Crash reports: a small text file with the signal, the faulting address and a
// backtrace (never memory contents), written when the process crashes or ends
// through the fatal error. The report lies next to the program file; when that
// folder takes no file, in the user's data folder ($XDG_DATA_HOME, else
// ~/.local/share). CORVANE_NO_CRASH_REPORT=1 turns reports off.
class CrashReport {
public:
    struct Stamp {
        int year;
        int month;
        int day;
        int hour;
        int minute;
        int second;
    };

    // Catches SIGSEGV, SIGBUS, SIGFPE and SIGILL on an alternate stack; after the
    // report the signal takes the action that was in place before (the default,
    // or a sanitizer's). Does nothing while the switch is on. programPath names
    // the program file the report is named after; null means the running
    // program (tests pass a file in a temporary folder).
    static void Install(const char* programPath = nullptr);

    static bool IsSwitchedOff();

    // Writes a report of a fatal error with the calling thread's backtrace.
    // Returns whether a file was created; false as well when switched off.
    static bool WriteForFatalError(const char* message);

    // The file name rule: the program's folder, its file name without extension,
    // "_" and the stamp as "%04d-%02d-%02d_%02d-%02d-%02d", then ".dmp". False,
    // with out empty, for an empty path or a name that does not fit.
    static bool MakeFileName(const char* programPath, const Stamp& stamp, char* out, size_t outSize);

    // The file the last report of this process went to, or "".
    static const char* GetLastFileName();
};

} // namespace Platform
