#pragma once

#include <minizip/ioapi.h>

namespace IO {

// The minizip file-function table: minizip reads an archive file through an
// IO::FileStream, so every archive is read with the engine's own file layer.
// The handle minizip holds owns the FileStream (one reference, taken by the
// open function and given back by the close function) and reads it ahead in
// blocks. Writing is refused: archives are read only.
void fill_tirrel3_filefunc(zlib_filefunc_def* fileFunc);

// Opens the file for reading whatever mode minizip asks for; null when it
// cannot be opened. The name is a native path.
voidpf tirrel3_open_file_func(voidpf opaque, const char* fileName, int mode);
uLong tirrel3_read_file_func(voidpf opaque, voidpf stream, void* buffer, uLong size);
// Fatal: archives are never written.
uLong tirrel3_write_file_func(voidpf opaque, voidpf stream, const void* buffer, uLong size);
long tirrel3_tell_file_func(voidpf opaque, voidpf stream);
// 0 after seeking; -1 for an unknown origin, a position before the start or
// beyond what a stream can reach, or a null stream, and the position stays.
long tirrel3_seek_file_func(voidpf opaque, voidpf stream, uLong offset, int origin);
int tirrel3_close_file_func(voidpf opaque, voidpf stream);
int tirrel3_testerror_file_func(voidpf opaque, voidpf stream);

} // namespace IO
