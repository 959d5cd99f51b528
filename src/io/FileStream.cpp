/*
 * Implements the stream calls on one Win360FSWrapper handle, held from a successful Open until
 * Close. Read, Write and Seek keep _position in step with the handle, while _knownSize caches the
 * size for Eof. Failed writes and flushes meet in FailWrite, which either ends the process or
 * records a reason that turns later ones into no-ops.
 */
#include "io/FileStream.h"

#include "foundation/core/Debug.h"
#include "foundation/memory/Memory.h"

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::FileStream, "FSTR", IO::Stream);

using Win360::Win360FSWrapper;

FileStream::~FileStream() {
    if (IsOpen()) {
        Close();
    }
}

bool FileStream::CanRead() const {
    return true;
}

bool FileStream::CanWrite() const {
    return true;
}

bool FileStream::CanSeek() const {
    return true;
}

bool FileStream::CanBeMapped() const {
    return true;
}

int32_t FileStream::GetSize() const {
    _knownSize = Win360FSWrapper::GetFileSize(_handle);
    return static_cast<int32_t>(_knownSize);
}

int32_t FileStream::GetPosition() const {
    return static_cast<int32_t>(_position);
}

bool FileStream::Open() {
    // A second Open without Close would leak the first handle and its lock.
    if (IsOpen()) {
        Close();
    }
    Stream::Open();
    // Forgets a failure noted during an earlier opening, which would otherwise make Write drop
    // everything.
    _writeFailure = Util::String();
    _handle = Win360FSWrapper::OpenFile(GetURI().GetHostAndLocalPath(), GetAccessMode(), GetAccessPattern(), 0);
    if (_handle == Win360FSWrapper::kNullHandle) {
        // Undoes Stream::Open, so that IsOpen does not report a stream without a handle.
        Stream::Close();
        return false;
    }
    // At the end for AppendAccess, else at the beginning.
    _position = Win360FSWrapper::Tell(_handle);
    _knownSize = Win360FSWrapper::GetFileSize(_handle);
    return true;
}

void FileStream::Close() {
    if (IsMapped()) {
        Unmap();
    }
    if (_handle != Win360FSWrapper::kNullHandle) {
        Win360FSWrapper::CloseFile(_handle);
        _handle = Win360FSWrapper::kNullHandle;
        _position = 0;
        _knownSize = 0;
    }
    Stream::Close();
}

void FileStream::Write(const void* buffer, int32_t count) {
    if (count > 0 && !HasWriteFailed()) {
        if (!Win360FSWrapper::TryWrite(_handle, buffer, static_cast<uint32_t>(count))) {
            FailWrite("IO::FileStream::Write(): WriteFile() failed on");
            return;
        }
        _position += static_cast<uint32_t>(count);
        // Only a write past the old end grows the size: 20 bytes at position 90 of a 100-byte file
        // make it 110.
        if (_position > _knownSize) {
            _knownSize = _position;
        }
    }
}

int32_t FileStream::Read(void* buffer, int32_t count) {
    if (count <= 0) {
        return 0;
    }
    const uint32_t bytesRead = Win360FSWrapper::Read(_handle, buffer, static_cast<uint32_t>(count));
    _position += bytesRead;
    if (bytesRead < static_cast<uint32_t>(count)) {
        // The end, or a file that another writer changed.
        _knownSize = Win360FSWrapper::GetFileSize(_handle);
    }
    return static_cast<int32_t>(bytesRead);
}

void FileStream::Seek(int32_t offset, SeekOrigin origin) {
    Win360FSWrapper::Seek(_handle, offset, origin);
    _position = Win360FSWrapper::Tell(_handle);
}

void FileStream::Flush() {
    if (!HasWriteFailed() && !Win360FSWrapper::Flush(_handle)) {
        FailWrite("IO::FileStream::Flush(): the data did not reach the device for");
    }
}

void FileStream::FailWrite(const char* what) {
    // Fetched before Close and DeleteFile, whose own system calls could replace the last error.
    const Util::String reason = Win360FSWrapper::LastErrorText();
    if (_writeFailuresTolerated) {
        _writeFailure = reason.IsEmpty() ? Util::String("unknown reason") : reason;
        return;
    }
    const Util::String path = GetURI().GetHostAndLocalPath();
    if (_removeWhenWriteFails) {
        // The handle is released before the delete, and the path was copied beforehand for both
        // the delete and the message.
        Close();
        Win360FSWrapper::DeleteFile(path);
    }
    Core::Error("%s '%s': %s", what, path.AsCharPtr(), reason.AsCharPtr());
}

bool FileStream::Eof() const {
    if (_position < _knownSize) {
        return false;
    }
    // Reached only when the cached size is used up. If a file seen as 100 bytes has grown to 120,
    // position 100 is not the end and reading goes on.
    _knownSize = Win360FSWrapper::GetFileSize(_handle);
    return _position >= _knownSize;
}

void* FileStream::Map() {
    CORVANE_ASSERT(!IsMapped());
    const int32_t size = GetSize();
    _mappedContent = Memory::Alloc(Memory::ScratchHeap, static_cast<size_t>(size));
    // Mapping moves the position: once a 500-byte file is read, it stands at 500, and Unmap does
    // not put it back.
    Seek(0, Begin);
    Read(_mappedContent, size);
    Stream::Map();
    return _mappedContent;
}

void FileStream::Unmap() {
    Stream::Unmap();
    Memory::Free(Memory::ScratchHeap, _mappedContent);
    _mappedContent = nullptr;
}

bool FileStream::Truncate(int32_t sizeBytes) {
    // A negative size is refused before the cast, which would turn -1 into 4294967295.
    if (sizeBytes < 0 || !Win360FSWrapper::Truncate(_handle, static_cast<uint32_t>(sizeBytes))) {
        return false;
    }
    _knownSize = static_cast<uint32_t>(sizeBytes);
    return true;
}

} // namespace IO
