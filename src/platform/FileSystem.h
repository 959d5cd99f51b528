#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

// Path operations on the local file system. Paths are UTF-8 bytes, "/"
// separated, handed to the kernel unchanged. Every operation returns its result
// and reports nothing; the engine layer decides what a failure means.
class FileSystem {
public:
    // True for an existing entry that is not a directory.
    static bool FileExists(const char* path);
    static bool DirectoryExists(const char* path);
    // True when both paths exist and name one file (same device and inode), so
    // links and different spellings of a path count as the same.
    static bool IsSameFile(const char* a, const char* b);
    // The Windows read-only flag stands for "no write permission bit set".
    // A path that cannot be queried counts as read-only.
    static bool IsReadOnly(const char* path);
    static bool SetReadOnly(const char* path, bool readOnly);

    // One file; false for directories and missing files.
    static bool DeleteFile(const char* path);
    // One level; false when the parent is missing or the entry exists.
    static bool CreateDirectory(const char* path);
    // Every missing level; true when the directory exists afterwards.
    static bool CreateDirectories(const char* path);
    // An empty directory only.
    static bool DeleteDirectory(const char* path);
    // Fails when the target exists and replace is false.
    static bool RenameFile(const char* from, const char* to, bool replace);
    // Copies contents and permission bits; fails when the target exists and
    // failIfExists is set. A failed copy leaves no partial target behind.
    static bool CopyFile(const char* from, const char* to, bool failIfExists);
    // Pushes a file's written data, or a folder's entries (a file made,
    // renamed or deleted in it), to the device, so that they survive a power
    // loss.
    static bool SyncFile(const char* path);
    static bool SyncDirectory(const char* path);
    // Whether this process may write the file, or make and remove entries in
    // the folder (what the kernel would let it do, read-only mounts included).
    static bool CanWrite(const char* path);
    // Whether this process may open the file for reading: it is opened, so
    // the answer is the kernel's own, capabilities included.
    static bool CanRead(const char* path);
    // The system's words for why the last failed call of this thread failed
    // ("No space left on device"); valid right after that call.
    static const char* LastErrorText();

    // Times as Windows file times. The creation time is the birth time where the
    // file system keeps one, else the last-write time.
    static bool ModificationTime(const char* path, uint64_t& fileTime);
    static bool SetModificationTime(const char* path, uint64_t fileTime);
    static bool CreationTime(const char* path, uint64_t& fileTime);

    // Names (not paths) of the entries matching a Windows wildcard pattern
    // (see Wildcard), sorted by name byte-wise; a missing directory gives none.
    static std::vector<std::string> ListFiles(const char* directory, const char* pattern);
    static std::vector<std::string> ListDirectories(const char* directory, const char* pattern);
    // Subdirectories oldest first by creation time, equal times by name.
    static std::vector<std::string> ListDirectoriesByCreationTime(const char* directory,
                                                                  const char* pattern);
};

} // namespace Platform
