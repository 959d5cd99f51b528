#pragma once

#include <cstdint>
#include <ctime>

namespace Platform {

// What the threads of this process do, read by a watcher that must tell a
// process at work, however slowly, from one that is held. The work that
// counts is the watched thread's own processor time and, while the watched
// thread waits on another thread of the process (blocked on a futex: a lock,
// a condition, a join), the processor time of every other thread but the
// watcher's. So a thread that always works a little (audio mixing) does not
// make a watched thread held on the outside (a display that never answers)
// count as working, while one waiting on slow threads of its own does. A
// thread whose work counts that is in disk wait (an uninterruptible sleep,
// as in an fsync on a slow disk) works too.
// Reads the kernel's clocks and /proc/self/task with plain system calls into
// buffers of its own: no allocation and no lock, so it goes on while another
// thread holds the allocator's or the C streams' locks. Without /proc only
// the watched thread's own time counts.
class ProcessWork {
public:
    struct Clocks {
        int64_t watchedNs;
        int64_t processNs;
    };
    struct Look {
        int64_t countedNs;  // the work that counted since Begin
        bool diskWait;      // a thread whose work counts is in disk wait now
    };

    // Watches the calling thread. Call before the other methods, before the
    // thread that looks exists.
    void WatchCallingThread();
    // Safe in a signal handler, on any thread; 0 for a clock that cannot be
    // read.
    Clocks ReadClocks() const;
    // On the watcher's thread, which Look then leaves out: the count starts
    // from the clocks read at from.
    void Begin(const Clocks& from);
    // On the watcher's thread: the work since the last look is counted by
    // what the watched thread waits on now.
    Look LookNow();

private:
    bool WatchedWaitsOnThreads() const;
    bool IsAnotherThreadInDiskWait(int watcherTid) const;

    int _watchedTid = 0;
    clockid_t _watchedClock = 0;
    bool _watchedClockKnown = false;
    int64_t _watchedNs = 0;
    int64_t _othersNs = 0;
    int64_t _countedNs = 0;
};

} // namespace Platform
