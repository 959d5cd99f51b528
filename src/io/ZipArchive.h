#pragma once

#include "foundation/threading/CriticalSection.h"
#include "foundation/util/Array.h"
#include "foundation/util/String.h"
#include "io/ArchiveBase.h"
#include "io/URI.h"
#include "io/ZipDirEntry.h"

#include <cstdint>

namespace IO {

// One opened zip file and the tree of its entries. An archive P.zip is
// mounted under the URI of P; its entries are addressed as paths below the
// folder that holds P.zip (rootPath), so their names start with P's own name.
// Names match exactly and case-sensitively; '/' and '\' both separate.
//
// The tree is built once in Setup and only read afterwards, so lookups take
// no lock; entry reads share the one minizip handle and take the archive's
// lock in turn.
class ZipArchive : public ArchiveBase {
    CORVANE_DECLARE_CLASS(IO::ZipArchive);

public:
    // Entry names longer than this are refused when the archive is read.
    static constexpr int kMaxNameLength = 511;
    // Deflate cannot expand one byte into more than this many.
    static constexpr uint64_t kMaxInflateRatio = 1032;

    ZipArchive() = default;

    // Opens the file at the URI's path plus ".zip" and reads its central
    // directory. False, silently, when there is no such file; false with a
    // warning when the file is not a zip archive. A central directory that
    // cannot be walked to its end is fatal.
    bool Setup(const URI& uri);
    void Discard();

    // The path without the leading rootPath; empty when the path does not
    // begin with rootPath, spelled exactly the same.
    Util::String ConvertToPathInArchive(const Util::String& path) const;
    // Null when the archive holds no such entry; an empty path, or one made
    // only of separators, is neither a file nor a directory.
    const ZipFileEntry* FindFileEntry(const Util::String& pathInArchive) const;
    const ZipDirEntry* FindDirEntry(const Util::String& pathInArchive) const;
    // Names only, in central-directory order, filtered by the pattern; empty
    // when the archive holds no such directory.
    Util::Array<Util::String> ListFiles(const Util::String& dirPathInArchive, const Util::String& pattern) const;
    Util::Array<Util::String> ListDirectories(const Util::String& dirPathInArchive,
                                              const Util::String& pattern) const;
    // The "zip" URI of a file inside this archive; a file outside rootPath is fatal.
    URI ConvertToZipURI(const URI& fileUri) const;

    // Whether the sizes the central directory states for the entry could be
    // true of this file: a corrupt archive must not make a reader allocate
    // gigabytes for a few bytes of data.
    bool HasPlausibleSizes(const ZipFileEntry& entry) const;

    const Util::String& GetRootPath() const { return _rootPath; }
    int64_t GetZipFileSize() const { return _zipFileSizeBytes; }

protected:
    ~ZipArchive() override;

private:
    void ParseZipFile();
    void AddEntry(const char* name);

    Util::String _rootPath;
    void* _zipFileHandle = nullptr;
    ZipDirEntry _rootDirEntry;
    Core::CriticalSection _archiveLock;
    int64_t _zipFileSizeBytes = 0;
};

} // namespace IO
