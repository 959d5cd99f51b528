#include "platform/NamedLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/FdIo.h"
#include "platform/SystemFolders.h"

namespace Platform {

namespace {

std::string SafeFileName(const std::string& name) {
    std::string out;
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '-' || (c == '.' && !out.empty());
        out += plain ? c : '_';
    }
    return out.empty() ? std::string("_") : out;
}

int OpenLockFile(const std::string& path, bool create) {
    int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0);
    int fd;
    do {
        fd = open(path.c_str(), flags, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

std::string NamedLock::PathFor(const std::string& name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (runtime != nullptr && runtime[0] == '/' && stat(runtime, &st) == 0 && S_ISDIR(st.st_mode)) {
        return std::string(runtime) + "/" + SafeFileName(name) + ".lock";
    }
    // A shared temp folder: the user id keeps one user's game from blocking another's.
    return SystemFolders::TempFolder() + "/" + SafeFileName(name) + "-" + std::to_string(getuid()) + ".lock";
}

NamedLock::NamedLock(const std::string& name) : _path(PathFor(name)) {
}

NamedLock::~NamedLock() {
    Release();
}

bool NamedLock::IsHeldElsewhere() const {
    if (_fd >= 0) {
        return false;
    }
    int fd = OpenLockFile(_path, false);
    if (fd < 0) {
        return false;
    }
    // A shared probe: two processes probing at once do not see each other.
    bool held = !FdIo::TryLock(fd, LOCK_SH);
    close(fd);
    return held;
}

bool NamedLock::Acquire() {
    if (_fd >= 0) {
        return true;
    }
    int fd = OpenLockFile(_path, true);
    if (fd < 0) {
        return false;
    }
    if (!FdIo::TryLock(fd, LOCK_EX)) {
        close(fd);
        return false;
    }
    _fd = fd;
    return true;
}

void NamedLock::Release() {
    if (_fd >= 0) {
        // The file stays: removing it would race with a process opening it.
        close(_fd);
        _fd = -1;
    }
}

} // namespace Platform
