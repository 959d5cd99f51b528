#pragma once

#include "db/Sqlite3FileLocks.h"
#include "foundation/core/Ptr.h"
#include "io/Stream.h"
#include "io/URI.h"

#include <sqlite3.h>

namespace Db {

// The open-file record SQLite holds for every file of the engine's file
// layer: an engine stream, the file's locks and what to do when it closes.
// SQLite allocates the record; Open constructs it in place and xClose
// destroys it.
//
// Every read and write is one seek and one stream call, with no buffering
// of its own. A short read fills the rest with zeros and answers
// SQLITE_IOERR_SHORT_READ, as SQLite requires; a write past the end fills
// the gap with zeros. Streams hold at most 2 GiB: a write beyond that
// answers SQLITE_FULL. A write, sync or truncation the file system refuses
// (a full disk, the file-size limit, a device error) ends the process with
// a message naming the file and the reason: the journal keeps the last
// committed state, and the next open rolls it back.
//
// A sync pushes the data to the device; the first sync of a journal this
// connection created also pushes its folder's entry, so that a power loss
// cannot take the journal away from the pages it protects.
struct StreamOsFile {
    sqlite3_file base;  // first: SQLite sees the record as this
    Ptr<IO::Stream> stream;
    Sqlite3FileLocks::Holder locks;
    bool readOnly = false;
    bool deleteOnClose = false;
    bool syncFolder = false;
    IO::URI uri;

    // Opens the stream for the name (null: a memory stream) as the SQLite
    // open flags ask and constructs the record in file. On failure file's
    // methods stay null and nothing needs closing.
    static int Open(const char* name, sqlite3_file* file, int flags, int* outFlags);
    static const sqlite3_io_methods* Methods();
    // The system's words for why the calling thread's last open of a named
    // file was refused (it failed, or one for writing fell back to reading
    // only); empty when it was granted as asked.
    static const char* LastRefusal();
};

} // namespace Db
