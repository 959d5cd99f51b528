/*
 * Grants and releases SQLite's lock levels on two layers: counters and flags in a per-file record
 * decide between the connections of this process, and record locks taken through one descriptor
 * decide against other processes. Attach ties a holder to its file's record, Lock and Unlock move
 * its level, and Detach unlocks, leaves the record and destroys it with the last holder. The
 * record's flags are tested before the kernel is asked, because POSIX record locks do not conflict
 * within one process. Records and their table are touched under the table lock.
 */
#include "db/Sqlite3FileLocks.h"

#include "foundation/threading/CriticalSection.h"
#include "foundation/util/Dictionary.h"
#include "io/ScopedLock.h"
#include "platform/RecordLock.h"

#include <sqlite3.h>

namespace Db {

namespace {

using Platform::RecordLock;

struct Sqlite3PathLocks {
    Util::String key;
    Util::String path;
    // Counts attached holders, locked or not; the record lives until it drops to zero.
    int32_t holders = 0;
    // Counts holders at Shared or above, so a writer is included in it. The kernel's read lock is
    // taken when it leaves 0 and given up when it returns there.
    int32_t sharedCount = 0;
    bool reserved = false;
    bool pending = false;
    bool exclusive = false;
    // The descriptor the process's record locks are taken through, opened on
    // the first lock; kInvalid before, and for files no process can lock.
    int lockFd = RecordLock::kInvalid;
    // Makes the open a single attempt: after a failure lockFd stays kInvalid and later locks are
    // kept within the process.
    bool lockFdTried = false;
    // Streams of connections that left early, held open because closing one would drop the
    // process's locks on the file.
    Util::Array<Ptr<IO::Stream>> keptStreams;
};

// Made on first use and kept to process exit: a file may close during exit.
Core::CriticalSection& Sqlite3LocksTableLock() {
    static Core::CriticalSection* lock = new Core::CriticalSection();
    return *lock;
}

Util::Dictionary<Util::String, Sqlite3PathLocks*>& Sqlite3LocksTable() {
    static auto* table = new Util::Dictionary<Util::String, Sqlite3PathLocks*>();
    return *table;
}

Sqlite3PathLocks* Sqlite3LocksOf(const Sqlite3FileLocks::Holder& holder) {
    return static_cast<Sqlite3PathLocks*>(holder.file);
}

// Two names of one file must share a record: the kernel's locks do.
Util::String Sqlite3LocksKey(const Util::String& path) {
    uint64_t device = 0;
    uint64_t inode = 0;
    if (!RecordLock::Identify(path.AsCharPtr(), device, inode)) {
        Util::String key("path:");
        key.Append(path);
        return key;
    }
    Util::String key;
    // Device 5 and inode 42 give "file:5:42", whichever path led there. The "path:" prefix above
    // keeps the fallback keys from matching such a key.
    key.Format("file:%llu:%llu", static_cast<unsigned long long>(device), static_cast<unsigned long long>(inode));
    return key;
}

int Sqlite3LocksFd(Sqlite3PathLocks* locks) {
    if (!locks->lockFdTried) {
        locks->lockFdTried = true;
        locks->lockFd = RecordLock::Open(locks->path.AsCharPtr());
    }
    return locks->lockFd;
}

bool Sqlite3LocksSet(Sqlite3PathLocks* locks, int64_t start, int64_t length, RecordLock::Kind kind) {
    const int fd = Sqlite3LocksFd(locks);
    // Without a descriptor there is nothing to ask the kernel, so the request counts as granted
    // and the record's flags alone decide.
    return fd == RecordLock::kInvalid || RecordLock::Set(fd, start, length, kind);
}

// SQLite's way to a shared lock: a read lock on the pending byte keeps a
// writer from slipping between, then the read lock on the shared range.
bool Sqlite3LocksTakeShared(Sqlite3PathLocks* locks) {
    using L = Sqlite3FileLocks;
    if (!Sqlite3LocksSet(locks, L::kPendingByte, 1, RecordLock::Kind::Read)) {
        return false;
    }
    // The pending byte is released whether or not this succeeds. That cannot drop a pending lock
    // of this process, since Lock comes here only while the record has none.
    const bool shared = Sqlite3LocksSet(locks, L::kSharedFirst, L::kSharedSize, RecordLock::Kind::Read);
    Sqlite3LocksSet(locks, L::kPendingByte, 1, RecordLock::Kind::Unlock);
    return shared;
}

} // namespace

void Sqlite3FileLocks::Attach(Holder& holder, const Util::String& path) {
    const Util::String key = Sqlite3LocksKey(path);
    IO::ScopedLock lock(Sqlite3LocksTableLock());
    Util::Dictionary<Util::String, Sqlite3PathLocks*>& table = Sqlite3LocksTable();
    const int index = table.FindIndex(key);
    Sqlite3PathLocks* locks = nullptr;
    if (index == -1) {
        locks = new Sqlite3PathLocks();
        locks->key = key;
        locks->path = path;
        table.Add(key, locks);
    } else {
        locks = table.ValueAtIndex(index);
    }
    locks->holders++;
    holder = Holder();
    holder.file = locks;
}

Util::Array<Ptr<IO::Stream>> Sqlite3FileLocks::Detach(Holder& holder, const Ptr<IO::Stream>& stream) {
    Util::Array<Ptr<IO::Stream>> toClose;
    // Comes before the table lock is taken below, because Unlock takes that lock itself.
    Unlock(holder, None);
    Sqlite3PathLocks* locks = Sqlite3LocksOf(holder);
    if (locks == nullptr) {
        if (stream.IsValid()) {
            toClose.Append(stream);
        }
        return toClose;
    }
    IO::ScopedLock lock(Sqlite3LocksTableLock());
    holder = Holder();
    if (--locks->holders > 0) {
        if (stream.IsValid()) {
            // With no descriptor the process has no record locks on the file that a close could
            // drop, so the stream need not be kept.
            if (locks->lockFd != RecordLock::kInvalid) {
                locks->keptStreams.Append(stream);
            } else {
                toClose.Append(stream);
            }
        }
        return toClose;
    }
    toClose = locks->keptStreams;
    if (stream.IsValid()) {
        toClose.Append(stream);
    }
    // No lock is left: the descriptor may go.
    RecordLock::Close(locks->lockFd);
    Util::Dictionary<Util::String, Sqlite3PathLocks*>& table = Sqlite3LocksTable();
    table.EraseAtIndex(table.FindIndex(locks->key));
    delete locks;
    return toClose;
}

int Sqlite3FileLocks::Lock(Holder& holder, int32_t level) {
    if (holder.level >= level) {
        return SQLITE_OK;
    }
    Sqlite3PathLocks* locks = Sqlite3LocksOf(holder);
    if (locks == nullptr) {
        holder.level = level;
        return SQLITE_OK;
    }
    IO::ScopedLock lock(Sqlite3LocksTableLock());
    if (holder.level == None) {
        // A pending writer keeps new readers out, so that it gets its turn.
        if (locks->pending || locks->exclusive) {
            return SQLITE_BUSY;
        }
        // Only the first reader of the process asks the kernel; later ones share its read lock and
        // just raise the count.
        if (locks->sharedCount == 0 && !Sqlite3LocksTakeShared(locks)) {
            return SQLITE_BUSY;
        }
        locks->sharedCount++;
        holder.level = Shared;
        if (level == Shared) {
            return SQLITE_OK;
        }
    }
    if (level == Reserved) {
        // A failure here leaves the holder at Shared, also when it came from None in this same
        // call.
        if (locks->reserved || !Sqlite3LocksSet(locks, kReservedByte, 1, RecordLock::Kind::Write)) {
            return SQLITE_BUSY;
        }
        locks->reserved = true;
        holder.ownsReserved = true;
        holder.level = Reserved;
        return SQLITE_OK;
    }
    // Exclusive, by way of pending: the pending lock stays when readers
    // remain, and SQLite asks again.
    if (!holder.ownsPending) {
        if (locks->pending || !Sqlite3LocksSet(locks, kPendingByte, 1, RecordLock::Kind::Write)) {
            return SQLITE_BUSY;
        }
        locks->pending = true;
        holder.ownsPending = true;
        holder.level = Pending;
    }
    // The count includes this holder, so 1 means that no other reader of the process is left. With
    // 2 the answer is busy and the holder stays at Pending; its next try skips the step above and
    // tests the count again.
    if (locks->sharedCount > 1 || !Sqlite3LocksSet(locks, kSharedFirst, kSharedSize, RecordLock::Kind::Write)) {
        return SQLITE_BUSY;
    }
    locks->exclusive = true;
    holder.level = Exclusive;
    return SQLITE_OK;
}

int Sqlite3FileLocks::Unlock(Holder& holder, int32_t level) {
    if (holder.level <= level) {
        return SQLITE_OK;
    }
    Sqlite3PathLocks* locks = Sqlite3LocksOf(holder);
    if (locks == nullptr) {
        holder.level = level;
        return SQLITE_OK;
    }
    IO::ScopedLock lock(Sqlite3LocksTableLock());
    int result = SQLITE_OK;
    if (holder.level == Exclusive) {
        locks->exclusive = false;
        // Back to the read lock every reader of the process shares.
        if (level == Shared &&
            !Sqlite3LocksSet(locks, kSharedFirst, kSharedSize, RecordLock::Kind::Read)) {
            result = SQLITE_IOERR_RDLOCK;
        }
    }
    if (holder.ownsPending) {
        Sqlite3LocksSet(locks, kPendingByte, 1, RecordLock::Kind::Unlock);
        locks->pending = false;
        holder.ownsPending = false;
    }
    if (holder.ownsReserved) {
        Sqlite3LocksSet(locks, kReservedByte, 1, RecordLock::Kind::Unlock);
        locks->reserved = false;
        holder.ownsReserved = false;
    }
    // A holder is counted once however high it climbed, so the count drops only on the way to
    // None, not to Shared.
    if (level == None && --locks->sharedCount == 0) {
        // The length is 2 + 510 = 512 bytes: the pending byte, the reserved byte and the shared
        // range in one call.
        Sqlite3LocksSet(locks, kPendingByte, kSharedFirst + kSharedSize - kPendingByte, RecordLock::Kind::Unlock);
    }
    holder.level = level;
    return result;
}

bool Sqlite3FileLocks::IsReserved(const Holder& holder) {
    Sqlite3PathLocks* locks = Sqlite3LocksOf(holder);
    if (locks == nullptr) {
        return holder.level >= Reserved;
    }
    IO::ScopedLock lock(Sqlite3LocksTableLock());
    // A writer in this process shows in these flags; the kernel is asked only about other
    // processes.
    if (locks->reserved || locks->pending || locks->exclusive) {
        return true;
    }
    const int fd = Sqlite3LocksFd(locks);
    return fd != RecordLock::kInvalid && RecordLock::IsHeldElsewhere(fd, kReservedByte, 1);
}

int Sqlite3FileLocks::GetNumPaths() {
    IO::ScopedLock lock(Sqlite3LocksTableLock());
    return Sqlite3LocksTable().Size();
}

} // namespace Db
