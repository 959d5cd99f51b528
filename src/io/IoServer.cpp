/*
 * Gives one thread its access to files, asking the mounted archives first where an operation can
 * use them and the disk, through Win360FSWrapper, otherwise. Reading goes through CreateStream,
 * which may swap a URI for one inside an archive; existence tests and listings ask the archive
 * file system themselves, while renames, deletions, syncs and write times go to the disk alone.
 * The constructor takes or makes three objects shared by the servers of all threads, and the
 * destructor lets them go, each under its creation lock. Mounting changes that shared state, so an
 * archive mounted through one server serves the others too.
 */
#include "io/IoServer.h"

#include "foundation/core/Debug.h"
#include "foundation/core/SystemInfo.h"
#include "foundation/memory/Memory.h"
#include "foundation/threading/CriticalSection.h"
#include "foundation/util/Crc.h"
#include "io/Archive.h"
#include "io/ArchiveFileSystem.h"
#include "io/AssignRegistry.h"
#include "io/FileStream.h"
#include "io/SchemeRegistry.h"
#include "io/ScopedLock.h"
#include "io/Win360FSWrapper.h"
#include "io/ZipFileStream.h"

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::IoServer, "IOSV", Core::RefCounted);

using Win360::Win360FSWrapper;

namespace {

// Each lock serialises the creation (and the last release) of one shared
// object, so that servers built at once on two threads share one. The
// archive lock also covers the mounting of the standard archives. Created on
// first use and never destroyed: a server released during process exit still
// finds its lock.
Core::CriticalSection& AssignRegistryCreationLock() {
    // The language runs this initialiser once even when two threads arrive together, so both get
    // the same lock.
    static Core::CriticalSection* lock = new Core::CriticalSection();
    return *lock;
}

Core::CriticalSection& SchemeRegistryCreationLock() {
    static Core::CriticalSection* lock = new Core::CriticalSection();
    return *lock;
}

Core::CriticalSection& ArchiveCreationLock() {
    static Core::CriticalSection* lock = new Core::CriticalSection();
    return *lock;
}

// Guarded by the archive creation lock.
bool standardArchivesMounted = false;

// Takes the process's one object of the class, the one another server made,
// or makes and sets up a new one.
template <class SHARED>
void ShareOrCreate(Ptr<SHARED>& shared, Core::CriticalSection& creationLock) {
    // The test, the creation and Setup stay under one lock: otherwise two threads could both find
    // no instance, or one could pick up an object the other has not finished setting up.
    ScopedLock lock(creationLock);
    if (SHARED::HasInstance()) {
        shared = SHARED::Instance();
    } else {
        shared = SHARED::Create();
        shared->Setup();
    }
}

const char* PlatformName() {
    return Core::SystemInfo::PlatformAsString(Core::SystemInfo::Instance().GetPlatform());
}

// A URI for a path that is native already: no assign resolution, and a ':'
// inside the path cannot be taken for a scheme.
URI NativeUri(const Util::String& path) {
    URI uri;
    uri.SetScheme("file");
    uri.SetLocalPath(path);
    return uri;
}

} // namespace

IoServer::IoServer() {
    _archivesEnabled = true;
    CORVANE_CONSTRUCT_SINGLETON;
    ShareOrCreate(_assignRegistry, AssignRegistryCreationLock());
    ShareOrCreate(_schemeRegistry, SchemeRegistryCreationLock());
    ShareOrCreate(_archiveFileSystem, ArchiveCreationLock());
}

IoServer::~IoServer() {
    {
        // The last server unmounts the standard archives; discarding the file
        // system (on its last release) still needs the scheme registry.
        ScopedLock lock(ArchiveCreationLock());
        // A count of 1 means that only this server's pointer is left. A server being built on
        // another thread waits for the lock in ShareOrCreate, so it cannot take a reference
        // between this test and the release below. UnmountStandardArchives takes the same lock
        // again, which therefore has to admit its own thread twice.
        if (standardArchivesMounted && _archiveFileSystem->GetRefCount() == 1) {
            UnmountStandardArchives();
        }
        _archiveFileSystem = nullptr;
    }
    {
        ScopedLock lock(AssignRegistryCreationLock());
        _assignRegistry = nullptr;
    }
    {
        ScopedLock lock(SchemeRegistryCreationLock());
        _schemeRegistry = nullptr;
    }
    CORVANE_DESTRUCT_SINGLETON;
}

// Callers tell the outcome by the scheme: a result that is still "file" is treated as a loose file
// on disk.
URI IoServer::ConvertToArchiveUri(const URI& uri) const {
    return _archiveFileSystem->ConvertToArchiveURI(uri);
}

bool IoServer::ArchiveHoldsFile(const URI& uri) const {
    return _archiveFileSystem->FindArchiveWithFile(uri).IsValid();
}

bool IoServer::ArchiveHoldsDirectory(const URI& uri) const {
    return _archiveFileSystem->FindArchiveWithDir(uri).IsValid();
}

// The archive that holds the directory answers alone. The result is true even when the pattern
// matches nothing, so the callers then return an empty list and do not add loose files from the
// disk.
bool IoServer::ListFromArchive(const URI& directory, const Util::String& pattern, bool directories,
                               Util::Array<Util::String>& names) const {
    const Ptr<Archive> archive = _archiveFileSystem->FindArchiveWithDir(directory);
    if (!archive.IsValid()) {
        return false;
    }
    const Util::String pathInArchive = archive->ConvertToPathInArchive(directory.LocalPath());
    names = directories ? archive->ListDirectories(pathInArchive, pattern) : archive->ListFiles(pathInArchive, pattern);
    return true;
}

Ptr<Stream> IoServer::CreateStream(const URI& uri) const {
    // The stream class is chosen by the scheme of the converted URI, so a file held by an archive
    // gets the archive's stream class although the caller asked for a loose path.
    const URI target = _archivesEnabled ? ConvertToArchiveUri(uri) : uri;
    const Core::Rtti* streamClass = _schemeRegistry->GetStreamClassByUriScheme(target.Scheme());
    if (streamClass == nullptr) {
        Core::Error("IO::IoServer::CreateStream(): no stream class for the scheme '%s' of '%s'!\n",
                    target.Scheme().AsCharPtr(), ZipFileStream::AsRedactedString(target).AsCharPtr());
    }
    // Create makes the object from its runtime class, and the cast is unchecked: whatever is
    // registered for a scheme must derive from Stream.
    Ptr<Stream> stream = static_cast<Stream*>(streamClass->Create());
    stream->SetURI(target);
    return stream;
}

void IoServer::MountStandardArchives() {
    ScopedLock lock(ArchiveCreationLock());
    // Set before the first mount and whatever the mounts return, so that the last server's
    // destructor knows there may be something to unmount.
    standardArchivesMounted = true;

    Util::String exportArchive;
    exportArchive.Format("root:export_%s", PlatformName());
    // The export archive has to come first, because the level listing below may be read from it.
    // The results of the mounts are ignored, since each archive is optional.
    MountArchive(URI(exportArchive));

    // One archive per level; the listing comes from the export archive when it
    // holds the folder.
    const Util::Array<Util::String> levels = ListFiles(URI("wmdl:"), "*");
    // The names were collected before the loop, so the archives mounted inside it do not change
    // what it walks over.
    for (const Util::String& fileName : levels) {
        // Cut ".zip" (any four characters: the listing is not filtered).
        const int cutLength = fileName.Length() > 4 ? fileName.Length() - 4 : 0;
        // "forest.zip" has 10 characters, so 6 are kept and "wmdl:forest" and
        // "textures:levels/forest" are mounted. A name of four characters or fewer gives an empty
        // level instead of a negative length.
        const Util::String level = fileName.ExtractRange(0, cutLength);
        Util::String locator;
        locator.Format("wmdl:%s", level.AsCharPtr());
        MountArchive(URI(locator));
        locator.Format("textures:levels/%s", level.AsCharPtr());
        MountArchive(URI(locator));
    }

    Util::String particles;
    particles.Format("root:export_%s/w2dmodels/particles", PlatformName());
    MountArchive(URI(particles));
    MountArchive(URI("export:texts"));
}

void IoServer::UnmountStandardArchives() {
    ScopedLock lock(ArchiveCreationLock());
    // Cleared so that the last server's destructor does not unmount again after an explicit call.
    standardArchivesMounted = false;
    Util::String exportArchive;
    exportArchive.Format("root:export_%s", PlatformName());
    const URI uri(exportArchive);
    // The export archive is optional, so it may never have been mounted.
    if (IsArchiveMounted(uri)) {
        UnmountArchive(uri);
    }
}

bool IoServer::MountArchive(const URI& uri) {
    return _archiveFileSystem->Mount(uri).IsValid();
}

void IoServer::UnmountArchive(const URI& uri) {
    _archiveFileSystem->UnmountByURI(uri);
}

bool IoServer::IsArchiveMounted(const URI& uri) const {
    return _archiveFileSystem->IsMounted(uri);
}

bool IoServer::FileExists(const URI& uri) const {
    if (_archivesEnabled && ArchiveHoldsFile(uri)) {
        return true;
    }
    return Win360FSWrapper::FileExists(uri.GetHostAndLocalPath());
}

bool IoServer::DirectoryExists(const URI& uri) const {
    // Only "file" URIs are looked up in the archives here; other schemes go straight to the disk
    // test.
    if (_archivesEnabled && uri.Scheme() == "file" && ArchiveHoldsDirectory(uri)) {
        return true;
    }
    return Win360FSWrapper::DirectoryExists(uri.GetHostAndLocalPath());
}

bool IoServer::CreateDirectory(const URI& uri) const {
    Util::String failedLevel;
    Util::String reason;
    return CreateDirectory(uri, failedLevel, reason);
}

bool IoServer::CreateDirectory(const URI& uri, Util::String& failedLevel, Util::String& reason) const {
    Util::String path = uri.GetHostAndLocalPath();
    if (path.IsEmpty()) {
        reason = "no path";
        return false;
    }
    // Walk up to the first level that exists, then create downwards.
    Util::Array<Util::String> missing;
    // With only "/data" present, "/data/a/b" collects "/data/a/b" and then "/data/a", and stops at
    // "/data". A relative or rooted path whose parent trims to nothing ends the walk as well.
    while (!path.IsEmpty() && !DirectoryExists(NativeUri(path))) {
        missing.Append(path);
        Util::String parent = path.ExtractToLastSlash();
        // Trimming the separators makes the parent comparable with the path and takes the colon
        // off a device, so "D:/" reaches IsDeviceName as "D".
        parent.TrimRight("/\\:");
        // A parent equal to the path would loop forever, and a device cannot be created. The
        // current path is already in the list by now, so the level directly below the device is
        // still made.
        if (parent == path || Win360FSWrapper::IsDeviceName(parent)) {
            break;
        }
        path = parent;
    }
    // The deepest level was added first, so going backwards creates each parent before its child.
    // When nothing is missing the loop does not run and the answer is true.
    for (int i = missing.Size() - 1; i >= 0; i--) {
        if (!Win360FSWrapper::CreateDirectory(missing[i])) {
            failedLevel = missing[i];
            reason = Win360FSWrapper::LastErrorText();
            return false;
        }
    }
    return true;
}

bool IoServer::DeleteFile(const URI& uri) const {
    return Win360FSWrapper::DeleteFile(uri.GetHostAndLocalPath());
}

bool IoServer::RenameFile(const URI& from, const URI& to) const {
    return Win360FSWrapper::RenameFile(from.GetHostAndLocalPath(), to.GetHostAndLocalPath());
}

bool IoServer::RenameFileNoReplace(const URI& from, const URI& to) const {
    return Win360FSWrapper::RenameFileNoReplace(from.GetHostAndLocalPath(), to.GetHostAndLocalPath());
}

bool IoServer::ReplaceFile(const URI& from, const URI& to, Util::String& reason) const {
    const Util::String source = from.GetHostAndLocalPath();
    // The order carries the promise: the data must be on the device before the name points to it,
    // and the folder entry is pushed last. The first step that fails skips the rest, so its error
    // is the one reported. If only the last step fails, the answer is false although the target
    // has already been replaced.
    if (!Win360FSWrapper::SyncFile(source) || !Win360FSWrapper::RenameFile(source, to.GetHostAndLocalPath()) ||
        !SyncDirectory(to)) {
        reason = Win360FSWrapper::LastErrorText();
        return false;
    }
    return true;
}

bool IoServer::SyncDirectory(const URI& uri) const {
    Util::String folder = uri.GetHostAndLocalPath();
    // Takes a folder or a file in it: a path that is no directory on disk, including a file just
    // deleted, stands for its parent folder. The disk is asked directly, so a directory found only
    // in an archive does not count.
    if (!Win360FSWrapper::DirectoryExists(folder)) {
        folder = folder.ExtractToLastSlash();
    }
    return Win360FSWrapper::SyncDirectory(folder);
}

bool IoServer::CanWrite(const URI& uri, Util::String& reason) const {
    if (!Win360FSWrapper::CanWrite(uri.GetHostAndLocalPath())) {
        reason = Win360FSWrapper::LastErrorText();
        return false;
    }
    return true;
}

bool IoServer::CanRead(const URI& uri, Util::String& reason) const {
    if (!Win360FSWrapper::CanRead(uri.GetHostAndLocalPath())) {
        reason = Win360FSWrapper::LastErrorText();
        return false;
    }
    return true;
}

bool IoServer::DeleteDirectory(const URI& uri) const {
    return Win360FSWrapper::DeleteDirectory(uri.GetHostAndLocalPath());
}

bool IoServer::CopyFile(const URI& from, const URI& to) const {
    // Converted before the comparison below, so that a source read from an archive is not mistaken
    // for the loose file of the same path.
    const URI source = _archivesEnabled ? ConvertToArchiveUri(from) : from;
    if (FileExists(to)) {
        SetReadOnly(to, false);
    }
    // Opening the target for writing would empty the source before a byte is
    // read. The target already holds the source's bytes: nothing to do.
    if (source.Scheme() == "file" && to.Scheme() == "file" &&
        Win360FSWrapper::IsSameFile(source.GetHostAndLocalPath(), to.GetHostAndLocalPath())) {
        return true;
    }

    Ptr<Stream> sourceStream = CreateStream(source);
    sourceStream->SetAccessMode(Stream::ReadAccess);
    if (!sourceStream->Open()) {
        Core::Error("IO::IoServer::CopyFile(): could not open source file '%s'",
                    ZipFileStream::AsRedactedString(source).AsCharPtr());
    }
    Ptr<Stream> targetStream = CreateStream(to);
    targetStream->SetAccessMode(Stream::WriteAccess);
    // A copy the disk refuses half way leaves no torn target.
    if (targetStream->IsA(FileStream::RTTI)) {
        targetStream.Cast<FileStream>()->SetRemoveWhenWriteFails(true);
    }
    if (!targetStream->Open()) {
        Core::Error("IO::IoServer::CopyFile(): could not open target file '%s'",
                    ZipFileStream::AsRedactedString(to).AsCharPtr());
    }

    void* buffer = Memory::Alloc(Memory::ScratchHeap, kCopyBufferSize);
    // A 2.5 MiB file takes two full blocks and one of half a MiB; only the bytes actually read are
    // written. A read that yields nothing ends the loop even if Eof is not yet true.
    while (!sourceStream->Eof()) {
        const int32_t bytesRead = sourceStream->Read(buffer, kCopyBufferSize);
        if (bytesRead <= 0) {
            break;
        }
        targetStream->Write(buffer, bytesRead);
    }
    Memory::Free(Memory::ScratchHeap, buffer);
    targetStream->Close();
    sourceStream->Close();
    return true;
}

uint32_t IoServer::ComputeFileCrc(const URI& uri) const {
    Ptr<Stream> stream = CreateStream(uri);
    stream->SetAccessMode(Stream::ReadAccess);
    if (!stream->Open()) {
        Core::Error("IO::IoServer::ComputeFileCrc(): could not open file '%s'!",
                    ZipFileStream::AsRedactedString(uri).AsCharPtr());
    }
    // The CRC is carried from block to block between Begin and End, so the buffer size does not
    // affect the result.
    Util::Crc crc;
    crc.Begin();
    void* buffer = Memory::Alloc(Memory::ScratchHeap, kCrcBufferSize);
    while (!stream->Eof()) {
        const int32_t bytesRead = stream->Read(buffer, kCrcBufferSize);
        if (bytesRead <= 0) {
            break;
        }
        crc.Compute(buffer, static_cast<size_t>(bytesRead));
    }
    Memory::Free(Memory::ScratchHeap, buffer);
    crc.End();
    stream->Close();
    return crc.GetResult();
}

Util::Array<Util::String> IoServer::ListFiles(const URI& directory, const Util::String& pattern) const {
    Util::Array<Util::String> names;
    if (_archivesEnabled && ListFromArchive(directory, pattern, false, names)) {
        return names;
    }
    return Win360FSWrapper::ListFiles(directory.GetHostAndLocalPath(), pattern);
}

Util::Array<Util::String> IoServer::ListDirectories(const URI& directory, const Util::String& pattern,
                                                    int32_t orderCode) const {
    Util::Array<Util::String> names;
    // The order code reaches only the disk listing; names from an archive come in the order the
    // archive gives them.
    if (_archivesEnabled && ListFromArchive(directory, pattern, true, names)) {
        return names;
    }
    return Win360FSWrapper::ListDirectories(directory.GetHostAndLocalPath(), pattern, orderCode);
}

void IoServer::SetReadOnly(const URI& uri, bool readOnly) const {
    Win360FSWrapper::SetReadOnly(uri.GetHostAndLocalPath(), readOnly);
}

bool IoServer::IsReadOnly(const URI& uri) const {
    // Any scheme other than "file" after the conversion counts as read-only, without asking the
    // disk.
    if (_archivesEnabled && ConvertToArchiveUri(uri).Scheme() != "file") {
        return true;
    }
    return Win360FSWrapper::IsReadOnly(uri.GetHostAndLocalPath());
}

void IoServer::SetFileWriteTime(const URI& uri, FileTime fileTime) const {
    Win360FSWrapper::SetFileWriteTime(uri.GetHostAndLocalPath(), fileTime);
}

// Reads the time of the loose path, even when an archive holds a file of that name.
FileTime IoServer::GetFileWriteTime(const URI& uri) const {
    return Win360FSWrapper::GetFileWriteTime(uri.GetHostAndLocalPath());
}

} // namespace IO
