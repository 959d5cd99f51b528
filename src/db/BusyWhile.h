#pragma once

#include <cstdint>

namespace Db {

// The wait for a lock another connection (of this or another program) holds:
// one while of real time, never a play-through's stepped clock, which the
// first wait begins; each wait sleeps a little before the next try. Every wait
// of the database layer for such a lock keeps to one, so none is without end.
class BusyWhile {
public:
    static constexpr double kWhileSec = 2.0;
    static constexpr unsigned kSleepMs = 5;

    // Sleeps kSleepMs and answers true while the while lasts; false, without
    // sleeping, once it is over.
    bool Wait();
    // Whether the while lasts; the first ask begins it.
    bool Lasts();
    // The next wait begins a while of its own.
    void End() { _sinceNs = 0; }

private:
    // When the while began (system nanoseconds); 0: not begun.
    int64_t _sinceNs = 0;
};

} // namespace Db
