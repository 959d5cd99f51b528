/*
 * Opens regular files under advisory whole-file locks and hands the caller a bare descriptor,
 * which the other calls take back; no state is kept here. Opening runs in a fixed order: open,
 * check for a regular file, take the lock, and only then empty the file or move to its end. A
 * refused lock therefore leaves an existing file's contents untouched. Reads, writes and lock
 * attempts go through FdIo, and descriptors are closed through RecordLock.
 */
#include "platform/File.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FdIo.h"
#include "platform/FileTime.h"
#include "platform/RecordLock.h"

namespace Platform {

int File::Open(const char* path, Access access, Pattern pattern) {
    if (path == nullptr || path[0] == '\0') {
        return kInvalid;
    }
    int flags = O_CLOEXEC | O_NONBLOCK;  // never hang opening a fifo
    int lock = 0;
    switch (access) {
    case Access::Read:
        flags |= O_RDONLY;
        break;
    case Access::Write:
        // Not O_TRUNC: the file may be emptied only once the lock is ours.
        flags |= O_WRONLY | O_CREAT;
        lock = LOCK_EX;
        break;
    case Access::Append:
    case Access::ReadWrite:
        // No O_APPEND: Append only starts at the end, so after a Seek its writes land at the new
        // position.
        flags |= O_RDWR | O_CREAT;
        lock = LOCK_SH;
        break;
    // An Access value cast from a number outside 0 to 3 ends here, before anything is opened or
    // created.
    default:
        return kInvalid;
    }
    int fd;
    do {
        fd = open(path, flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return kInvalid;
    }
    struct stat st;
    // The lock is tried last and only for the writing modes: with Access::Read, lock is 0 and
    // TryLock is not called.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (lock != 0 && !FdIo::TryLock(fd, lock))) {
        // A database connection of this process may hold the file's record locks.
        Close(fd);
        return kInvalid;
    }
    // O_NONBLOCK has done its work once the open returns; later calls get an ordinary blocking
    // descriptor.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (access == Access::Write && ftruncate(fd, 0) != 0) {
        Close(fd);
        return kInvalid;
    }
    if (access == Access::Append) {
        lseek(fd, 0, SEEK_END);
    }
    posix_fadvise(fd, 0, 0, pattern == Pattern::Sequential ? POSIX_FADV_SEQUENTIAL : POSIX_FADV_RANDOM);
    return fd;
}

void File::Close(int fd) {
    RecordLock::CloseDescriptor(fd);
}

int64_t File::Read(int fd, void* buffer, size_t count) {
    return FdIo::ReadAll(fd, buffer, count);
}

bool File::Write(int fd, const void* buffer, size_t count) {
    return FdIo::WriteAll(fd, buffer, count);
}

int64_t File::Seek(int fd, int64_t offset, Origin origin) {
    int whence = origin == Origin::Current ? SEEK_CUR : origin == Origin::End ? SEEK_END : SEEK_SET;
    off_t pos = lseek(fd, static_cast<off_t>(offset), whence);
    return pos < 0 ? -1 : static_cast<int64_t>(pos);
}

int64_t File::Tell(int fd) {
    return Seek(fd, 0, Origin::Current);
}

int64_t File::Size(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0) {
        return -1;
    }
    return static_cast<int64_t>(st.st_size);
}

bool File::Truncate(int fd, int64_t sizeBytes) {
    if (sizeBytes < 0) {
        return false;
    }
    int rc;
    do {
        rc = ftruncate(fd, static_cast<off_t>(sizeBytes));
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

bool File::Flush(int fd) {
    return fsync(fd) == 0;
}

bool File::ModificationTime(int fd, uint64_t& fileTime) {
    struct stat st;
    if (fstat(fd, &st) != 0) {
        return false;
    }
    fileTime = FileTime::FromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    return true;
}

} // namespace Platform
