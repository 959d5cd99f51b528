#pragma once

#include <string>

namespace Platform {

// A per-user lock known by name across processes: the stand-in for a named
// Windows mutex, used to keep the game to a single instance. It is a lock file
// in $XDG_RUNTIME_DIR (or the temp folder) held with flock, so it goes away
// with its holder however that process ends.
class NamedLock {
public:
    explicit NamedLock(const std::string& name);
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    // True when some other holder has the lock now.
    bool IsHeldElsewhere() const;
    // Takes the lock and keeps it until Release or destruction; false when
    // someone else holds it or the lock file cannot be made.
    bool Acquire();
    void Release();
    bool IsHeld() const { return _fd >= 0; }
    const std::string& Path() const { return _path; }

    // The folder and file name for a lock name; characters that do not belong
    // in a file name become '_', so a name can never leave the folder.
    static std::string PathFor(const std::string& name);

private:
    std::string _path;
    int _fd = -1;
};

} // namespace Platform
