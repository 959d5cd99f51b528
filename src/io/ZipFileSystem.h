#pragma once

#include "io/ArchiveFileSystemBase.h"

namespace IO {

// The archive file system for zip archives: finds which mounted archive
// holds a file or a directory, and serves the "zip" URI scheme with
// IO::ZipFileStream while it is open.
class ZipFileSystem : public ArchiveFileSystemBase {
    CORVANE_DECLARE_CLASS(IO::ZipFileSystem);

public:
    ZipFileSystem();

    // The process's zip file system, or null; the entry streams use it.
    static ZipFileSystem* Instance() { return _instance.load(std::memory_order_acquire); }
    static bool HasInstance() { return Instance() != nullptr; }

    // Opens the file system and registers "zip" with the process's scheme
    // registry, when there is one.
    void Setup();
    // Unregisters "zip", then unmounts every archive.
    void Discard();

    // The first archive in byte-wise key order that holds the path: when
    // several hold it, the order of mounting plays no part.
    Ptr<Archive> FindArchiveWithFile(const URI& uri) const override;
    Ptr<Archive> FindArchiveWithDir(const URI& uri) const override;

protected:
    ~ZipFileSystem() override;

private:
    template <class FINDER>
    Ptr<Archive> FindFirstArchive(const URI& uri, FINDER holdsPath) const;

    static std::atomic<ZipFileSystem*> _instance;
};

} // namespace IO
