/*
 * Serves SQLite's file callbacks from engine streams. StreamOsFile::Open chooses a stream,
 * constructs the record in the memory SQLite passes in and sets its method table last; SQLite then
 * calls the functions in kMethods with that record until Close destroys it. Named files are also
 * attached to Sqlite3FileLocks, which answers the lock calls and decides at close which streams
 * may really be closed. The reason for a refused open is kept per thread, apart from the record,
 * because a failed open leaves no record to hold it.
 */
#include "db/StreamOsFile.h"

#include "db/Sqlite3Os.h"
#include "foundation/core/Debug.h"
#include "io/FileStream.h"
#include "io/IoServer.h"
#include "io/MemoryStream.h"
#include "io/Win360FSWrapper.h"
#include "platform/Program.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace Db {

namespace {

// Streams count in int32_t, so Write and Truncate test against this before they narrow a 64-bit
// value. A 4096-byte write at 2147479552 would end at 2147483648, one past the limit, and is
// refused.
constexpr sqlite3_int64 kMaxStreamBytes = INT32_MAX;
constexpr int32_t kZeroChunkBytes = 4096;

// Plain bytes: read right after the open that set them, on its thread.
thread_local char streamOsFileRefusal[128] = {};

// Keeps at most 127 bytes, which leaves room for the terminator in the 128-byte buffer.
void StreamOsFileNoteRefusal() {
    const Util::String words = Win360::Win360FSWrapper::LastErrorText();
    const size_t length = std::min(static_cast<size_t>(words.Length()), sizeof(streamOsFileRefusal) - 1);
    std::memcpy(streamOsFileRefusal, words.AsCharPtr(), length);
    streamOsFileRefusal[length] = '\0';
}

// The cast holds because base is the first member and Open constructs the record at the address
// SQLite gave.
StreamOsFile* Self(sqlite3_file* file) {
    return reinterpret_cast<StreamOsFile*>(file);
}

// SQLite's names are native paths already: no assign resolution, and a ':'
// inside them is no scheme.
IO::URI StreamOsFileUri(const char* name) {
    IO::URI uri;
    uri.SetScheme("file");
    uri.SetLocalPath(name);
    return uri;
}

// Sleeps between tries but not after the last one, so a call with one try fails without delay.
bool OpenWithTries(IO::Stream* stream, IO::Stream::AccessMode accessMode, int tries) {
    stream->SetAccessMode(accessMode);
    for (int i = 0; i < tries; i++) {
        if (stream->Open()) {
            return true;
        }
        StreamOsFileNoteRefusal();
        if (i + 1 < tries) {
            Platform::Program::SleepMilliseconds(Sqlite3Os::kRetrySleepMs);
        }
    }
    return false;
}

// Zeros from the stream's end up to offset: a memory stream cannot seek
// past its end, and a file gets the same content either way.
void FillTo(IO::Stream* stream, int32_t offset) {
    // Written in chunks from one shared block: growing a 1000-byte stream to 10000 writes 4096,
    // 4096 and 808 zeros.
    static const unsigned char zeros[kZeroChunkBytes] = {};
    int32_t size = stream->GetSize();
    stream->Seek(0, IO::Stream::End);
    while (size < offset) {
        const int32_t count = std::min(offset - size, kZeroChunkBytes);
        stream->Write(zeros, count);
        size += count;
    }
}

// A stream that does not close at once gets more tries.
bool StreamOsFileCloseStream(IO::Stream* stream) {
    for (int i = 0; i < Sqlite3Os::kCloseTries; i++) {
        stream->Close();
        if (!stream->IsOpen()) {
            return true;
        }
        Platform::Program::SleepMilliseconds(Sqlite3Os::kRetrySleepMs);
    }
    return !stream->IsOpen();
}

int Close(sqlite3_file* file) {
    if (file == nullptr) {
        return SQLITE_IOERR_CLOSE;
    }
    StreamOsFile* self = Self(file);
    bool closed = true;
    // The locks decide: another connection of this process may keep the
    // file, and closing a descriptor would drop the process's locks.
    for (const Ptr<IO::Stream>& stream : Sqlite3FileLocks::Detach(self->locks, self->stream)) {
        // Detach may hand back other streams besides this one. Trouble closing those is not this
        // file's result, so only its own stream can turn the answer into an error.
        const bool own = stream.Get() == self->stream.Get();
        if (!StreamOsFileCloseStream(stream.Get()) && own) {
            closed = false;
        }
    }
    self->stream = nullptr;
    IO::IoServer* ioServer = IO::IoServer::Instance();
    if (self->deleteOnClose && ioServer != nullptr) {
        ioServer->DeleteFile(self->uri);
    }
    // SQLite owns the memory, so the record is destroyed in place and not freed. This must follow
    // the last use of self; the null method table then tells SQLite that nothing is open.
    self->~StreamOsFile();
    file->pMethods = nullptr;
    return closed ? SQLITE_OK : SQLITE_IOERR_CLOSE;
}

int Read(sqlite3_file* file, void* buffer, int count, sqlite3_int64 offset) {
    IO::Stream* stream = Self(file)->stream.Get();
    int32_t got = 0;
    // An offset at or past the end reads nothing and the whole buffer becomes zeros. Reading 4096
    // bytes at 4096 from a 6144-byte stream gives 2048 bytes of data and 2048 zeros.
    if (offset >= 0 && offset < stream->GetSize()) {
        stream->Seek(static_cast<int32_t>(offset), IO::Stream::Begin);
        // A negative result counts as nothing read, which keeps the zero fill below inside the
        // buffer.
        got = std::max(stream->Read(buffer, count), 0);
    }
    if (got < count) {
        // SQLite relies on the zeros: a short read of a page is no error.
        std::memset(static_cast<unsigned char*>(buffer) + got, 0, static_cast<size_t>(count - got));
        return SQLITE_IOERR_SHORT_READ;
    }
    return SQLITE_OK;
}

int Write(sqlite3_file* file, const void* buffer, int count, sqlite3_int64 offset) {
    StreamOsFile* self = Self(file);
    if (self->readOnly) {
        return SQLITE_READONLY;
    }
    if (offset < 0 || offset + count > kMaxStreamBytes) {
        return SQLITE_FULL;
    }
    IO::Stream* stream = self->stream.Get();
    // An offset equal to the size is a plain append and needs no fill.
    if (offset > stream->GetSize()) {
        FillTo(stream, static_cast<int32_t>(offset));
    }
    stream->Seek(static_cast<int32_t>(offset), IO::Stream::Begin);
    stream->Write(buffer, count);
    return SQLITE_OK;
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    StreamOsFile* self = Self(file);
    if (self->readOnly || size < 0 || size > kMaxStreamBytes) {
        return SQLITE_IOERR_TRUNCATE;
    }
    IO::Stream* stream = self->stream.Get();
    const int32_t newSize = static_cast<int32_t>(size);
    if (stream->IsA(IO::FileStream::RTTI)) {
        // Core::Error ends the process, so SQLITE_OK below means the size was set.
        if (!static_cast<IO::FileStream*>(stream)->Truncate(newSize)) {
            const Util::String reason = Win360::Win360FSWrapper::LastErrorText();
            Core::Error("Db::StreamOsFile: can't set the size of '%s': %s",
                        stream->GetURI().GetHostAndLocalPath().AsCharPtr(), reason.AsCharPtr());
        }
        return SQLITE_OK;
    }
    if (stream->IsA(IO::MemoryStream::RTTI)) {
        // Growing goes through FillTo, so the added bytes are written as zeros.
        if (newSize > stream->GetSize()) {
            FillTo(stream, newSize);
        } else {
            stream->SetSize(newSize);
        }
        return SQLITE_OK;
    }
    return SQLITE_IOERR_TRUNCATE;
}

int Sync(sqlite3_file* file, int) {
    StreamOsFile* self = Self(file);
    // A failure is fatal inside, naming the file.
    self->stream->Flush();
    // The file's own data is flushed first, then its folder entry, which is pushed once per open
    // record.
    if (self->syncFolder) {
        self->syncFolder = false;
        if (!Sqlite3Os::SyncFolderOf(self->uri.GetHostAndLocalPath())) {
            return SQLITE_IOERR_DIR_FSYNC;
        }
    }
    return SQLITE_OK;
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    *size = Self(file)->stream->GetSize();
    return SQLITE_OK;
}

int Lock(sqlite3_file* file, int level) {
    return Sqlite3FileLocks::Lock(Self(file)->locks, level);
}

int Unlock(sqlite3_file* file, int level) {
    return Sqlite3FileLocks::Unlock(Self(file)->locks, level);
}

int CheckReservedLock(sqlite3_file* file, int* reserved) {
    *reserved = Sqlite3FileLocks::IsReserved(Self(file)->locks) ? 1 : 0;
    return SQLITE_OK;
}

// SQLITE_NOTFOUND is the standard answer for an operation the file layer does not handle; SQLite
// then carries on without it.
int FileControl(sqlite3_file*, int, void*) {
    return SQLITE_NOTFOUND;
}

// Zero leaves the choice to SQLite, which falls back to its default sector size.
int SectorSize(sqlite3_file*) {
    return 0;
}

// Promises nothing special about the device, such as atomic writes, so SQLite takes its full
// journal and sync steps.
int DeviceCharacteristics(sqlite3_file*) {
    return 0;
}

// The entries are positional and must keep the order of sqlite3_io_methods. The six nulls at the
// end are the shared-memory and memory-mapping methods of versions 2 and 3, which SQLite does not
// call at version 1.
const sqlite3_io_methods kMethods = {
    1,  // no shared memory: SQLite refuses the WAL journal and keeps rollback journals
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

} // namespace

const sqlite3_io_methods* StreamOsFile::Methods() {
    return &kMethods;
}

// Points into the calling thread's buffer: the next named open on that thread changes the text, so
// copy it to keep it.
const char* StreamOsFile::LastRefusal() {
    return streamOsFileRefusal;
}

int StreamOsFile::Open(const char* name, sqlite3_file* file, int flags, int* outFlags) {
    // SQLite calls xClose even after a failed xOpen if the methods are set, so they are cleared
    // before the first early return.
    file->pMethods = nullptr;
    Ptr<IO::Stream> stream;
    IO::URI uri;
    bool readOnly = false;
    if (name == nullptr) {
        // A temporary file SQLite does not name: it lives in memory and goes with its stream.
        stream = IO::MemoryStream::Create();
        stream->SetAccessMode(IO::Stream::ReadWriteAccess);
        stream->Open();
    } else {
        IO::IoServer* ioServer = IO::IoServer::Instance();
        if (ioServer == nullptr) {
            return SQLITE_CANTOPEN;
        }
        uri = StreamOsFileUri(name);
        streamOsFileRefusal[0] = '\0';
        const bool mayCreate = (flags & SQLITE_OPEN_CREATE) != 0;
        // Without the create flag a missing file must stay missing, so this is settled before a
        // stream is opened for writing.
        if ((flags & SQLITE_OPEN_READWRITE) != 0 && !mayCreate && !ioServer->FileExists(uri)) {
            return SQLITE_CANTOPEN;
        }
        stream = ioServer->CreateStream(uri);
        stream->SetAccessPattern(IO::Stream::Random);
        if ((flags & SQLITE_OPEN_READONLY) != 0) {
            readOnly = true;
            if (!OpenWithTries(stream.Get(), IO::Stream::ReadAccess, 1)) {
                return SQLITE_CANTOPEN;
            }
        } else if ((flags & SQLITE_OPEN_EXCLUSIVE) != 0) {
            // SQLite asks for exclusive access when it means to create the file, so there is no
            // fallback to reading here, only more tries.
            if (!OpenWithTries(stream.Get(), IO::Stream::ReadWriteAccess, Sqlite3Os::kExclusiveOpenTries)) {
                return SQLITE_CANTOPEN;
            }
        } else if (!OpenWithTries(stream.Get(), IO::Stream::ReadWriteAccess, 1)) {
            // A read-only file, or one a mounted archive holds: read it.
            readOnly = true;
            if (!OpenWithTries(stream.Get(), IO::Stream::ReadAccess, 1)) {
                return SQLITE_CANTOPEN;
            }
        }
    }

    // No step after this returns a failure, so a constructed record is always one SQLite will
    // close.
    StreamOsFile* self = new (file) StreamOsFile();
    self->stream = stream;
    self->readOnly = readOnly;
    self->deleteOnClose = name != nullptr && (flags & SQLITE_OPEN_DELETEONCLOSE) != 0;
    const int journals = SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL | SQLITE_OPEN_WAL;
    // Only a journal that this open may create qualifies; a main database opened with the same
    // create flag does not.
    self->syncFolder = name != nullptr && !readOnly && (flags & journals) != 0 && (flags & SQLITE_OPEN_CREATE) != 0;
    self->uri = uri;
    if (name != nullptr) {
        Sqlite3FileLocks::Attach(self->locks, Util::String(name));
    }
    self->base.pMethods = &kMethods;
    // Tells SQLite when writing fell back to reading. Flags 0x106 (main database, create,
    // read-write) come back as 0x105, with the read-write bit swapped for read-only.
    if (outFlags != nullptr) {
        *outFlags = readOnly ? ((flags & ~SQLITE_OPEN_READWRITE) | SQLITE_OPEN_READONLY) : flags;
    }
    return SQLITE_OK;
}

} // namespace Db
