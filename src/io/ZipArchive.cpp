/*
 * Mounts one zip file as a tree of entries and resolves paths in it. Setup opens the file with
 * minizip and walks the central directory once; each entry name is cut into atoms that lead down
 * from the root entry, creating directories on the way. Lookups cut their path with the same
 * splitter, so storing and finding agree on separators. The file entries hold pointers to this
 * archive's handle and lock members, which is how Discard can cut off later reads: it closes the
 * handle and nulls it under that lock.
 */
#include "io/ZipArchive.h"

#include "foundation/core/Debug.h"
#include "io/ArchiveFileSystemBase.h"
#include "io/ZipFileFunc.h"
#include "io/ZipFileStream.h"

#include <minizip/unzip.h>

#include <cstring>

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::ZipArchive, "ZPAR", IO::ArchiveBase);

namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// The names of a path split at '/' and '\': runs of separators, and
// separators at either end, give no empty names. Each name is interned as it
// is reached; nothing else is allocated for names that fit a string's own
// buffer.
class PathNames {
public:
    // The path must outlive the walk.
    explicit PathNames(const Util::String& path) : _text(path.AsCharPtr()), _length(path.Length()) {}

    // False after the last name.
    bool Next(Util::StringAtom& name) {
        // This one loop handles leading, doubled and trailing separators. For "a//b/" the calls
        // give "a", then "b"; the third call skips the last '/', reaches the end and returns
        // false.
        while (_position < _length && IsSeparator(_text[_position])) {
            ++_position;
        }
        if (_position >= _length) {
            return false;
        }
        int end = _position;
        while (end < _length && !IsSeparator(_text[end])) {
            ++end;
        }
        // The scratch string is a member so that its buffer is reused from one name to the next.
        _name.AssignRange(_text + _position, end - _position);
        name = _name.AsCharPtr();
        _position = end;
        return true;
    }

private:
    const char* _text;
    int _length;
    int _position = 0;
    Util::String _name;
};

// The names of the entries, files or directories, that match the pattern, in
// the entries' order.
template <class ENTRY>
Util::Array<Util::String> MatchingNames(const Util::Array<ENTRY>& entries, const Util::String& pattern) {
    Util::Array<Util::String> names;
    for (const ENTRY& entry : entries) {
        const Util::String name(entry.GetName().AsCharPtr());
        if (Util::String::MatchPattern(name, pattern)) {
            names.Append(name);
        }
    }
    return names;
}

} // namespace

ZipArchive::~ZipArchive() {
    // Discard closes the minizip handle, which would otherwise stay open when the last reference
    // goes.
    if (IsValid()) {
        Discard();
    }
}

bool ZipArchive::Setup(const URI& uri) {
    ArchiveBase::Setup(uri);
    _rootPath = uri.LocalPath().ExtractToLastSlash();
    Util::String zipPath = ArchiveFileSystemBase::KeyOf(uri);
    zipPath.Append(".zip");

    // A missing archive is no error: every standard archive is optional. The
    // size bounds what the entries may claim.
    voidpf probe = tirrel3_open_file_func(nullptr, zipPath.AsCharPtr(), ZLIB_FILEFUNC_MODE_READ);
    if (probe == nullptr) {
        return false;
    }
    // Seeking to the end and asking for the position gives the file size. The probe is a handle of
    // its own and is closed before minizip opens the file again.
    tirrel3_seek_file_func(nullptr, probe, 0, ZLIB_FILEFUNC_SEEK_END);
    const long fileSize = tirrel3_tell_file_func(nullptr, probe);
    // HasPlausibleSizes casts this to unsigned, so a negative value from a failed tell must not
    // get through: it would turn into an enormous limit.
    _zipFileSizeBytes = fileSize > 0 ? fileSize : 0;
    tirrel3_close_file_func(nullptr, probe);

    zlib_filefunc_def fileFunc;
    fill_tirrel3_filefunc(&fileFunc);
    // minizip copies the function table, so a local one is enough.
    _zipFileHandle = unzOpen2(zipPath.AsCharPtr(), &fileFunc);
    if (_zipFileHandle == nullptr) {
        Core::Warning("ZipArchive::Setup(): '%s' is not a readable zip archive; not mounted!\n",
                      zipPath.AsCharPtr());
        return false;
    }
    // No lock is needed here: no entry can be looked up before the tree exists.
    ParseZipFile();
    return true;
}

void ZipArchive::Discard() {
    // ZipFileEntry::Read holds this lock from its handle check to the end of its read, so closing
    // waits for a running read, and the next one finds the null handle.
    _archiveLock.Enter();
    if (_zipFileHandle != nullptr) {
        unzClose(_zipFileHandle);
        _zipFileHandle = nullptr;
    }
    _archiveLock.Leave();
    ArchiveBase::Discard();
}

void ZipArchive::ParseZipFile() {
    unzFile handle = _zipFileHandle;
    // minizip cannot step onto the first entry of an archive without entries:
    // it would read the end record as one, and the walk would fail.
    unz_global_info64 globalInfo = {};
    if (unzGetGlobalInfo64(handle, &globalInfo) == UNZ_OK && globalInfo.number_entry == 0) {
        return;
    }
    // One byte more than the longest accepted name, for the terminator: a name of 511 bytes still
    // ends in a zero within the 512, while one of 512 bytes would fill them all.
    char name[kMaxNameLength + 1];
    int result = unzGoToFirstFile(handle);
    while (result == UNZ_OK) {
        unz_file_info64 info = {};
        result = unzGetCurrentFileInfo64(handle, &info, name, sizeof(name), nullptr, 0, nullptr, 0);
        if (result != UNZ_OK) {
            break;
        }
        // minizip leaves a name that fills the buffer unterminated.
        if (info.size_filename > static_cast<uLong>(kMaxNameLength)) {
            Core::Warning("ZipArchive: an entry name of %lu bytes in '%s' is too long; entry skipped!\n",
                          info.size_filename, ZipFileStream::AsRedactedString(GetURI()).AsCharPtr());
        } else {
            AddEntry(name);
        }
        result = unzGoToNextFile(handle);
    }
    // The walk ends well only by running off the end of the list. A failed first step, an
    // unreadable header or a failed advance leaves its own code in result and lands here.
    if (result != UNZ_END_OF_LIST_OF_FILE) {
        Core::Error("ZipArchive: error in parsing zip file '%s'!\n",
                    ZipFileStream::AsRedactedString(GetURI()).AsCharPtr());
    }
}

void ZipArchive::AddEntry(const char* name) {
    const size_t length = std::strlen(name);
    if (length == 0) {
        return;
    }
    // Zip marks a directory by a trailing separator. PathNames drops it, so "a/b/" and "a/b" would
    // look the same unless this is noted first.
    const bool isDirectory = IsSeparator(name[length - 1]);
    const Util::String path(name);
    PathNames names(path);
    Util::StringAtom token;
    if (!names.Next(token)) {
        // Only separators: nothing to add.
        return;
    }
    ZipDirEntry* dir = &_rootDirEntry;
    Util::StringAtom next;
    // The token stays one name behind, so the last name is never entered as a directory. For
    // "a/b/c.txt" the loop enters "a", then "b", and leaves the token at "c.txt".
    while (names.Next(next)) {
        ZipDirEntry* sub = dir->FindDirEntry(token);
        // Parents are created on demand, since an archive need not list its directories. The new
        // pointer comes from the append itself, so growth of the array cannot leave it stale.
        dir = sub != nullptr ? sub : dir->AddDirEntry(token);
        token = next;
    }
    if (isDirectory) {
        // The directory may already exist as the parent of an earlier entry: "a/b.txt" followed by
        // "a/" must not give two directories "a".
        if (dir->FindDirEntry(token) == nullptr) {
            dir->AddDirEntry(token);
        }
        return;
    }
    ZipFileEntry* file = dir->AddFileEntry(token);
    // Setup records minizip's current entry, so it has to run before ParseZipFile steps to the
    // next one. It gets the address of the handle, not its value, to notice when Discard clears
    // it.
    file->Setup(token, &_zipFileHandle, &_archiveLock);
}

Util::String ZipArchive::ConvertToPathInArchive(const Util::String& path) const {
    const int rootLength = _rootPath.Length();
    if (path.Length() < rootLength || std::strncmp(path.AsCharPtr(), _rootPath.AsCharPtr(), rootLength) != 0) {
        return Util::String();
    }
    // With a root of "/data/", six characters long, "/data/tex/a.dds" becomes "tex/a.dds".
    return path.ExtractToEnd(rootLength);
}

const ZipFileEntry* ZipArchive::FindFileEntry(const Util::String& pathInArchive) const {
    PathNames names(pathInArchive);
    Util::StringAtom name;
    if (!names.Next(name)) {
        return nullptr;
    }
    const ZipDirEntry* dir = &_rootDirEntry;
    Util::StringAtom next;
    // Walks as AddEntry does, one name behind, so that the last name is looked up among the files.
    // Trailing separators don't count: "a/b.txt/" finds the file "a/b.txt".
    while (names.Next(next)) {
        dir = dir->FindDirEntry(name);
        if (dir == nullptr) {
            return nullptr;
        }
        name = next;
    }
    return dir->FindFileEntry(name);
}

const ZipDirEntry* ZipArchive::FindDirEntry(const Util::String& pathInArchive) const {
    PathNames names(pathInArchive);
    Util::StringAtom name;
    const ZipDirEntry* dir = &_rootDirEntry;
    bool any = false;
    while (names.Next(name)) {
        dir = dir->FindDirEntry(name);
        if (dir == nullptr) {
            return nullptr;
        }
        any = true;
    }
    // The archive's root is never a directory of its own.
    return any ? dir : nullptr;
}

Util::Array<Util::String> ZipArchive::ListFiles(const Util::String& dirPathInArchive,
                                                const Util::String& pattern) const {
    // An empty path finds no directory, so listing the archive's root gives an empty array.
    const ZipDirEntry* dir = FindDirEntry(dirPathInArchive);
    return dir == nullptr ? Util::Array<Util::String>() : MatchingNames(dir->GetFileEntries(), pattern);
}

Util::Array<Util::String> ZipArchive::ListDirectories(const Util::String& dirPathInArchive,
                                                      const Util::String& pattern) const {
    const ZipDirEntry* dir = FindDirEntry(dirPathInArchive);
    return dir == nullptr ? Util::Array<Util::String>() : MatchingNames(dir->GetDirEntries(), pattern);
}

URI ZipArchive::ConvertToZipURI(const URI& fileUri) const {
    const Util::String pathInArchive = ConvertToPathInArchive(fileUri.LocalPath());
    if (pathInArchive.IsEmpty()) {
        Core::Error("ZipArchive::ConvertToZipURI(): file '%s' doesn't point into this zip archive (%s)!\n",
                    ZipFileStream::AsRedactedString(fileUri).AsCharPtr(),
                    ZipFileStream::AsRedactedString(GetURI()).AsCharPtr());
    }
    URI zipUri = GetURI();
    zipUri.SetScheme("zip");
    Util::String query("file=");
    // The path goes in unescaped, even with '&' or '=' in it. ZipFileStream::ReadEntry relies on
    // this form and first takes everything after "file=" as one name.
    query.Append(pathInArchive);
    zipUri.SetQuery(query);
    return zipUri;
}

bool ZipArchive::HasPlausibleSizes(const ZipFileEntry& entry) const {
    const uint64_t compressed = entry.GetCompressedSize();
    // This test comes first because it also bounds the product below, which then stays far from
    // overflowing 64 bits.
    if (compressed > static_cast<uint64_t>(_zipFileSizeBytes)) {
        return false;
    }
    // The extra byte leaves room for tiny entries: 0 compressed bytes may claim up to 1032, and 10
    // may claim up to 11 * 1032 = 11352.
    return entry.GetUncompressedSize() <= (compressed + 1) * kMaxInflateRatio;
}

} // namespace IO
