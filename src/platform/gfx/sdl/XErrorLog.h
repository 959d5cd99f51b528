#pragma once

#include <mutex>
#include <set>
#include <string>
#include <tuple>

namespace Platform::Gfx {

// Xlib's process-wide error handlers, made the game's. Xlib's own end the
// process (exit code 1, in Xlib's words) on any request the X server refuses
// and on a lost display. Here a refusal is noted in the game's log, once for
// each kind, and the game goes on; a lost display ends the game with its own
// plain line and exit code 3. Apart from SDL's other calls: the X headers'
// macros must reach no other source.
class XErrorLog {
public:
    // A refused request, by its codes and the error's.
    struct Refusal {
        int request;
        int minor;
        int error;
    };

    // Makes both handlers the game's. Call once SDL's X video runs: its start
    // puts in a handler of its own, and its end puts back the ones it found.
    static void Install();

    // Whether the refusal goes to the log (else only to the debug output):
    // the first of its kind does, unless it is expected. Remembers the kind.
    // Any thread.
    bool TakeNote(const Refusal& refusal);
    // Whether the refusal is one a window manager makes of a request that was
    // sound when made: it unmapped or let go of a window meanwhile.
    static bool IsExpected(const Refusal& refusal);

    // The line for a refusal, with the request's and the error's names.
    static std::string RefusalLine(const Refusal& refusal, const std::string& requestName, const std::string& errorName);
    // The fatal line for a lost display, by the name it was opened with.
    static std::string LostDisplayLine(const char* displayName);

private:
    std::mutex _mutex;
    std::set<std::tuple<int, int, int>> _noted;
};

} // namespace Platform::Gfx
