#pragma once

#include "io/ZipFileSystem.h"

namespace IO {

// The archive file system of this platform: the zip one. The IO server
// creates this class.
class ArchiveFileSystem : public ZipFileSystem {
    CORVANE_DECLARE_CLASS(IO::ArchiveFileSystem);

public:
    ArchiveFileSystem();

    // The process's archive file system, or null.
    static ArchiveFileSystem* Instance() { return _instance.load(std::memory_order_acquire); }
    static bool HasInstance() { return Instance() != nullptr; }

protected:
    ~ArchiveFileSystem() override;

private:
    static std::atomic<ArchiveFileSystem*> _instance;
};

} // namespace IO
