#include "io/ZipFileFunc.h"

#include "foundation/core/Debug.h"
#include "io/FileStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace IO {

namespace {

// minizip 1.1 reads every header field a byte at a time. Straight on a file
// stream that is a system call per byte, some 150 for each entry opened, so
// the handle minizip holds is the file stream with a read-ahead block: tell
// and seek only move the position, and the stream is read a block at a time.
// The archive does not change while it is open, so its size is taken once:
// a damaged header that points past the end (an extra field of 64 KB read a
// byte at a time) reads nothing without asking the file system each time.
class ArchiveFile {
public:
    static constexpr int32_t kBlockSize = 4096;

    explicit ArchiveFile(const Ptr<Stream>& stream) : _stream(stream), _size(stream->GetSize()) {}
    ~ArchiveFile() { _stream->Close(); }
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    int64_t GetPosition() const { return _position; }
    int64_t GetSize() const { return _size; }
    void SetPosition(int64_t position) { _position = position; }

    int64_t Read(unsigned char* buffer, int64_t size) {
        int64_t done = 0;
        while (done < size && _position < _size) {
            const int64_t offset = _position - _blockStart;
            if (offset >= 0 && offset < _blockLength) {
                const int64_t count = std::min(size - done, _blockLength - offset);
                std::memcpy(buffer + done, _block + offset, static_cast<size_t>(count));
                done += count;
                _position += count;
                continue;
            }
            // A large read goes straight into the caller's buffer.
            const int64_t left = size - done;
            if (left >= kBlockSize) {
                const int32_t count = ReadAt(_position, buffer + done, static_cast<int32_t>(left));
                done += count;
                _position += count;
                break;
            }
            _blockStart = _position;
            _blockLength = ReadAt(_position, _block, kBlockSize);
            if (_blockLength == 0) {
                break;
            }
        }
        return done;
    }

private:
    int32_t ReadAt(int64_t position, unsigned char* buffer, int32_t count) {
        if (position > INT32_MAX) {
            return 0;
        }
        // Only this object moves the stream, so it knows where the stream is
        // without asking the file system.
        if (_streamPosition != position) {
            _stream->Seek(static_cast<int32_t>(position), Stream::Begin);
            _streamPosition = position;
        }
        const int32_t bytesRead = _stream->Read(buffer, count);
        if (bytesRead <= 0) {
            // Position unknown after a failed read: seek before the next one.
            _streamPosition = -1;
            return 0;
        }
        _streamPosition += bytesRead;
        return bytesRead;
    }

    Ptr<Stream> _stream;
    const int64_t _size;
    int64_t _position = 0;
    int64_t _streamPosition = 0;
    int64_t _blockStart = 0;
    int64_t _blockLength = 0;
    unsigned char _block[kBlockSize];
};

ArchiveFile* AsFile(voidpf stream) {
    return static_cast<ArchiveFile*>(stream);
}

} // namespace

void fill_tirrel3_filefunc(zlib_filefunc_def* fileFunc) {
    fileFunc->zopen_file = tirrel3_open_file_func;
    fileFunc->zread_file = tirrel3_read_file_func;
    fileFunc->zwrite_file = tirrel3_write_file_func;
    fileFunc->ztell_file = tirrel3_tell_file_func;
    fileFunc->zseek_file = tirrel3_seek_file_func;
    fileFunc->zclose_file = tirrel3_close_file_func;
    fileFunc->zerror_file = tirrel3_testerror_file_func;
    fileFunc->opaque = nullptr;
}

voidpf tirrel3_open_file_func(voidpf, const char* fileName, int) {
    if (fileName == nullptr) {
        return nullptr;
    }
    // The name is a resolved native path: building the URI part by part keeps
    // a ':' inside it from being taken for a scheme or an assign.
    URI uri;
    uri.SetScheme("file");
    uri.SetLocalPath(fileName);
    Ptr<FileStream> stream = FileStream::Create();
    stream->SetAccessMode(Stream::ReadAccess);
    stream->SetURI(uri);
    if (!stream->Open()) {
        return nullptr;
    }
    return new ArchiveFile(stream.Cast<Stream>());
}

uLong tirrel3_read_file_func(voidpf, voidpf stream, void* buffer, uLong size) {
    if (stream == nullptr) {
        return 0;
    }
    // A stream counts in 32-bit signed sizes; a larger request reads short,
    // which minizip takes for the error it is.
    const uLong count = size > static_cast<uLong>(INT32_MAX) ? static_cast<uLong>(INT32_MAX) : size;
    return static_cast<uLong>(AsFile(stream)->Read(static_cast<unsigned char*>(buffer), static_cast<int64_t>(count)));
}

uLong tirrel3_write_file_func(voidpf, voidpf, const void*, uLong) {
    Core::Error("tirrel3_write_file_func(): Writing to ZIP archives not supported!");
}

long tirrel3_tell_file_func(voidpf, voidpf stream) {
    if (stream == nullptr) {
        return -1;
    }
    return static_cast<long>(AsFile(stream)->GetPosition());
}

long tirrel3_seek_file_func(voidpf, voidpf stream, uLong offset, int origin) {
    if (stream == nullptr) {
        return -1;
    }
    ArchiveFile* file = AsFile(stream);
    int64_t base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = file->GetPosition();
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        base = file->GetSize();
        break;
    default:
        return -1;
    }
    // uLong is 64 bits here: a backward move arrives as its two's complement.
    // A position outside a stream's 32-bit range (a corrupt archive pointing
    // far beyond any file) fails instead of wrapping to a wrong position.
    const int64_t signedOffset = static_cast<int64_t>(offset);
    if (signedOffset > INT32_MAX || signedOffset < INT32_MIN) {
        return -1;
    }
    const int64_t position = base + signedOffset;
    if (position < 0 || position > INT32_MAX) {
        return -1;
    }
    file->SetPosition(position);
    return 0;
}

int tirrel3_close_file_func(voidpf, voidpf stream) {
    if (stream == nullptr) {
        return -1;
    }
    delete AsFile(stream);
    return 0;
}

int tirrel3_testerror_file_func(voidpf, voidpf) {
    return 0;
}

} // namespace IO
