#pragma once

#include "foundation/util/Array.h"
#include "foundation/util/String.h"
#include "io/FileTime.h"
#include "io/Stream.h"

#include <cstdint>

namespace Win360 {

// The engine's one door to the file system: files by handle, attributes and
// times, directories, listings, and the system folders the system assigns
// stand on. Stateless; any thread may call it. Paths are UTF-8 with "/" or
// "\" as separators and no scheme (IO::URI::GetHostAndLocalPath gives them).
//
// Opens report failure by the null handle; read and write failures and the
// failed opens of the time operations are fatal; everything else answers
// false (or nothing) without a message.
class Win360FSWrapper {
public:
    using Handle = int;
    static constexpr Handle kNullHandle = -1;

    // ReadAccess: an existing regular file, or null without trying (a
    // directory gives null too). WriteAccess: created or emptied, and held
    // exclusively: a second writer is refused. AppendAccess and
    // ReadWriteAccess: opened or created; Append starts at the end. The
    // engine passes no extra flags.
    static Handle OpenFile(const Util::String& path, IO::Stream::AccessMode accessMode,
                           IO::Stream::AccessPattern accessPattern, uint32_t extraFlags = 0);
    static void CloseFile(Handle handle);
    // Every byte or a fatal error.
    static void Write(Handle handle, const void* buffer, uint32_t count);
    // Every byte, or false for the caller to report with its file's name and
    // LastErrorText (a full disk, the file-size limit, a device error).
    static bool TryWrite(Handle handle, const void* buffer, uint32_t count);
    // Fewer bytes than asked only at the end of the file.
    static uint32_t Read(Handle handle, void* buffer, uint32_t count);
    // Origin 0 from the beginning, 1 from the current position, 2 from the
    // end; anything else counts as 0.
    static void Seek(Handle handle, int32_t offset, int origin);
    static uint32_t Tell(Handle handle);
    // Pushes the written data to the device; false when it did not get there.
    static bool Flush(Handle handle);
    static bool Eof(Handle handle);
    static uint32_t GetFileSize(Handle handle);
    // Cuts or extends the file to the size; false when the system refuses.
    static bool Truncate(Handle handle, uint32_t sizeBytes);

    // The system's words for the last failure of this thread, right after it.
    static Util::String LastErrorText();

    static bool FileExists(const Util::String& path);
    static bool DirectoryExists(const Util::String& path);
    // Both paths exist and name one file, whatever the spelling or link.
    static bool IsSameFile(const Util::String& a, const Util::String& b);
    static void SetReadOnly(const Util::String& path, bool readOnly);
    // A path that cannot be queried counts as read-only.
    static bool IsReadOnly(const Util::String& path);
    static bool DeleteFile(const Util::String& path);
    // Replaces an existing target in one step.
    static bool RenameFile(const Util::String& from, const Util::String& to);
    // Fails when the target exists.
    static bool RenameFileNoReplace(const Util::String& from, const Util::String& to);
    // Pushes a file's data, or a folder's entries, to the device.
    static bool SyncFile(const Util::String& path);
    static bool SyncDirectory(const Util::String& path);
    // Whether this process may write the file, or make files in the folder.
    static bool CanWrite(const Util::String& path);
    // Whether this process may open the file for reading.
    static bool CanRead(const Util::String& path);
    // One level; fails when the parent is missing.
    static bool CreateDirectory(const Util::String& path);
    // One empty directory.
    static bool DeleteDirectory(const Util::String& path);
    static IO::FileTime GetFileWriteTime(const Util::String& path);
    // Opens the file for read and write (creating a missing one, as that open
    // does) and sets its last-write time.
    static void SetFileWriteTime(const Util::String& path, IO::FileTime fileTime);
    // Files and directories alike.
    static IO::FileTime GetFileCreationTime(const Util::String& path);

    // Names of the entries that are not directories, matching the Windows
    // wildcard pattern, in name order; a missing directory gives none.
    static Util::Array<Util::String> ListFiles(const Util::String& directory, const Util::String& pattern);
    // Names of the subdirectories matching the pattern, oldest first by
    // creation time, equal times in name order. The order code is not read.
    static Util::Array<Util::String> ListDirectories(const Util::String& directory, const Util::String& pattern,
                                                     int32_t orderCode);

    // True for exactly one ASCII letter: a drive letter.
    static bool IsDeviceName(const Util::String& text);

    // System folders as "file:///" locators.
    // The data root: $CORVANE_HOME when set, else the program's folder with a
    // trailing "/", or two levels above it without one when that folder is
    // named "win32".
    static Util::String GetHomeDirectory();
    // The program's folder, without a trailing "/".
    static Util::String GetBinDirectory();
    // The bare "file:///": no folder is queried.
    static Util::String GetTempDirectory();
    // The user's application-data folder, created when missing.
    static Util::String GetAppDataDirectory();
    static Util::String GetProgramsDirectory();
    // The user's documents folder.
    static Util::String GetUserDirectory();
};

} // namespace Win360
