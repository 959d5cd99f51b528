/*
 * Inflates single zip entries through the one minizip handle their archive shares. Setup runs
 * while minizip stands on the entry and notes its place and sizes; Read later goes back to that
 * place, then opens, reads and closes the entry. minizip has just one current entry per handle, so
 * the archive's lock covers that whole sequence.
 */
#include "io/ZipFileEntry.h"

#include "foundation/threading/CriticalSection.h"
#include "io/ScopedLock.h"

#include <minizip/unzip.h>

namespace IO {

namespace {

const char* DescribeError(int error) {
    switch (error) {
    case UNZ_CRCERROR:
        return "CRC mismatch";
    case UNZ_BADZIPFILE:
        return "bad zip data";
    case UNZ_ERRNO:
        return "read error";
    case UNZ_PARAMERROR:
        return "bad parameter";
    case UNZ_INTERNALERROR:
        return "internal error";
    case Z_DATA_ERROR:
        return "corrupt compressed data";
    case Z_MEM_ERROR:
        return "out of memory";
    // Other codes get a general word; SetReason prints the number beside it.
    default:
        return "error";
    }
}

// Fills the reason only when the caller wants one: reads in loading loops
// should not format texts they never print.
void SetReason(Util::String* outReason, const char* what, int error) {
    if (outReason != nullptr) {
        outReason->Format("%s (%s, minizip error %d)", what, DescribeError(error), error);
    }
}

} // namespace

void ZipFileEntry::Setup(const Util::StringAtom& name, void* const* zipFileHandle,
                         Core::CriticalSection* archiveLock) {
    _name = name;
    _zipFileHandle = zipFileHandle;
    _archiveLock = archiveLock;

    unzFile handle = *zipFileHandle;
    unz_file_pos position = {};
    if (unzGetFilePos(handle, &position) == UNZ_OK) {
        _positionInDirectory = position.pos_in_zip_directory;
        _fileNumber = position.num_of_file;
    }
    unz_file_info64 info = {};
    // Null buffers of size 0 skip the name, extra field and comment; only the sizes are wanted.
    if (unzGetCurrentFileInfo64(handle, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK) {
        _uncompressedSize = info.uncompressed_size;
        _compressedSize = info.compressed_size;
    }
}

bool ZipFileEntry::Read(void* buffer, uint32_t bufferSize, const Util::String& password,
                        Util::String* outReason) const {
    // An entry that was only default-constructed has no lock to take, so this test must come
    // before the lock.
    if (_archiveLock == nullptr) {
        SetReason(outReason, "entry not set up", UNZ_PARAMERROR);
        return false;
    }
    ScopedLock lock(*_archiveLock);
    unzFile handle = *_zipFileHandle;
    // Tested under the lock, because Discard closes and clears the handle under the same one; an
    // earlier test could pass just before the close.
    if (handle == nullptr) {
        SetReason(outReason, "archive closed", UNZ_PARAMERROR);
        return false;
    }
    unz_file_pos position = {};
    position.pos_in_zip_directory = static_cast<uLong>(_positionInDirectory);
    position.num_of_file = static_cast<uLong>(_fileNumber);
    int result = unzGoToFilePos(handle, &position);
    if (result != UNZ_OK) {
        SetReason(outReason, "cannot find the entry", result);
        return false;
    }
    result = password.IsEmpty() ? unzOpenCurrentFile(handle)
                                : unzOpenCurrentFilePassword(handle, password.AsCharPtr());
    if (result != UNZ_OK) {
        SetReason(outReason, "cannot open the entry", result);
        return false;
    }
    // One call is enough: minizip goes on until the buffer is full or the entry ends. A negative
    // result is an error code, not a count.
    const int bytesRead = unzReadCurrentFile(handle, buffer, bufferSize);
    // minizip checks the CRC of a fully read entry here.
    result = unzCloseCurrentFile(handle);
    // Looked at only after the close, so that a failed read doesn't leave the entry open on the
    // shared handle.
    if (bytesRead < 0) {
        SetReason(outReason, "cannot inflate the entry", bytesRead);
        return false;
    }
    if (result != UNZ_OK) {
        SetReason(outReason, "entry data is damaged", result);
        return false;
    }
    // A buffer larger than the entry gets here without a minizip error: asking for 100 bytes of a
    // 60-byte entry returns 60, which counts as a failure.
    if (static_cast<uint32_t>(bytesRead) != bufferSize) {
        if (outReason != nullptr) {
            outReason->Format("short read: %d of %u bytes", bytesRead, bufferSize);
        }
        return false;
    }
    return true;
}

} // namespace IO
