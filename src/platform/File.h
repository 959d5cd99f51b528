#pragma once

#include <cstddef>
#include <cstdint>

namespace Platform {

// Regular files by descriptor, with the open modes of the engine's streams.
// Paths are UTF-8 bytes, handed to the kernel unchanged.
//
// Sharing follows the Windows rules the engine was built on, with flock:
// a WriteAccess open holds an exclusive lock, Append and ReadWrite a shared
// one, ReadAccess none. So readers always get in, while a writer and any other
// writing open exclude each other. Results only: reporting is the caller's.
class File {
public:
    enum class Access { Read = 0, Write = 1, Append = 2, ReadWrite = 3 };
    enum class Pattern { Random = 0, Sequential = 1 };
    enum class Origin { Begin = 0, Current = 1, End = 2 };
    static constexpr int kInvalid = -1;

    // Read: an existing regular file. Write: created or emptied. Append and
    // ReadWrite: opened or created; Append starts at the end. Anything but a
    // regular file (directory, fifo, device) fails. Returns kInvalid on failure.
    static int Open(const char* path, Access access, Pattern pattern);
    // Through the record-lock table: closing a descriptor never drops the
    // locks a database connection of this process holds on its file.
    static void Close(int fd);

    // Bytes read, fewer than count only at the end of the file; -1 on error.
    static int64_t Read(int fd, void* buffer, size_t count);
    // True when every byte was written.
    static bool Write(int fd, const void* buffer, size_t count);
    // The new position, or -1 (a negative result position fails).
    static int64_t Seek(int fd, int64_t offset, Origin origin);
    static int64_t Tell(int fd);
    static int64_t Size(int fd);
    static bool Truncate(int fd, int64_t sizeBytes);
    // Pushes written data to the device.
    static bool Flush(int fd);
    // The last-write time as a Windows file time.
    static bool ModificationTime(int fd, uint64_t& fileTime);
};

} // namespace Platform
