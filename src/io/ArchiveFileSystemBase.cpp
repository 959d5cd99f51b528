/*
 * Keeps the table of mounted archives and the operations that change or search it. A URI is first
 * turned into a key through the assign registry, then the key is looked up under _lock; Mount and
 * Unmount open and close the archive itself with the lock released. The file and directory
 * searches find nothing at this level, so ConvertToArchiveURI depends on a derived class
 * overriding them.
 */
#include "io/ArchiveFileSystemBase.h"

#include "io/Archive.h"
#include "io/AssignRegistry.h"
#include "io/ScopedLock.h"

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::ArchiveFileSystemBase, "AFSB", Core::RefCounted);

std::atomic<ArchiveFileSystemBase*> ArchiveFileSystemBase::_instance{nullptr};

ArchiveFileSystemBase::ArchiveFileSystemBase() {
    _instance.store(this, std::memory_order_release);
}

ArchiveFileSystemBase::~ArchiveFileSystemBase() {
    ArchiveFileSystemBase* self = this;
    _instance.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

Util::String ArchiveFileSystemBase::KeyOf(const URI& uri) {
    const AssignRegistry* assigns = AssignRegistry::Instance();
    // Without a registry the path is used unresolved, so a key made before the registry exists may
    // differ from one made after.
    return assigns != nullptr ? assigns->ResolveAssigns(uri).LocalPath() : uri.LocalPath();
}

void ArchiveFileSystemBase::Setup() {
    _isOpen = true;
}

void ArchiveFileSystemBase::Discard() {
    // Takes one archive per pass, because Unmount locks for itself and closes outside the lock.
    // The local Ptr keeps the archive alive between the two steps; should another thread unmount
    // it first, Unmount finds nothing and the loop goes on.
    for (;;) {
        Ptr<Archive> archive;
        {
            ScopedLock lock(_lock);
            if (_archives.IsEmpty()) {
                break;
            }
            archive = _archives.ValueAtIndex(0);
        }
        Unmount(archive);
    }
    _isOpen = false;
}

Ptr<Archive> ArchiveFileSystemBase::Mount(const URI& uri) {
    const Util::String key = KeyOf(uri);
    // Mounting a key twice gives the archive already there: a second copy
    // would hold a second handle and make the scan order between the two
    // undefined.
    Ptr<Archive> mounted = LookupArchive(uri);
    if (mounted.IsValid()) {
        return mounted;
    }
    Ptr<Archive> archive = Archive::Create();
    if (!archive->Setup(uri)) {
        return nullptr;
    }
    {
        ScopedLock lock(_lock);
        // Another thread may have mounted the key while this one read the file.
        const int index = _archives.FindIndex(key);
        if (index == -1) {
            _archives.Add(key, archive);
            return archive;
        }
        mounted = _archives.ValueAtIndex(index);
    }
    // This thread lost the race: its own copy never entered the table, so it is closed here and
    // the winner's is returned.
    archive->Discard();
    return mounted;
}

void ArchiveFileSystemBase::Unmount(const Ptr<Archive>& archive) {
    if (!archive.IsValid()) {
        return;
    }
    {
        // Found by identity, not by its key: the assigns may have changed
        // since the archive was mounted.
        ScopedLock lock(_lock);
        int index = -1;
        for (int i = 0; i < _archives.Size(); i++) {
            if (_archives.ValueAtIndex(i) == archive) {
                index = i;
                break;
            }
        }
        if (index == -1) {
            return;
        }
        _archives.EraseAtIndex(index);
    }
    // Only the call that erased the entry gets this far, so two concurrent calls close the archive
    // once.
    archive->Discard();
}

void ArchiveFileSystemBase::UnmountByURI(const URI& uri) {
    Unmount(LookupArchive(uri));
}

Ptr<Archive> ArchiveFileSystemBase::FindArchiveWithFile(const URI&) const {
    return nullptr;
}

Ptr<Archive> ArchiveFileSystemBase::FindArchiveWithDir(const URI&) const {
    return nullptr;
}

Ptr<Archive> ArchiveFileSystemBase::LookupArchive(const URI& uri) const {
    // The key is made before locking, so the registry's lock and this one are not held together
    // here.
    const Util::String key = KeyOf(uri);
    ScopedLock lock(_lock);
    const int index = _archives.FindIndex(key);
    return index == -1 ? Ptr<Archive>() : _archives.ValueAtIndex(index);
}

bool ArchiveFileSystemBase::IsMounted(const URI& uri) const {
    const Util::String key = KeyOf(uri);
    ScopedLock lock(_lock);
    return _archives.Contains(key);
}

URI ArchiveFileSystemBase::ConvertToArchiveURI(const URI& uri) const {
    if (uri.Scheme() == "file") {
        const Ptr<Archive> archive = FindArchiveWithFile(uri);
        if (archive.IsValid()) {
            return archive->ConvertToZipURI(uri);
        }
    }
    return uri;
}

int ArchiveFileSystemBase::GetNumArchives() const {
    ScopedLock lock(_lock);
    return _archives.Size();
}

} // namespace IO
