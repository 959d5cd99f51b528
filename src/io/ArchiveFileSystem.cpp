/*
 * Publishes the zip-based file system as the process's instance for as long as it lives.
 */
#include "io/ArchiveFileSystem.h"

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::ArchiveFileSystem, "ARFS", IO::ZipFileSystem);

std::atomic<ArchiveFileSystem*> ArchiveFileSystem::_instance{nullptr};

ArchiveFileSystem::ArchiveFileSystem() {
    _instance.store(this, std::memory_order_release);
}

ArchiveFileSystem::~ArchiveFileSystem() {
    ArchiveFileSystem* self = this;
    // Clears the pointer only while it still names this object, so an instance created later stays
    // published.
    _instance.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

} // namespace IO
