/*
 * Answers questions about paths and changes directory entries through direct system calls, turning
 * the outcome into a bool or a list of names. Nothing is cached, so an answer can be outdated as
 * soon as another process touches the path. Several queries share StatPath, the listing calls
 * share List, and moves that must not overwrite share RenameNoReplace, which the copy also uses
 * for its last step. Failure details stay in errno, where LastErrorText picks them up, so ask for
 * them before another call changes errno.
 */
#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "platform/FdIo.h"
#include "platform/FileTime.h"
#include "platform/RecordLock.h"
#include "platform/Wildcard.h"

namespace Platform {

namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// Follows symbolic links, so a link whose target is gone counts as a missing path.
bool StatPath(const char* path, struct stat& st) {
    return path != nullptr && stat(path, &st) == 0;
}

enum class Kind { Files, Directories };

// Entries of a directory matching a pattern, with their kind decided by stat
// so that links count as what they point to.
std::vector<std::string> List(const char* directory, const char* pattern, Kind kind) {
    std::vector<std::string> names;
    if (directory == nullptr || pattern == nullptr) {
        return names;
    }
    DIR* dir = opendir(directory);
    if (dir == nullptr) {
        return names;
    }
    std::string base(directory);
    if (base.empty() || base.back() != '/') {
        base += '/';
    }
    while (dirent* e = readdir(dir)) {
        std::string name(e->d_name);
        if (name == "." || name == ".." || !Wildcard::Match(pattern, name)) {
            continue;
        }
        struct stat st;
        // An entry deleted since readdir returned it, or a link that leads nowhere, is left out
        // without failing the listing.
        if (stat((base + name).c_str(), &st) != 0) {
            continue;
        }
        // Kind::Files takes whatever is not a directory, so fifos, sockets and devices are listed
        // too.
        if (S_ISDIR(st.st_mode) == (kind == Kind::Directories)) {
            names.push_back(std::move(name));
        }
    }
    closedir(dir);
    // readdir gives no useful order; ListDirectoriesByCreationTime also relies on this sort to
    // break ties.
    std::sort(names.begin(), names.end());
    return names;
}

// Some file systems lack RENAME_NOREPLACE; a hard link refuses an existing
// target just as well.
bool RenameNoReplace(const char* from, const char* to) {
    // The kernel checks for the target and renames in one step, so no other process can create the
    // target in between.
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) {
        return true;
    }
    // Only these two errors mean the flag is unsupported. Others, such as EEXIST for a target
    // already there, are the final answer and must not reach the fallback.
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    if (link(from, to) != 0) {
        return false;
    }
    // From the link until here both names lead to the same file, so its contents can be reached
    // throughout.
    unlink(from);
    return true;
}

// ReadAll returns less than a full buffer only at the end of input, so a short read ends the loop.
// A 150000-byte file arrives as 65536, 65536 and 18928 bytes; one of exactly 131072 bytes needs a
// third read, which gives 0 and writes nothing.
bool CopyContents(int in, int out) {
    char buffer[64 * 1024];
    for (;;) {
        int64_t n = FdIo::ReadAll(in, buffer, sizeof(buffer));
        if (n < 0) {
            return false;
        }
        if (n > 0 && !FdIo::WriteAll(out, buffer, static_cast<size_t>(n))) {
            return false;
        }
        if (n < static_cast<int64_t>(sizeof(buffer))) {
            return true;
        }
    }
}

} // namespace

bool FileSystem::FileExists(const char* path) {
    struct stat st;
    return StatPath(path, st) && !S_ISDIR(st.st_mode);
}

bool FileSystem::DirectoryExists(const char* path) {
    struct stat st;
    return StatPath(path, st) && S_ISDIR(st.st_mode);
}

bool FileSystem::IsSameFile(const char* a, const char* b) {
    struct stat stA;
    struct stat stB;
    return StatPath(a, stA) && StatPath(b, stB) && stA.st_dev == stB.st_dev && stA.st_ino == stB.st_ino;
}

bool FileSystem::IsReadOnly(const char* path) {
    struct stat st;
    // One write bit for anyone is enough to make the file not read-only: 0444 is, 0464 is not.
    return !StatPath(path, st) || (st.st_mode & kWriteBits) == 0;
}

bool FileSystem::SetReadOnly(const char* path, bool readOnly) {
    struct stat st;
    if (!StatPath(path, st)) {
        return false;
    }
    // st_mode also holds the file type; the mask keeps just the permission, set-id and sticky bits
    // for chmod.
    mode_t mode = st.st_mode & 07777;
    // Clearing the flag gives write permission back to the owner alone, so a round trip can lose
    // bits: 0664 becomes 0444, then 0644.
    mode = readOnly ? (mode & ~kWriteBits) : (mode | S_IWUSR);
    return chmod(path, mode) == 0;
}

bool FileSystem::DeleteFile(const char* path) {
    return path != nullptr && unlink(path) == 0;
}

bool FileSystem::CreateDirectory(const char* path) {
    return path != nullptr && mkdir(path, 0777) == 0;
}

bool FileSystem::CreateDirectories(const char* path) {
    if (path == nullptr || path[0] == '\0') {
        return false;
    }
    std::string p(path);
    // Starting at 1 keeps a leading slash from producing an empty level. For "/a/b" the loop makes
    // "/a" at i = 2 and "/a/b" at i = 4.
    for (size_t i = 1; i <= p.size(); ++i) {
        if (i == p.size() || p[i] == '/') {
            std::string level = p.substr(0, i);
            if (mkdir(level.c_str(), 0777) != 0 && errno != EEXIST) {
                return false;
            }
        }
    }
    // EEXIST is also what mkdir reports when a plain file has the name, so the last level has to
    // be checked for being a directory.
    return DirectoryExists(path);
}

bool FileSystem::DeleteDirectory(const char* path) {
    return path != nullptr && rmdir(path) == 0;
}

bool FileSystem::RenameFile(const char* from, const char* to, bool replace) {
    if (from == nullptr || to == nullptr) {
        return false;
    }
    if (replace) {
        // rename replaces an existing target atomically: other processes see either the old file
        // or the new one.
        return rename(from, to) == 0;
    }
    return RenameNoReplace(from, to);
}

bool FileSystem::CopyFile(const char* from, const char* to, bool failIfExists) {
    if (from == nullptr || to == nullptr) {
        return false;
    }
    int in = open(from, O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return false;
    }
    // The source may be a database a connection of this process holds locks on.
    struct stat st;
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        RecordLock::CloseDescriptor(in);
        return false;
    }
    // Copy beside the target and move it in at the end, so that a failure
    // never leaves a half-written target or destroys the old one.
    std::string temp = std::string(to) + ".copy-XXXXXX";
    // mkostemp writes the chosen name over the X characters in temp, so from here on temp holds
    // the real path. The file is created for the owner only, and the source's permissions follow
    // once the contents are complete.
    int out = mkostemp(temp.data(), O_CLOEXEC);
    if (out < 0) {
        RecordLock::CloseDescriptor(in);
        return false;
    }
    bool ok = CopyContents(in, out) && fchmod(out, st.st_mode & 07777) == 0;
    // close stands first so that it runs even after a failed copy, and because it can report a
    // write error that surfaced late.
    ok = close(out) == 0 && ok;
    RecordLock::CloseDescriptor(in);
    if (ok) {
        // The temporary file lies in the target's own directory, so the move normally stays within
        // one file system, which rename and link both require.
        ok = failIfExists ? RenameNoReplace(temp.c_str(), to)
                          : rename(temp.c_str(), to) == 0;
    }
    if (!ok) {
        unlink(temp.c_str());
    }
    return ok;
}

bool FileSystem::SyncFile(const char* path) {
    if (path == nullptr) {
        return false;
    }
    int fd;
    do {
        fd = open(path, O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return false;
    }
    const bool ok = fsync(fd) == 0;
    // Closing may overwrite errno, so the value left by fsync is kept and put back for
    // LastErrorText.
    const int error = errno;
    RecordLock::CloseDescriptor(fd);
    errno = error;
    return ok;
}

bool FileSystem::SyncDirectory(const char* path) {
    if (path == nullptr) {
        return false;
    }
    int fd;
    do {
        fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return false;
    }
    // Some file systems cannot sync a folder and say so; their entries are
    // as safe as they get.
    const bool ok = fsync(fd) == 0 || errno == EINVAL;
    const int error = errno;
    close(fd);
    errno = error;
    return ok;
}

bool FileSystem::CanWrite(const char* path) {
    if (path == nullptr) {
        errno = EINVAL;
        return false;
    }
    struct stat st;
    // Making or removing entries in a directory takes search permission as well as write
    // permission. A path that cannot be queried is asked about as a file, and access then sets
    // errno.
    const int mode = StatPath(path, st) && S_ISDIR(st.st_mode) ? W_OK | X_OK : W_OK;
    return access(path, mode) == 0;
}

bool FileSystem::CanRead(const char* path) {
    if (path == nullptr) {
        errno = EINVAL;
        return false;
    }
    // Non-blocking: a pipe in the file's place must not hold the question up.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    close(fd);
    return true;
}

const char* FileSystem::LastErrorText() {
    return std::strerror(errno);
}

bool FileSystem::ModificationTime(const char* path, uint64_t& fileTime) {
    struct stat st;
    if (!StatPath(path, st)) {
        return false;
    }
    fileTime = FileTime::FromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    return true;
}

bool FileSystem::SetModificationTime(const char* path, uint64_t fileTime) {
    if (path == nullptr) {
        return false;
    }
    int64_t seconds;
    int64_t nanoseconds;
    FileTime::ToUnix(fileTime, seconds, nanoseconds);
    timespec times[2];
    times[0].tv_sec = 0;
    // UTIME_OMIT leaves the access time as it is, and the kernel ignores the tv_sec beside it.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_nsec = static_cast<long>(nanoseconds);
    return utimensat(AT_FDCWD, path, times, 0) == 0;
}

bool FileSystem::CreationTime(const char* path, uint64_t& fileTime) {
    if (path == nullptr) {
        return false;
    }
    struct statx stx;
    if (statx(AT_FDCWD, path, 0, STATX_BTIME | STATX_MTIME, &stx) != 0) {
        return false;
    }
    // statx can succeed without a birth time; stx_mask tells which fields were really filled in.
    // The last-write time was requested in the same call, so the fallback needs no second query.
    const statx_timestamp& t = (stx.stx_mask & STATX_BTIME) != 0 ? stx.stx_btime : stx.stx_mtime;
    fileTime = FileTime::FromUnix(t.tv_sec, t.tv_nsec);
    return true;
}

std::vector<std::string> FileSystem::ListFiles(const char* directory, const char* pattern) {
    return List(directory, pattern, Kind::Files);
}

std::vector<std::string> FileSystem::ListDirectories(const char* directory, const char* pattern) {
    return List(directory, pattern, Kind::Directories);
}

std::vector<std::string> FileSystem::ListDirectoriesByCreationTime(const char* directory,
                                                                   const char* pattern) {
    std::vector<std::string> names = List(directory, pattern, Kind::Directories);
    std::string base(directory != nullptr ? directory : "");
    if (base.empty() || base.back() != '/') {
        base += '/';
    }
    std::vector<std::pair<uint64_t, std::string>> timed;
    timed.reserve(names.size());
    for (std::string& name : names) {
        // CreationTime leaves t alone when it fails, so a directory that vanished meanwhile keeps
        // 0 and sorts first.
        uint64_t t = 0;
        CreationTime((base + name).c_str(), t);
        timed.emplace_back(t, std::move(name));
    }
    // Names are already sorted, so a stable sort keeps equal times by name.
    std::stable_sort(timed.begin(), timed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    names.clear();
    for (auto& entry : timed) {
        names.push_back(std::move(entry.second));
    }
    return names;
}

} // namespace Platform
