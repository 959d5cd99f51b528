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
    return static_cast<int32_t>(Win360FSWrapper::GetFileSize(_handle));
}

int32_t FileStream::GetPosition() const {
    return static_cast<int32_t>(Win360FSWrapper::Tell(_handle));
}

bool FileStream::Open() {
    // A second Open without Close would leak the first handle and its lock.
    if (IsOpen()) {
        Close();
    }
    Stream::Open();
    _handle = Win360FSWrapper::OpenFile(GetURI().GetHostAndLocalPath(), GetAccessMode(), GetAccessPattern(), 0);
    if (_handle == Win360FSWrapper::kNullHandle) {
        Stream::Close();
        return false;
    }
    return true;
}

void FileStream::Close() {
    if (IsMapped()) {
        Unmap();
    }
    if (_handle != Win360FSWrapper::kNullHandle) {
        Win360FSWrapper::CloseFile(_handle);
        _handle = Win360FSWrapper::kNullHandle;
    }
    Stream::Close();
}

void FileStream::Write(const void* buffer, int32_t count) {
    if (count > 0) {
        Win360FSWrapper::Write(_handle, buffer, static_cast<uint32_t>(count));
    }
}

int32_t FileStream::Read(void* buffer, int32_t count) {
    if (count <= 0) {
        return 0;
    }
    return static_cast<int32_t>(Win360FSWrapper::Read(_handle, buffer, static_cast<uint32_t>(count)));
}

void FileStream::Seek(int32_t offset, SeekOrigin origin) {
    Win360FSWrapper::Seek(_handle, offset, origin);
}

void FileStream::Flush() {
    Win360FSWrapper::Flush(_handle);
}

bool FileStream::Eof() const {
    return Win360FSWrapper::Eof(_handle);
}

void* FileStream::Map() {
    CORVANE_ASSERT(!IsMapped());
    const int32_t size = GetSize();
    _mappedContent = Memory::Alloc(Memory::ScratchHeap, static_cast<size_t>(size));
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
    return sizeBytes >= 0 && Win360FSWrapper::Truncate(_handle, static_cast<uint32_t>(sizeBytes));
}

} // namespace IO
