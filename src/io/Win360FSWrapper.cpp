#include "io/Win360FSWrapper.h"

#include "foundation/core/Debug.h"
#include "io/URI.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/SystemFolders.h"

#include <cstring>
#include <string>
#include <vector>

namespace Win360 {

namespace {

// The engine's data may write "\" between folders; the kernel knows only "/".
// Converts (into its own copy) only when there is one.
class NativePath {
public:
    // Without a backslash _text points straight into the caller's string, so that string must
    // outlive this object. With one it points into _converted, and the caller's string stays as it
    // was: "tex\a.dds" is passed on as "tex/a.dds".
    explicit NativePath(const Util::String& path) : _text(path.AsCharPtr()) {
        if (std::strchr(_text, '\\') != nullptr) {
            _converted = path;
            _converted.ConvertBackslashes();
            _text = _converted.AsCharPtr();
        }
    }
    // The pointer is good only while this object lives. A temporary inside a call's argument list
    // lasts until the whole expression ends, which is long enough for that call but not for
    // storing the pointer.
    const char* Get() const { return _text; }

private:
    const char* _text;
    Util::String _converted;
};

// Only Random is told apart; every other pattern counts as Sequential.
Platform::File::Pattern ToPlatform(IO::Stream::AccessPattern accessPattern) {
    return accessPattern == IO::Stream::Random ? Platform::File::Pattern::Random
                                               : Platform::File::Pattern::Sequential;
}

// Keeps the order of the names, so the sorting done by the platform's listing reaches the caller
// unchanged. The length is passed along with the characters.
Util::Array<Util::String> ToArray(const std::vector<std::string>& names) {
    Util::Array<Util::String> result(static_cast<int>(names.size()), 0);
    for (const std::string& name : names) {
        result.Append(Util::String(name.c_str(), static_cast<int>(name.size())));
    }
    return result;
}

// The URI writes the folder so that its text splits back to the same path,
// whatever characters the folder's name holds. No folder: the bare root.
Util::String AsLocator(const std::string& folder) {
    // An empty name is answered here, before a URI is built from it.
    if (folder.empty()) {
        return Util::String("file:///");
    }
    IO::URI locator;
    locator.SetScheme("file");
    locator.SetLocalPath(Util::String(folder.c_str(), static_cast<int>(folder.size())));
    return locator.AsString();
}

} // namespace

// The access mode alone decides whether a missing file is created; the pattern is passed on
// separately.
Win360FSWrapper::Handle Win360FSWrapper::OpenFile(const Util::String& path, IO::Stream::AccessMode accessMode,
                                                  IO::Stream::AccessPattern accessPattern, uint32_t) {
    Platform::File::Access access;
    switch (accessMode) {
    case IO::Stream::ReadAccess:
        // No separate look first (a level opens dozens of files): the open
        // itself fails on a missing file and refuses a directory.
        access = Platform::File::Access::Read;
        break;
    case IO::Stream::WriteAccess:
        access = Platform::File::Access::Write;
        break;
    case IO::Stream::AppendAccess:
        access = Platform::File::Access::Append;
        break;
    case IO::Stream::ReadWriteAccess:
        access = Platform::File::Access::ReadWrite;
        break;
    default:
        // A mode outside the four above opens nothing and looks to the caller like any other
        // failed open.
        return kNullHandle;
    }
    const int fd = Platform::File::Open(NativePath(path).Get(), access, ToPlatform(accessPattern));
    // The platform's failure value is translated, so callers need to compare with kNullHandle
    // alone.
    return fd == Platform::File::kInvalid ? kNullHandle : fd;
}

void Win360FSWrapper::CloseFile(Handle handle) {
    Platform::File::Close(handle);
}

void Win360FSWrapper::Write(Handle handle, const void* buffer, uint32_t count) {
    // The error text is fetched directly after the failed write, since a later system call on this
    // thread could replace it.
    if (!TryWrite(handle, buffer, count)) {
        Core::Error("Win360FSWrapper: WriteFile() failed! %s", LastErrorText().AsCharPtr());
    }
}

bool Win360FSWrapper::TryWrite(Handle handle, const void* buffer, uint32_t count) {
    return Platform::File::Write(handle, buffer, count);
}

Util::String Win360FSWrapper::LastErrorText() {
    return Util::String(Platform::FileSystem::LastErrorText());
}

uint32_t Win360FSWrapper::Read(Handle handle, void* buffer, uint32_t count) {
    const int64_t bytesRead = Platform::File::Read(handle, buffer, count);
    // Tested while the count is still signed: after the cast below, -1 would read as 4294967295
    // bytes.
    if (bytesRead < 0) {
        Core::Error("Win360FSWrapper: ReadFile() failed!");
    }
    return static_cast<uint32_t>(bytesRead);
}

void Win360FSWrapper::Seek(Handle handle, int32_t offset, int origin) {
    // Begin is preset, so origin 0 and unknown values need no branch of their own.
    Platform::File::Origin from = Platform::File::Origin::Begin;
    if (origin == 1) {
        from = Platform::File::Origin::Current;
    } else if (origin == 2) {
        from = Platform::File::Origin::End;
    }
    Platform::File::Seek(handle, offset, from);
}

uint32_t Win360FSWrapper::Tell(Handle handle) {
    return static_cast<uint32_t>(Platform::File::Tell(handle));
}

bool Win360FSWrapper::Flush(Handle handle) {
    return Platform::File::Flush(handle);
}

bool Win360FSWrapper::Eof(Handle handle) {
    // Compares positions without reading, so an empty file is at its end right after opening, and
    // so is a position beyond the end. The platform's own values are used, not the 32-bit ones
    // that Tell and GetFileSize return.
    return Platform::File::Tell(handle) >= Platform::File::Size(handle);
}

uint32_t Win360FSWrapper::GetFileSize(Handle handle) {
    return static_cast<uint32_t>(Platform::File::Size(handle));
}

bool Win360FSWrapper::Truncate(Handle handle, uint32_t sizeBytes) {
    return Platform::File::Truncate(handle, sizeBytes);
}

bool Win360FSWrapper::FileExists(const Util::String& path) {
    return Platform::FileSystem::FileExists(NativePath(path).Get());
}

bool Win360FSWrapper::DirectoryExists(const Util::String& path) {
    return Platform::FileSystem::DirectoryExists(NativePath(path).Get());
}

bool Win360FSWrapper::IsSameFile(const Util::String& a, const Util::String& b) {
    return Platform::FileSystem::IsSameFile(NativePath(a).Get(), NativePath(b).Get());
}

void Win360FSWrapper::SetReadOnly(const Util::String& path, bool readOnly) {
    Platform::FileSystem::SetReadOnly(NativePath(path).Get(), readOnly);
}

bool Win360FSWrapper::IsReadOnly(const Util::String& path) {
    return Platform::FileSystem::IsReadOnly(NativePath(path).Get());
}

bool Win360FSWrapper::DeleteFile(const Util::String& path) {
    return Platform::FileSystem::DeleteFile(NativePath(path).Get());
}

bool Win360FSWrapper::RenameFile(const Util::String& from, const Util::String& to) {
    // The last argument is the only difference from RenameFileNoReplace: true lets an existing
    // target be replaced.
    return Platform::FileSystem::RenameFile(NativePath(from).Get(), NativePath(to).Get(), true);
}

bool Win360FSWrapper::RenameFileNoReplace(const Util::String& from, const Util::String& to) {
    return Platform::FileSystem::RenameFile(NativePath(from).Get(), NativePath(to).Get(), false);
}

bool Win360FSWrapper::SyncFile(const Util::String& path) {
    return Platform::FileSystem::SyncFile(NativePath(path).Get());
}

bool Win360FSWrapper::SyncDirectory(const Util::String& path) {
    return Platform::FileSystem::SyncDirectory(NativePath(path).Get());
}

bool Win360FSWrapper::CanWrite(const Util::String& path) {
    return Platform::FileSystem::CanWrite(NativePath(path).Get());
}

bool Win360FSWrapper::CanRead(const Util::String& path) {
    return Platform::FileSystem::CanRead(NativePath(path).Get());
}

bool Win360FSWrapper::CreateDirectory(const Util::String& path) {
    return Platform::FileSystem::CreateDirectory(NativePath(path).Get());
}

bool Win360FSWrapper::DeleteDirectory(const Util::String& path) {
    return Platform::FileSystem::DeleteDirectory(NativePath(path).Get());
}

IO::FileTime Win360FSWrapper::GetFileWriteTime(const Util::String& path) {
    // The time is read from the open descriptor, not from the path, so the file must be readable
    // for this process.
    const int fd = Platform::File::Open(NativePath(path).Get(), Platform::File::Access::Read,
                                        Platform::File::Pattern::Sequential);
    if (fd == Platform::File::kInvalid) {
        Core::Error("Win360FSWrapper::GetFileWriteTime(): failed to open file '%s'!", path.AsCharPtr());
    }
    uint64_t fileTime = 0;
    Platform::File::ModificationTime(fd, fileTime);
    // The descriptor belongs to this call alone and is given back before the result is built.
    Platform::File::Close(fd);
    return IO::FileTime(fileTime);
}

void Win360FSWrapper::SetFileWriteTime(const Util::String& path, IO::FileTime fileTime) {
    // Named, not a temporary, because the same converted path is needed twice: for the open and
    // for setting the time.
    const NativePath native(path);
    const int fd = Platform::File::Open(native.Get(), Platform::File::Access::ReadWrite,
                                        Platform::File::Pattern::Sequential);
    if (fd == Platform::File::kInvalid) {
        Core::Error("Win360FSWrapper::SetFileWriteTime(): failed to open file '%s'!", path.AsCharPtr());
    }
    // The time goes in by path, after the open has made sure that the file exists and can be
    // written, and while the descriptor is still held.
    Platform::FileSystem::SetModificationTime(native.Get(), fileTime.AsUInt64());
    Platform::File::Close(fd);
}

IO::FileTime Win360FSWrapper::GetFileCreationTime(const Util::String& path) {
    uint64_t fileTime = 0;
    // Asked by path without opening anything, which is why a directory works here too.
    if (!Platform::FileSystem::CreationTime(NativePath(path).Get(), fileTime)) {
        Core::Error("Win360FSWrapper::GetFileCreationTime(): failed to open file '%s'!", path.AsCharPtr());
    }
    return IO::FileTime(fileTime);
}

Util::Array<Util::String> Win360FSWrapper::ListFiles(const Util::String& directory, const Util::String& pattern) {
    // Only the directory is converted; a backslash in the pattern is passed on as it stands.
    return ToArray(Platform::FileSystem::ListFiles(NativePath(directory).Get(), pattern.AsCharPtr()));
}

Util::Array<Util::String> Win360FSWrapper::ListDirectories(const Util::String& directory,
                                                           const Util::String& pattern, int32_t) {
    return ToArray(
        Platform::FileSystem::ListDirectoriesByCreationTime(NativePath(directory).Get(), pattern.AsCharPtr()));
}

bool Win360FSWrapper::IsDeviceName(const Util::String& text) {
    // The length is checked first, so an empty text never has its first character read. "C"
    // passes, while "C:" and "7" do not.
    if (text.Length() != 1) {
        return false;
    }
    const char c = text[0];
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

Util::String Win360FSWrapper::GetHomeDirectory() {
    // AsLocator keeps the folder's trailing "/" or its absence, so the difference described for
    // the data root survives in the locator.
    return AsLocator(Platform::SystemFolders::HomeFolder());
}

Util::String Win360FSWrapper::GetBinDirectory() {
    return AsLocator(Platform::SystemFolders::BinFolder());
}

Util::String Win360FSWrapper::GetTempDirectory() {
    // Already in the form that AsLocator gives for an empty folder name.
    return Util::String("file:///");
}

Util::String Win360FSWrapper::GetAppDataDirectory() {
    return AsLocator(Platform::SystemFolders::AppDataFolder());
}

Util::String Win360FSWrapper::GetProgramsDirectory() {
    return AsLocator(Platform::SystemFolders::ProgramsFolder());
}

Util::String Win360FSWrapper::GetUserDirectory() {
    return AsLocator(Platform::SystemFolders::DocumentsFolder());
}

} // namespace Win360
