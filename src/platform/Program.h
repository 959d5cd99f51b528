#pragma once

#include <cstddef>
#include <cstdint>

namespace Platform {

// What the engine needs to know about, and do to, its own process.
class Program {
public:
    // Copies the full path of the running program file into out, zero-terminated.
    // Returns false (and leaves out empty) when the path cannot be read or does
    // not fit. Safe inside a signal handler.
    static bool GetPath(char* out, size_t outSize);

    // Flushes the C streams and ends the process at once with the code: no
    // exit handlers, no static destructors.
    [[noreturn]] static void Terminate(int exitCode);

    // A write beyond the file-size limit then fails with EFBIG, which the
    // engine reports naming the file, instead of ending the process by
    // signal without a word.
    static void FailWritesBeyondFileSizeLimit();

    // True when the environment variable is set to "1".
    static bool IsSwitchOn(const char* variable);

    // Sets the environment variable for this process and its children unless
    // it is set already (a user's own choice wins).
    static void SetEnvironmentDefault(const char* variable, const char* value);

    // Sleeps for the milliseconds; 0 gives up the rest of the time slice.
    static void SleepMilliseconds(unsigned milliseconds);

    // SIGTERM and SIGINT (Ctrl+C) ask the game to end, as its window's close
    // box does: the frame loop takes the request, and the game saves and
    // ends, however slowly a loaded machine lets it. A watchdog thread ends a
    // game that is held (a display server that never answers, a driver that
    // stalls) with a line on standard error and exit code 128 + the signal's
    // number. It tells held from slow by what the whole game does: the main
    // thread's processor time and, while the main thread waits on another
    // thread of the game (a lock, a condition, a join), every other thread's
    // but the watchdog's; a thread whose work counts that waits on its disk
    // works too (see ProcessWork). Held is a game whose work stands still for
    // kTerminationTakeSeconds while the request is not taken, or for
    // kTerminationEndSeconds once it is; these count from the signal's
    // arrival, the take and the last work seen, not from when the watchdog
    // woke, and a look the watchdog itself was kept from making in time
    // decides nothing (the whole process may have been kept from running).
    // A game whose counted work reaches kTerminationSpinSeconds of processor
    // time without taking the request, or then without ending, is spinning
    // and ends too: counted in processor time, that bound holds however
    // loaded the machine. A second signal ends the process at once. Call on
    // the thread that runs the frames, before the window system, which then
    // keeps its own handlers away; a second call starts no second watchdog.
    static void CatchTerminationSignals();
    static constexpr int kTerminationTakeSeconds = 3;
    static constexpr int kTerminationEndSeconds = 10;
    static constexpr int kTerminationSpinSeconds = 10;
    // A termination signal came since CatchTerminationSignals. Any thread.
    static bool IsTerminationRequested();
    // The frame loop has turned the request into the game's end: from now on
    // the game may stand still for the end's longer time. Any thread.
    static void MarkTerminationRequestTaken();
    // Tests stand in a loaded machine, where the watchdog runs late: it is
    // held this long from its start, before its first wait, so a signal that
    // comes meanwhile finds its wake-up still unread at a late first look.
    // Its times still count from the signal's arrival and from the frame
    // loop's take. Set before CatchTerminationSignals.
    static void SetTerminationWatchdogLag(unsigned milliseconds);

    // What the watchdog makes of its looks at a game asked to end, apart
    // from its clock, its waits and its reading of the game's work, which it
    // is given: tests play its looks through stretches of time a loaded
    // machine never deals alike twice. Times are monotonic milliseconds from
    // the same origin as the arrival's; work is the processor time counted
    // since the signal, in nanoseconds.
    class TerminationReckoning {
    public:
        enum class Verdict { GoesOn, StoodStill, Spun };
        static constexpr int64_t kNotTaken = -1;

        explicit TerminationReckoning(int64_t arrivalMs);
        // A look at nowMs that saw the work counted so far, whether a thread
        // whose work counts is in disk wait, and when the frame loop took the
        // request (kNotTaken before it).
        Verdict Look(int64_t nowMs, int64_t countedNs, bool diskWait, int64_t takenMs);
        // Whether the take was seen: the ending line says which bound ran out.
        bool Taken() const { return _taken; }
        // The watchdog waits until then, unless woken.
        int64_t NextLookMs() const { return _dueMs; }
        // Its wait over at nowMs, early or late: the next look is due no later.
        void WokeAt(int64_t nowMs);

    private:
        int64_t _atMs;             // when the game's work last moved on
        int64_t _workNs = 0;       // the work counted then
        int64_t _stageWorkNs = 0;  // the work counted at the signal or the take
        bool _taken = false;
        int64_t _dueMs;
        int64_t _graceUntilMs = 0;
    };

    // Writes the text to the channel a debugger would show: standard error
    // here, and only with CORVANE_DEBUG_OUTPUT=1 in the environment.
    static void DebugOutput(const char* text);
};

} // namespace Platform
