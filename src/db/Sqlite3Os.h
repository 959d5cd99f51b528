#pragma once

#include "foundation/util/String.h"

#include <cstdint>

struct sqlite3_vfs;

namespace Db {

// SQLite's view of the system, supplied by the engine: every file SQLite
// opens is a stream from the calling thread's IO server (so assigns and
// mounted archives apply, and that server must exist before a database
// opens), files without a name are memory streams, every block of memory
// comes from the Default heap, and the clock is the engine's.
//
// Read-write opens that fail fall back to read-only; exclusive opens retry
// kExclusiveOpenTries times and deletes kDeleteTries times, kRetrySleepMs
// apart, but a file that is not there answers at once. No shared library can
// be loaded through it, so SQLite extensions never load. Syncs reach the
// device, and a journal's creation and deletion reach its folder's entries
// when SQLite asks, as SQLite's own Unix layer does.
class Sqlite3Os {
public:
    static constexpr const char* kVfsName = "corvane";
    static constexpr int kMaxPathBytes = 1024;
    static constexpr int kExclusiveOpenTries = 3;
    static constexpr int kDeleteTries = 4;
    static constexpr int kCloseTries = 4;
    static constexpr unsigned kRetrySleepMs = 100;

    // Once per process, before anything else initialises SQLite: the memory
    // methods, then this layer as SQLite's default. Later calls do nothing.
    static void Setup();
    static sqlite3_vfs* GetVfs();

    // Pushes the entries of the folder that holds the file to the device.
    static bool SyncFolderOf(const Util::String& path);

    // The Julian day number of a Windows file time (100 ns since 1601, UTC).
    static double JulianDay(uint64_t fileTime);
};

} // namespace Db
