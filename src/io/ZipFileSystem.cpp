/*
 * Picks the mounted zip archive that holds a given path and ties the "zip" scheme to ZipFileStream
 * between Setup and Discard. Both lookups go through one locked search and differ only in the test
 * they pass to it. The constructor publishes the object as the process-wide instance and the
 * destructor withdraws it.
 */
#include "io/ZipFileSystem.h"

#include "io/Archive.h"
#include "io/SchemeRegistry.h"
#include "io/ZipFileStream.h"

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::ZipFileSystem, "ZPFS", IO::ArchiveFileSystemBase);

std::atomic<ZipFileSystem*> ZipFileSystem::_instance{nullptr};

ZipFileSystem::ZipFileSystem() {
    _instance.store(this, std::memory_order_release);
}

ZipFileSystem::~ZipFileSystem() {
    if (IsOpen()) {
        Discard();
    }
    // The exchange needs a variable it can write to, and it clears the pointer only while that
    // still names this object, so a newer instance stays published.
    ZipFileSystem* self = this;
    _instance.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

void ZipFileSystem::Setup() {
    ArchiveFileSystemBase::Setup();
    if (SchemeRegistry::HasInstance()) {
        SchemeRegistry::Instance()->RegisterUriScheme("zip", &ZipFileStream::RTTI);
    }
}

void ZipFileSystem::Discard() {
    if (SchemeRegistry::HasInstance()) {
        SchemeRegistry::Instance()->UnregisterUriScheme("zip");
    }
    ArchiveFileSystemBase::Discard();
}

template <class FINDER>
Ptr<Archive> ZipFileSystem::FindFirstArchive(const URI& uri, FINDER holdsPath) const {
    const Util::String path = KeyOf(uri);
    _lock.Enter();
    Ptr<Archive> found;
    for (int i = 0; i < _archives.Size(); i++) {
        const Ptr<Archive>& archive = _archives.ValueAtIndex(i);
        const Util::String pathInArchive = archive->ConvertToPathInArchive(path);
        if (!pathInArchive.IsEmpty() && holdsPath(*archive, pathInArchive)) {
            // Leaving by break rather than return keeps the single Leave below on the path of a
            // hit.
            found = archive;
            break;
        }
    }
    _lock.Leave();
    return found;
}

Ptr<Archive> ZipFileSystem::FindArchiveWithFile(const URI& uri) const {
    return FindFirstArchive(uri, [](const Archive& archive, const Util::String& pathInArchive) {
        return archive.FindFileEntry(pathInArchive) != nullptr;
    });
}

Ptr<Archive> ZipFileSystem::FindArchiveWithDir(const URI& uri) const {
    return FindFirstArchive(uri, [](const Archive& archive, const Util::String& pathInArchive) {
        return archive.FindDirEntry(pathInArchive) != nullptr;
    });
}

} // namespace IO
