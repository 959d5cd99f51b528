#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/util/Array.h"
#include "foundation/util/String.h"
#include "io/Stream.h"

#include <cstdint>

namespace Db {

// SQLite's file locks: none, shared, reserved, pending and exclusive, with
// SQLite's rules (many readers; one writer that reserves, then waits for the
// readers to leave; no new reader once a writer is pending).
//
// Between the connections of this process a table keeps them, one record
// per file. Towards other processes each record holds the POSIX record locks
// SQLite's own Unix file layer takes, on the bytes its file format names, so
// that the sqlite3 tool or any other SQLite client and the engine answer
// "busy" to each other instead of taking a live journal for a crashed one.
// Those locks belong to the process, hence one set per file; and since
// closing any descriptor of a file drops them all, a connection that leaves
// while others keep the file hands its stream to the record, which closes it
// when the last one leaves. Files that are no local file (archive entries)
// are kept apart within the process only.
//
// Any thread may call; one lock guards the table.
class Sqlite3FileLocks {
public:
    // SQLite's lock levels.
    enum Level : int32_t {
        None = 0,
        Shared = 1,
        Reserved = 2,
        Pending = 3,
        Exclusive = 4,
    };

    // The bytes SQLite's file format locks, far beyond any page it writes.
    static constexpr int64_t kPendingByte = 0x40000000;
    static constexpr int64_t kReservedByte = kPendingByte + 1;
    static constexpr int64_t kSharedFirst = kPendingByte + 2;
    static constexpr int64_t kSharedSize = 510;

    // What one open file holds.
    struct Holder {
        int32_t level = None;
        bool ownsReserved = false;
        bool ownsPending = false;
        void* file = nullptr;  // the shared record of the file; null for files without a name
    };

    // Joins the file's shared record, made on first use. Each Attach needs a Detach.
    static void Attach(Holder& holder, const Util::String& path);
    // Releases every lock the holder has and leaves the record. Returns the
    // streams to close now: the holder's own, unless other connections keep
    // the file, and those kept earlier once the last connection leaves.
    static Util::Array<Ptr<IO::Stream>> Detach(Holder& holder, const Ptr<IO::Stream>& stream);
    // SQLITE_OK or SQLITE_BUSY; a holder without a path only records the level.
    static int Lock(Holder& holder, int32_t level);
    // level is Shared or None.
    static int Unlock(Holder& holder, int32_t level);
    // Whether any connection of this or another process holds a reserved,
    // pending or exclusive lock on the file.
    static bool IsReserved(const Holder& holder);
    // Files that have a record: for tests.
    static int GetNumPaths();
};

} // namespace Db
