#include "platform/RecordLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace Platform {

namespace {

// The files with a lock descriptor open, by device and inode, with the other
// descriptors of each that were closed meanwhile.
struct RecordLockFile {
    int lockFd = -1;
    int owners = 0;
    std::vector<int> kept;
};
using RecordLockKey = std::pair<uint64_t, uint64_t>;

// Made on first use and kept to process exit: a file may close during exit.
std::mutex& RecordLockTableMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}

std::map<RecordLockKey, RecordLockFile>& RecordLockTable() {
    static auto* table = new std::map<RecordLockKey, RecordLockFile>();
    return *table;
}

bool RecordLockKeyOf(int fd, RecordLockKey& key) {
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    key = RecordLockKey(static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino));
    return true;
}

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

// The lock of the open file, not of the process: a lock descriptor of this
// process is one holder like any other's, and closing another descriptor of
// the file keeps it. A kernel without them (before Linux 3.15) answers
// EINVAL, and gets the process's own.
int RecordLockCommand(int ofdCommand, int processCommand, int fd, struct flock& range) {
    int rc;
    do {
        rc = fcntl(fd, ofdCommand, &range);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0 && errno == EINVAL) {
        do {
            rc = fcntl(fd, processCommand, &range);
        } while (rc != 0 && errno == EINTR);
    }
    return rc;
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
    RecordLockKey key;
    if (!RecordLockKeyOf(fd, key)) {
        CloseDescriptor(fd);
        return kInvalid;
    }
    std::lock_guard<std::mutex> lock(RecordLockTableMutex());
    RecordLockFile& file = RecordLockTable()[key];
    file.owners++;
    if (file.lockFd >= 0) {
        // Two names of one file share the descriptor: a second one would be
        // one more way to drop the first one's locks.
        file.kept.push_back(fd);
        return file.lockFd;
    }
    file.lockFd = fd;
    return fd;
}

void RecordLock::Close(int fd) {
    if (fd < 0) {
        return;
    }
    std::vector<int> toClose;
    {
        std::lock_guard<std::mutex> lock(RecordLockTableMutex());
        auto& table = RecordLockTable();
        for (auto it = table.begin(); it != table.end(); ++it) {
            if (it->second.lockFd == fd) {
                if (--it->second.owners > 0) {
                    return;
                }
                toClose = std::move(it->second.kept);
                table.erase(it);
                break;
            }
        }
    }
    toClose.push_back(fd);
    for (int each : toClose) {
        close(each);
    }
}

void RecordLock::CloseDescriptor(int fd) {
    if (fd < 0) {
        return;
    }
    RecordLockKey key;
    if (RecordLockKeyOf(fd, key)) {
        std::lock_guard<std::mutex> lock(RecordLockTableMutex());
        auto& table = RecordLockTable();
        const auto it = table.find(key);
        if (it != table.end() && it->second.lockFd != fd) {
            it->second.kept.push_back(fd);
            return;
        }
    }
    // The descriptor is gone even when close reports EINTR: never retry.
    close(fd);
}

int RecordLock::GetNumKeptDescriptors() {
    std::lock_guard<std::mutex> lock(RecordLockTableMutex());
    int count = 0;
    for (const auto& entry : RecordLockTable()) {
        count += static_cast<int>(entry.second.kept.size());
    }
    return count;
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
    return RecordLockCommand(F_OFD_SETLK, F_SETLK, fd, range) == 0;
}

bool RecordLock::IsHeldElsewhere(int fd, int64_t start, int64_t length) {
    struct flock range = RecordLockRange(start, length, F_WRLCK);
    if (RecordLockCommand(F_OFD_GETLK, F_GETLK, fd, range) != 0) {
        return false;
    }
    return range.l_type != F_UNLCK;
}

} // namespace Platform
