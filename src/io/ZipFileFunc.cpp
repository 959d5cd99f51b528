#include "io/ZipFileFunc.h"

#include "foundation/core/Debug.h"
#include "io/FileStream.h"

#include <cstdint>
#include <limits>

namespace IO {

namespace {

Stream* AsStream(voidpf stream) {
    return static_cast<Stream*>(stream);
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
    FileStream* stream = FileStream::Create();
    stream->AddRef();
    stream->SetAccessMode(Stream::ReadAccess);
    stream->SetURI(uri);
    if (!stream->Open()) {
        stream->Release();
        return nullptr;
    }
    return stream;
}

uLong tirrel3_read_file_func(voidpf, voidpf stream, void* buffer, uLong size) {
    if (stream == nullptr) {
        return 0;
    }
    // A stream counts in 32-bit signed sizes; a larger request reads short,
    // which minizip takes for the error it is.
    const uLong count = size > static_cast<uLong>(INT32_MAX) ? static_cast<uLong>(INT32_MAX) : size;
    const int32_t bytesRead = AsStream(stream)->Read(buffer, static_cast<int32_t>(count));
    return bytesRead > 0 ? static_cast<uLong>(bytesRead) : 0;
}

uLong tirrel3_write_file_func(voidpf, voidpf, const void*, uLong) {
    Core::Error("tirrel3_write_file_func(): Writing to ZIP archives not supported!");
}

long tirrel3_tell_file_func(voidpf, voidpf stream) {
    if (stream == nullptr) {
        return -1;
    }
    return AsStream(stream)->GetPosition();
}

long tirrel3_seek_file_func(voidpf, voidpf stream, uLong offset, int origin) {
    if (stream == nullptr) {
        return -1;
    }
    Stream::SeekOrigin streamOrigin;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        streamOrigin = Stream::Begin;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        streamOrigin = Stream::Current;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        streamOrigin = Stream::End;
        break;
    default:
        return -1;
    }
    // uLong is 64 bits here: a backward move arrives as its two's complement.
    // An offset outside a stream's 32-bit range (a corrupt archive pointing far
    // beyond any file) fails instead of wrapping to a wrong position.
    const int64_t signedOffset = static_cast<int64_t>(offset);
    if (signedOffset > INT32_MAX || signedOffset < INT32_MIN || (streamOrigin == Stream::Begin && signedOffset < 0)) {
        return -1;
    }
    AsStream(stream)->Seek(static_cast<int32_t>(signedOffset), streamOrigin);
    return 0;
}

int tirrel3_close_file_func(voidpf, voidpf stream) {
    if (stream == nullptr) {
        return -1;
    }
    Stream* fileStream = AsStream(stream);
    fileStream->Close();
    fileStream->Release();
    return 0;
}

int tirrel3_testerror_file_func(voidpf, voidpf) {
    return 0;
}

} // namespace IO
