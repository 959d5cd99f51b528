#pragma once

#include <string>

namespace Platform {

// A per-user lock known by name across processes: the stand-in for a named
// Windows mutex, used to keep the game to a single instance. It is a lock file
// held with a record lock (RecordLock) of its own open file, so it goes away
// with its holder however that process ends (kill -9 too), and network file
// systems pass it to their lock service: copies on two machines sharing one
// home see each other.
class NamedLock {
public:
    enum class Outcome { Taken, HeldElsewhere, Unavailable };

    // A lock file in $XDG_RUNTIME_DIR (or the temp folder).
    explicit NamedLock(const std::string& name);
    // A lock file in the folder, which is made when missing: a lock on a
    // folder of files, whatever runtime folder each process has.
    NamedLock(const std::string& name, const std::string& folder);
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    // Takes the lock and keeps it until Release or destruction. Unavailable
    // when the lock file cannot be made or locked at all (a read-only folder,
    // a file system without locks); HeldElsewhere only when another holder
    // has it.
    Outcome TryAcquire();
    void Release();
    bool IsHeld() const { return _fd >= 0; }
    const std::string& Path() const { return _path; }

    // The folder and file name for a lock name; characters that do not belong
    // in a file name become '_', so a name can never leave the folder.
    static std::string PathFor(const std::string& name);
    static std::string PathFor(const std::string& name, const std::string& folder);

private:
    std::string _path;
    std::string _folder;
    int _fd = -1;
};

} // namespace Platform
