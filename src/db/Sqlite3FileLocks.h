#pragma once

#include "foundation/util/String.h"

#include <cstdint>

namespace Db {

// SQLite's file locks between the connections of this process: none,
// shared, reserved, pending and exclusive, with SQLite's rules (many
// readers; one writer that reserves, then waits for the readers to leave;
// no new reader once a writer is pending). Files are told apart by the path
// SQLite opened them under. Other processes are not seen: the game's
// single-instance check keeps a second game away.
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

    // What one open file holds.
    struct Holder {
        int32_t level = None;
        bool ownsReserved = false;
        bool ownsPending = false;
        void* file = nullptr;  // the shared record of the path; null for files without a name
    };

    // Joins the path's shared record, made on first use. Each Attach needs a Detach.
    static void Attach(Holder& holder, const Util::String& path);
    // Releases every lock the holder has and leaves the path's record.
    static void Detach(Holder& holder);
    // SQLITE_OK or SQLITE_BUSY; a holder without a path only records the level.
    static int Lock(Holder& holder, int32_t level);
    // level is Shared or None.
    static int Unlock(Holder& holder, int32_t level);
    // Whether any connection of the path holds a reserved, pending or exclusive lock.
    static bool IsReserved(const Holder& holder);
    // Paths that have a record: for tests.
    static int GetNumPaths();
};

} // namespace Db
