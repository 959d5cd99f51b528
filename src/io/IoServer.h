#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/core/Singleton.h"
#include "foundation/util/Array.h"
#include "foundation/util/String.h"
#include "io/FileTime.h"
#include "io/Stream.h"
#include "io/URI.h"

#include <cstdint>

namespace IO {

class ArchiveFileSystem;
class AssignRegistry;
class SchemeRegistry;

// The front door of the IO subsystem on one thread: streams for URIs, file
// and directory tests, creation, deletion, listing and copying, file CRCs,
// and the mounted zip archives, whose entries shadow loose files of the same
// path. One server per thread that does IO (Instance() gives the calling
// thread's); the servers share the process's assign registry, scheme
// registry and archive file system, which the first server creates.
//
// Failures to open in CopyFile and ComputeFileCrc are fatal; the other
// operations answer false, empty or nothing.
class IoServer : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(IO::IoServer);
    CORVANE_DECLARE_SINGLETON(IoServer);

public:
    static constexpr int32_t kCopyBufferSize = 1024 * 1024;
    static constexpr int32_t kCrcBufferSize = 64 * 1024;

    IoServer();

    // A new, unopened stream of the class registered for the URI's scheme,
    // reading from a mounted archive when one holds the file. The caller sets
    // the access mode and opens it. A scheme without a stream class is fatal.
    Ptr<Stream> CreateStream(const URI& uri) const;

    // Mounts the game's standard archives: the platform export archive, one
    // archive per level under "wmdl:" and "textures:levels/", the particle
    // archive and "export:texts". Each is optional. Main thread, once.
    void MountStandardArchives();
    void UnmountStandardArchives();
    // The URI names the archive without ".zip"; false when none was mounted.
    bool MountArchive(const URI& uri);
    void UnmountArchive(const URI& uri);
    bool IsArchiveMounted(const URI& uri) const;

    bool FileExists(const URI& uri) const;
    bool DirectoryExists(const URI& uri) const;
    // Creates every missing level; false at the first level that cannot be
    // created, leaving the levels made so far.
    bool CreateDirectory(const URI& uri) const;
    // The same; on failure, the level that could not be made (its path) and
    // the system's words for why.
    bool CreateDirectory(const URI& uri, Util::String& failedLevel, Util::String& reason) const;
    bool DeleteFile(const URI& uri) const;
    // Moves a loose file onto the target in one step, replacing a file that
    // is there: readers see the old file or the new one, never a part. Both
    // must lie in the same file system.
    bool RenameFile(const URI& from, const URI& to) const;
    // Fails when the target exists.
    bool RenameFileNoReplace(const URI& from, const URI& to) const;
    // The last step of writing a file under a temporary name: pushes from's
    // data to the device, moves it onto to (as RenameFile) and pushes the
    // folder's entry, so that a power loss leaves the old file or the new
    // one, never an empty one. False, with the system's words in reason.
    bool ReplaceFile(const URI& from, const URI& to, Util::String& reason) const;
    // Pushes the folder's entries (files made, renamed, deleted) to the device.
    bool SyncDirectory(const URI& uri) const;
    // Whether this process may write the file or make files in the folder;
    // false, with the system's words in reason ("Read-only file system").
    bool CanWrite(const URI& uri, Util::String& reason) const;
    // Whether this process may open the loose file for reading; false, with
    // the system's words in reason ("Permission denied").
    bool CanRead(const URI& uri, Util::String& reason) const;
    // One empty directory.
    bool DeleteDirectory(const URI& uri) const;
    // Copies in 1 MiB blocks, out of a mounted archive when one holds the
    // source; a read-only target is made writable and overwritten. A file
    // copied onto itself (by any path or link) is left as it is.
    bool CopyFile(const URI& from, const URI& to) const;
    // The engine's CRC-32 of the file's bytes (0 for an empty file).
    uint32_t ComputeFileCrc(const URI& uri) const;
    Util::Array<Util::String> ListFiles(const URI& directory, const Util::String& pattern) const;
    // Oldest first by creation time.
    Util::Array<Util::String> ListDirectories(const URI& directory, const Util::String& pattern,
                                              int32_t orderCode = 1) const;
    void SetReadOnly(const URI& uri, bool readOnly) const;
    // Archive entries are read-only; a missing path counts as read-only.
    bool IsReadOnly(const URI& uri) const;
    void SetFileWriteTime(const URI& uri, FileTime fileTime) const;
    FileTime GetFileWriteTime(const URI& uri) const;

protected:
    ~IoServer() override;

private:
    // The questions put to the process's archive file system.
    URI ConvertToArchiveUri(const URI& uri) const;
    bool ArchiveHoldsFile(const URI& uri) const;
    bool ArchiveHoldsDirectory(const URI& uri) const;
    // Fills names from the archive holding the directory; false when none does.
    bool ListFromArchive(const URI& directory, const Util::String& pattern, bool directories,
                         Util::Array<Util::String>& names) const;

    bool _archivesEnabled = true;
    Ptr<ArchiveFileSystem> _archiveFileSystem;
    Ptr<AssignRegistry> _assignRegistry;
    Ptr<SchemeRegistry> _schemeRegistry;
};

} // namespace IO
