#include "platform/RecordLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace Platform {

namespace {

int RecordLockOpenOnce(const char* path, int flags) {
    int fd;
    do {
        fd = open(path, flags | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

struct flock RecordLockRange(int64_t start, int64_t length, short type) {
    struct flock range = {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = static_cast<off_t>(start);
    range.l_len = static_cast<off_t>(length);
    return range;
}

} // namespace

int RecordLock::Open(const char* path) {
    if (path == nullptr || path[0] == '\0') {
        return kInvalid;
    }
    int fd = RecordLockOpenOnce(path, O_RDWR);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        fd = RecordLockOpenOnce(path, O_RDONLY);
    }
    if (fd < 0) {
        return kInvalid;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return kInvalid;
    }
    return fd;
}

void RecordLock::Close(int fd) {
    if (fd >= 0) {
        close(fd);
    }
}

bool RecordLock::Identify(const char* path, uint64_t& device, uint64_t& inode) {
    struct stat st;
    if (path == nullptr || stat(path, &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    device = static_cast<uint64_t>(st.st_dev);
    inode = static_cast<uint64_t>(st.st_ino);
    return true;
}

bool RecordLock::Set(int fd, int64_t start, int64_t length, Kind kind) {
    const short type = kind == Kind::Unlock ? F_UNLCK : kind == Kind::Read ? F_RDLCK : F_WRLCK;
    struct flock range = RecordLockRange(start, length, type);
    int rc;
    do {
        rc = fcntl(fd, F_SETLK, &range);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

bool RecordLock::IsHeldElsewhere(int fd, int64_t start, int64_t length) {
    struct flock range = RecordLockRange(start, length, F_WRLCK);
    if (fcntl(fd, F_GETLK, &range) != 0) {
        return false;
    }
    return range.l_type != F_UNLCK;
}

} // namespace Platform
