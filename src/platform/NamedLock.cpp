/*
 * Maps a lock name to a file path and keeps a write lock on that file through an open descriptor.
 * The constructors only work out the path; TryAcquire opens and locks the file, and _fd, -1 while
 * nothing is held, tells Release and the destructor whether there is one to close.
 */
#include "platform/NamedLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/FileSystem.h"
#include "platform/RecordLock.h"
#include "platform/SystemFolders.h"

namespace Platform {

namespace {

// A dot is kept only after another character, so "../a b" gives "_._a_b". Different names can meet
// in one file: "a b" and "a_b" share a lock.
std::string SafeFileName(const std::string& name) {
    std::string out;
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '-' || (c == '.' && !out.empty());
        out += plain ? c : '_';
    }
    return out.empty() ? std::string("_") : out;
}

int OpenLockFile(const std::string& path) {
    // Read-write: a write lock needs it.
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_CREAT;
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
    // A relative path, or one that is not an existing directory, falls through to the temp folder.
    if (runtime != nullptr && runtime[0] == '/' && stat(runtime, &st) == 0 && S_ISDIR(st.st_mode)) {
        return std::string(runtime) + "/" + SafeFileName(name) + ".lock";
    }
    // A shared temp folder: the user id keeps one user's game from blocking another's.
    return SystemFolders::TempFolder() + "/" + SafeFileName(name) + "-" + std::to_string(getuid()) + ".lock";
}

std::string NamedLock::PathFor(const std::string& name, const std::string& folder) {
    return folder + "/" + SafeFileName(name) + ".lock";
}

NamedLock::NamedLock(const std::string& name) : _path(PathFor(name)) {
}

NamedLock::NamedLock(const std::string& name, const std::string& folder)
    : _path(PathFor(name, folder)), _folder(folder) {
}

NamedLock::~NamedLock() {
    Release();
}

NamedLock::Outcome NamedLock::TryAcquire() {
    // Repeated calls do not nest: one Release gives the lock up.
    if (_fd >= 0) {
        return Outcome::Taken;
    }
    if (!_folder.empty()) {
        FileSystem::CreateDirectories(_folder.c_str());
    }
    int fd = OpenLockFile(_path);
    if (fd < 0) {
        return Outcome::Unavailable;
    }
    // Length 0: the whole file, however long.
    if (!RecordLock::Set(fd, 0, 0, RecordLock::Kind::Write)) {
        // Read errno before close, which may overwrite it.
        const bool held = errno == EAGAIN || errno == EACCES;
        close(fd);
        return held ? Outcome::HeldElsewhere : Outcome::Unavailable;
    }
    // Stored only once locked, so IsHeld never reports a file that was merely opened.
    _fd = fd;
    return Outcome::Taken;
}

void NamedLock::Release() {
    if (_fd >= 0) {
        // The file stays: removing it would race with a process opening it.
        close(_fd);
        _fd = -1;
    }
}

} // namespace Platform
