#pragma once

#include <cstdint>

namespace Platform {

// POSIX advisory record locks on byte ranges of a file: the locks that
// SQLite's own Unix file layer takes, so that every SQLite client on the
// machine sees them, and the single-instance lock (NamedLock). They belong to
// the open file of the descriptor they are set through, so two descriptors
// are two holders, in one process too, and closing another descriptor of the
// file keeps them. A kernel without such locks gets the process's own, which
// the kernel drops when the process closes any descriptor of the file. For
// those, every descriptor of a regular file that the engine closes goes
// through CloseDescriptor: while the file has a lock descriptor open, the
// descriptor is kept aside and closed together with the lock descriptor.
// Results only.
class RecordLock {
public:
    enum class Kind { Unlock = 0, Read = 1, Write = 2 };
    static constexpr int kInvalid = -1;

    // A descriptor to lock the existing file with: read-write when allowed
    // (write locks need it), else read-only; kInvalid when it cannot be opened.
    // One per file at a time.
    static int Open(const char* path);
    // Closes the lock descriptor and every descriptor of its file kept aside
    // meanwhile; the locks go with them.
    static void Close(int fd);
    // Closes any descriptor, unless it names a file that has a lock
    // descriptor open: that one is kept until the lock descriptor closes.
    static void CloseDescriptor(int fd);
    // Descriptors kept aside for files with a lock descriptor: for tests.
    static int GetNumKeptDescriptors();
    // Device and inode, which tell two names of one file apart from two files;
    // false when there is no such file.
    static bool Identify(const char* path, uint64_t& device, uint64_t& inode);
    // Never waits: false when another holder has a conflicting lock (errno
    // EAGAIN or EACCES), or the system refuses (a write lock on a read-only
    // descriptor, a file system without locks). A length of 0 reaches to
    // the end of the file, however long it grows.
    static bool Set(int fd, int64_t start, int64_t length, Kind kind);
    // Whether another holder has a lock on the range that a write lock would
    // conflict with.
    static bool IsHeldElsewhere(int fd, int64_t start, int64_t length);
};

} // namespace Platform
