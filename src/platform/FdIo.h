#pragma once

#include <cstddef>
#include <cstdint>

namespace Platform {

// Whole transfers on a file descriptor. The kernel may move fewer bytes than
// asked (pipes, terminals, signals, non-blocking descriptors); these loops
// carry on until everything moved, the end of input or a real error. Lock
// attempts likewise carry on through signals.
class FdIo {
public:
    // Bytes read; fewer than count only at the end of input; -1 on an error.
    static int64_t ReadAll(int fd, void* buffer, size_t count);
    // True when all count bytes were written.
    static bool WriteAll(int fd, const void* buffer, size_t count);
    // Takes the whole-file lock (operation LOCK_SH or LOCK_EX) without waiting;
    // false when another descriptor holds a lock in the way, or on an error.
    static bool TryLock(int fd, int operation);
};

} // namespace Platform
