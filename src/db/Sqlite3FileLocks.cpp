#include "db/Sqlite3FileLocks.h"

#include "foundation/threading/CriticalSection.h"
#include "foundation/util/Dictionary.h"
#include "io/ScopedLock.h"

#include <sqlite3.h>

namespace Db {

namespace {

struct PathLocks {
    int32_t holders = 0;
    int32_t sharedCount = 0;
    bool reserved = false;
    bool pending = false;
    bool exclusive = false;
};

// Made on first use and kept to process exit: a file may close during exit.
Core::CriticalSection& TableLock() {
    static Core::CriticalSection* lock = new Core::CriticalSection();
    return *lock;
}

Util::Dictionary<Util::String, PathLocks*>& LockedPathTable() {
    static auto* table = new Util::Dictionary<Util::String, PathLocks*>();
    return *table;
}

PathLocks* Of(const Sqlite3FileLocks::Holder& holder) {
    return static_cast<PathLocks*>(holder.file);
}

} // namespace

void Sqlite3FileLocks::Attach(Holder& holder, const Util::String& path) {
    IO::ScopedLock lock(TableLock());
    Util::Dictionary<Util::String, PathLocks*>& table = LockedPathTable();
    const int index = table.FindIndex(path);
    PathLocks* locks = nullptr;
    if (index == -1) {
        locks = new PathLocks();
        table.Add(path, locks);
    } else {
        locks = table.ValueAtIndex(index);
    }
    locks->holders++;
    holder = Holder();
    holder.file = locks;
}

void Sqlite3FileLocks::Detach(Holder& holder) {
    Unlock(holder, None);
    PathLocks* locks = Of(holder);
    if (locks == nullptr) {
        return;
    }
    IO::ScopedLock lock(TableLock());
    if (--locks->holders == 0) {
        Util::Dictionary<Util::String, PathLocks*>& table = LockedPathTable();
        for (int i = 0; i < table.Size(); i++) {
            if (table.ValueAtIndex(i) == locks) {
                table.EraseAtIndex(i);
                break;
            }
        }
        delete locks;
    }
    holder = Holder();
}

int Sqlite3FileLocks::Lock(Holder& holder, int32_t level) {
    if (holder.level >= level) {
        return SQLITE_OK;
    }
    PathLocks* locks = Of(holder);
    if (locks == nullptr) {
        holder.level = level;
        return SQLITE_OK;
    }
    IO::ScopedLock lock(TableLock());
    if (holder.level == None) {
        // A pending writer keeps new readers out, so that it gets its turn.
        if (locks->pending || locks->exclusive) {
            return SQLITE_BUSY;
        }
        locks->sharedCount++;
        holder.level = Shared;
        if (level == Shared) {
            return SQLITE_OK;
        }
    }
    if (level == Reserved) {
        if (locks->reserved) {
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
        if (locks->pending) {
            return SQLITE_BUSY;
        }
        locks->pending = true;
        holder.ownsPending = true;
        holder.level = Pending;
    }
    if (locks->sharedCount > 1) {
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
    PathLocks* locks = Of(holder);
    if (locks == nullptr) {
        holder.level = level;
        return SQLITE_OK;
    }
    IO::ScopedLock lock(TableLock());
    if (holder.level == Exclusive) {
        locks->exclusive = false;
    }
    if (holder.ownsPending) {
        locks->pending = false;
        holder.ownsPending = false;
    }
    if (holder.ownsReserved) {
        locks->reserved = false;
        holder.ownsReserved = false;
    }
    if (level == None) {
        locks->sharedCount--;
    }
    holder.level = level;
    return SQLITE_OK;
}

bool Sqlite3FileLocks::IsReserved(const Holder& holder) {
    PathLocks* locks = Of(holder);
    if (locks == nullptr) {
        return holder.level >= Reserved;
    }
    IO::ScopedLock lock(TableLock());
    return locks->reserved || locks->pending || locks->exclusive;
}

int Sqlite3FileLocks::GetNumPaths() {
    IO::ScopedLock lock(TableLock());
    return LockedPathTable().Size();
}

} // namespace Db
