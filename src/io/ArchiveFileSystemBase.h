#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/threading/CriticalSection.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/String.h"
#include "io/URI.h"

#include <atomic>

namespace IO {

class Archive;

// The mounted archives of the process, keyed by the local path of their mount
// URI after assign resolution (the archive file's path without ".zip"), in
// byte-wise key order. One per process, shared by the IO servers of all
// threads; the dictionary is guarded by the file system's lock, while opening
// and closing an archive happen outside it.
class ArchiveFileSystemBase : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(IO::ArchiveFileSystemBase);

public:
    ArchiveFileSystemBase();

    // The process's file system, or null.
    static ArchiveFileSystemBase* Instance() { return _instance.load(std::memory_order_acquire); }
    static bool HasInstance() { return Instance() != nullptr; }
    // The key of a URI: its local path after assign resolution.
    static Util::String KeyOf(const URI& uri);

    void Setup();
    // Unmounts every archive.
    void Discard();
    bool IsOpen() const { return _isOpen; }

    // The archive mounted under the URI's key: the one already there when the
    // key is mounted, a new one otherwise; null when the archive file is
    // missing or unreadable.
    virtual Ptr<Archive> Mount(const URI& uri);
    // Closes the archive and removes it; an archive that is not mounted is
    // left alone.
    virtual void Unmount(const Ptr<Archive>& archive);
    // Does nothing when the key is not mounted.
    virtual void UnmountByURI(const URI& uri);
    // The first archive, in key order, holding the file or directory; null here.
    virtual Ptr<Archive> FindArchiveWithFile(const URI& uri) const;
    virtual Ptr<Archive> FindArchiveWithDir(const URI& uri) const;

    // The archive mounted under exactly the URI's key, or null.
    Ptr<Archive> LookupArchive(const URI& uri) const;
    bool IsMounted(const URI& uri) const;
    // For a "file" URI held by a mounted archive, the archive's "zip" URI of
    // it; any other URI unchanged.
    URI ConvertToArchiveURI(const URI& uri) const;
    int GetNumArchives() const;

protected:
    ~ArchiveFileSystemBase() override;

    mutable Core::CriticalSection _lock;
    Util::Dictionary<Util::String, Ptr<Archive>> _archives;

private:
    static std::atomic<ArchiveFileSystemBase*> _instance;

    bool _isOpen = false;
};

} // namespace IO
