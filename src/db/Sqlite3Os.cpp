/*
 * Connects SQLite to the engine: its memory comes from the engine heap, and its file, time and
 * sleep calls go through a VFS built on the IO server and the platform layer. Setup installs both
 * once per process, the allocator first, because SQLite accepts one only before it is initialised.
 * From then on SQLite calls the functions in the two tables itself, so they answer in its result
 * codes and keep to its signatures. Opened files are handled by StreamOsFile.
 */
#include "db/Sqlite3Os.h"

#include "db/StreamOsFile.h"
#include "foundation/core/Debug.h"
#include "foundation/memory/Memory.h"
#include "io/IoServer.h"
#include "io/Win360FSWrapper.h"
#include "platform/FileTime.h"
#include "platform/Program.h"
#include "platform/SystemTime.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace Db {

namespace {

// Julian day of 1601-01-01 00:00 UTC, the start of Windows file time.
constexpr double kFileTimeEpochJulianDay = 2305813.5;
// File time counts 100 ns ticks: 86400 seconds times 10,000,000 ticks.
constexpr double kFileTimeTicksPerDay = 8.64e11;
// The same epoch in milliseconds: 2305813.5 days times 86,400,000.
constexpr sqlite3_int64 kFileTimeEpochJulianMs = 199222286400000LL;
constexpr uint64_t kFileTimeTicksPerMs = 10000;

// Every block carries its size in front, so that SQLite's size query is
// exact; 16 bytes keep the block 16-byte aligned.
constexpr size_t kSizeHeaderBytes = 16;

// A size of zero still yields a block, one that consists of the header alone.
void* MemAlloc(int sizeBytes) {
    if (sizeBytes < 0) {
        return nullptr;
    }
    auto* block = static_cast<unsigned char*>(
        Memory::Alloc(Memory::DefaultHeap, static_cast<size_t>(sizeBytes) + kSizeHeaderBytes));
    *reinterpret_cast<size_t*>(block) = static_cast<size_t>(sizeBytes);
    return block + kSizeHeaderBytes;
}

void MemFree(void* pointer) {
    if (pointer != nullptr) {
        Memory::Free(Memory::DefaultHeap, static_cast<unsigned char*>(pointer) - kSizeHeaderBytes);
    }
}

void* MemRealloc(void* pointer, int sizeBytes) {
    if (pointer == nullptr) {
        return MemAlloc(sizeBytes);
    }
    // Null reports failure and leaves the old block untouched, so the caller still owns it.
    if (sizeBytes < 0) {
        return nullptr;
    }
    auto* block = static_cast<unsigned char*>(Memory::Realloc(
        Memory::DefaultHeap, static_cast<unsigned char*>(pointer) - kSizeHeaderBytes,
        static_cast<size_t>(sizeBytes) + kSizeHeaderBytes));
    *reinterpret_cast<size_t*>(block) = static_cast<size_t>(sizeBytes);
    return block + kSizeHeaderBytes;
}

int MemSize(void* pointer) {
    if (pointer == nullptr) {
        return 0;
    }
    return static_cast<int>(*reinterpret_cast<size_t*>(static_cast<unsigned char*>(pointer) - kSizeHeaderBytes));
}

// Rounds up to a multiple of 8: 13 becomes 20 and, with the low three bits cleared, 16; 16 stays
// 16.
int MemRoundup(int sizeBytes) {
    return (sizeBytes + 7) & ~7;
}

int MemInit(void*) {
    return SQLITE_OK;
}

void MemShutdown(void*) {}

// The order is that of SQLite's struct. Init and shutdown do nothing, since the heap belongs to
// the engine and not to SQLite.
const sqlite3_mem_methods kMemMethods = {
    MemAlloc, MemFree, MemRealloc, MemSize, MemRoundup, MemInit, MemShutdown, nullptr,
};

IO::URI FileUri(const char* name) {
    IO::URI uri;
    uri.SetScheme("file");
    uri.SetLocalPath(name);
    return uri;
}

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    return StreamOsFile::Open(name, file, flags, outFlags);
}

int Delete(sqlite3_vfs*, const char* name, int syncFolder) {
    IO::IoServer* ioServer = IO::IoServer::Instance();
    if (ioServer == nullptr) {
        return SQLITE_IOERR_DELETE;
    }
    const IO::URI uri = FileUri(name);
    // Nothing to wait for: SQLite takes this answer as success.
    if (!ioServer->FileExists(uri)) {
        return SQLITE_IOERR_DELETE_NOENT;
    }
    // Another user may hold the file for a moment, so a failed deletion is tried again after a
    // short sleep, with none after the last try. If the file goes but its folder cannot be synced,
    // the result is still an error.
    for (int i = 0; i < Sqlite3Os::kDeleteTries; i++) {
        if (ioServer->DeleteFile(uri)) {
            // A journal's deletion is the commit: it must outlast a power loss.
            return syncFolder == 0 || Sqlite3Os::SyncFolderOf(Util::String(name)) ? SQLITE_OK
                                                                                  : SQLITE_IOERR_DIR_FSYNC;
        }
        if (i + 1 < Sqlite3Os::kDeleteTries) {
            Platform::Program::SleepMilliseconds(Sqlite3Os::kRetrySleepMs);
        }
    }
    return SQLITE_IOERR_DELETE;
}

int Access(sqlite3_vfs*, const char* name, int flags, int* result) {
    *result = 0;
    IO::IoServer* ioServer = IO::IoServer::Instance();
    // Without an IO server the question cannot be answered; an error keeps SQLite from reading the
    // 0 as "no such file".
    if (ioServer == nullptr) {
        return SQLITE_IOERR_ACCESS;
    }
    const IO::URI uri = FileUri(name);
    const bool isFile = ioServer->FileExists(uri);
    switch (flags) {
    case SQLITE_ACCESS_EXISTS:
        *result = isFile ? 1 : 0;
        break;
    case SQLITE_ACCESS_READWRITE:
        // An existing folder counts as writable.
        *result = (isFile && !ioServer->IsReadOnly(uri)) || ioServer->DirectoryExists(uri) ? 1 : 0;
        break;
    default:
        *result = isFile || ioServer->DirectoryExists(uri) ? 1 : 0;
        break;
    }
    return SQLITE_OK;
}

// Names stay as given: the engine's paths are complete already, and a
// journal named after a database must reach the same folder by the same route.
int FullPathname(sqlite3_vfs*, const char* name, int outSize, char* out) {
    const size_t length = std::strlen(name);
    // The terminating zero needs room too: a name of 10 bytes fits from an outSize of 11.
    if (outSize <= 0 || length + 1 > static_cast<size_t>(outSize)) {
        return SQLITE_CANTOPEN;
    }
    std::memcpy(out, name, length + 1);
    return SQLITE_OK;
}

// Null tells SQLite that the library could not be loaded; it then fetches the text from DlError.
void* DlOpen(sqlite3_vfs*, const char*) {
    return nullptr;
}

void DlError(sqlite3_vfs*, int size, char* out) {
    sqlite3_snprintf(size, out, "shared libraries are not loaded");
}

void (*DlSym(sqlite3_vfs*, void*, const char*))(void) {
    return nullptr;
}

void DlClose(sqlite3_vfs*, void*) {}

// SQLite seeds its own generator with this once: the current time is enough.
int Randomness(sqlite3_vfs*, int size, char* out) {
    std::memset(out, 0, static_cast<size_t>(size));
    const Platform::SystemTime now = Platform::SystemTime::UniversalNow();
    const uint16_t fields[8] = {now.year, now.month, now.dayOfWeek, now.day,
                                now.hour, now.minute, now.second, now.milliseconds};
    // The eight fields take 16 bytes; a smaller buffer receives only the first of them.
    std::memcpy(out, fields, std::min(sizeof(fields), static_cast<size_t>(size)));
    return size;
}

int Sleep(sqlite3_vfs*, int microseconds) {
    Platform::Program::SleepMilliseconds(static_cast<unsigned>(microseconds / 1000));
    return microseconds;
}

int CurrentTime(sqlite3_vfs*, double* julianDay) {
    *julianDay = Sqlite3Os::JulianDay(Platform::FileTime::Now());
    return SQLITE_OK;
}

// One day after the epoch the file time is 864,000,000,000; divided by 10000 that adds 86,400,000
// ms, giving 199222372800000.
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* julianMs) {
    *julianMs = kFileTimeEpochJulianMs + static_cast<sqlite3_int64>(Platform::FileTime::Now() / kFileTimeTicksPerMs);
    return SQLITE_OK;
}

int GetLastError(sqlite3_vfs*, int, char*) {
    return 0;
}

// Version 2 of the struct is the one that adds CurrentTimeInt64; the three nulls after it belong
// to version 3. SQLite allocates the size given in the second field for each file it opens. The
// table is not const because registering it writes the link to the next VFS into it.
sqlite3_vfs vfs = {
    2,
    static_cast<int>(sizeof(StreamOsFile)),
    Sqlite3Os::kMaxPathBytes,
    nullptr,
    Sqlite3Os::kVfsName,
    nullptr,
    Open,
    Delete,
    Access,
    FullPathname,
    DlOpen,
    DlError,
    DlSym,
    DlClose,
    Randomness,
    Sleep,
    CurrentTime,
    GetLastError,
    CurrentTimeInt64,
    nullptr,
    nullptr,
    nullptr,
};

} // namespace

void Sqlite3Os::Setup() {
    static std::once_flag once;
    std::call_once(once, [] {
        // SQLite refuses this once it is initialised. That is only a warning, since it then keeps
        // working with the allocator it already has.
        if (sqlite3_config(SQLITE_CONFIG_MALLOC, &kMemMethods) != SQLITE_OK) {
            Core::Warning("Db::Sqlite3Os::Setup(): SQLite was initialised before the engine heap was given to it\n");
        }
        // The 1 makes this the default VFS, so connections that name none use it as well.
        if (sqlite3_initialize() != SQLITE_OK || sqlite3_vfs_register(&vfs, 1) != SQLITE_OK) {
            Core::Error("Db::Sqlite3Os::Setup(): SQLite could not be initialised!");
        }
    });
}

bool Sqlite3Os::SyncFolderOf(const Util::String& path) {
    // The position only tells whether there is a folder part: "save.db" syncs the current folder,
    // while "a/b/save.db" syncs the one that ends at the last slash.
    const int slash = path.FindCharIndex('/', 0);
    if (slash < 0) {
        return Win360::Win360FSWrapper::SyncDirectory(".");
    }
    return Win360::Win360FSWrapper::SyncDirectory(path.ExtractToLastSlash());
}

sqlite3_vfs* Sqlite3Os::GetVfs() {
    return &vfs;
}

// A file time of 0 gives 2305813.5, and 8.64e11 ticks, one day, give 2305814.5.
double Sqlite3Os::JulianDay(uint64_t fileTime) {
    return static_cast<double>(fileTime) / kFileTimeTicksPerDay + kFileTimeEpochJulianDay;
}

} // namespace Db
