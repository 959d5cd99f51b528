/*
 * Presents one zip entry as a read-only stream held wholly in memory. Open has ReadEntry find the
 * archive and the entry named by the URI's query, check the stated size and inflate everything
 * into one heap block; after that, reading, seeking and mapping work on the block without touching
 * the archive. Close frees the block, and Open also calls it when ReadEntry fails, so ReadEntry
 * may return at any step without cleaning up. Messages print URIs through AsRedactedString to keep
 * passwords out of the log.
 */
#include "io/ZipFileStream.h"

#include "foundation/core/Debug.h"
#include "foundation/memory/Memory.h"
#include "io/Archive.h"
#include "io/ZipFileSystem.h"

#include <cstring>

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::ZipFileStream, "ZFST", IO::Stream);

namespace {

constexpr const char* kPasswordKey = "pwd";
constexpr const char* kPasswordMask = "***";
constexpr const char* kFilePrefix = "file=";
// The length of kFilePrefix without its terminator; the two must change together.
constexpr int kFilePrefixLength = 5;

} // namespace

ZipFileStream::~ZipFileStream() {
    if (IsOpen()) {
        Close();
    }
}

Util::String ZipFileStream::AsRedactedString(const URI& uri) {
    const Util::String& query = uri.Query();
    // A cheap first test that may hit too often, as with "file=pwd.txt". That does no harm,
    // because the loop below compares whole keys.
    if (query.FindStringIndex(kPasswordKey, 0) < 0) {
        return uri.AsString();
    }
    // Blank the value of every "pwd" pair, wherever it stands in the query.
    Util::String redacted;
    const Util::Array<Util::String> pairs = query.ExtractTokens("&");
    for (const Util::String& pair : pairs) {
        if (!redacted.IsEmpty()) {
            redacted.Append("&");
        }
        const int equals = pair.FindCharIndex('=', 0);
        const Util::String key = equals < 0 ? pair : pair.ExtractRange(0, equals);
        // "file=a.txt&pwd=abc" becomes "file=a.txt&pwd=***". A bare "pwd" without '=' is masked
        // too, while a key such as "xpwd" is kept as it is.
        if (key == kPasswordKey) {
            redacted.Append(kPasswordKey);
            redacted.Append("=");
            redacted.Append(kPasswordMask);
        } else {
            redacted.Append(pair);
        }
    }
    URI copy = uri;
    copy.SetQuery(redacted);
    return copy.AsString();
}

bool ZipFileStream::CanRead() const {
    return true;
}

bool ZipFileStream::CanWrite() const {
    return false;
}

bool ZipFileStream::CanSeek() const {
    return true;
}

bool ZipFileStream::CanBeMapped() const {
    return true;
}

int32_t ZipFileStream::GetSize() const {
    return _size;
}

int32_t ZipFileStream::GetPosition() const {
    return _position;
}

bool ZipFileStream::Open() {
    if (GetAccessMode() != ReadAccess) {
        return false;
    }
    // A second Open without Close would leak the first buffer.
    if (IsOpen()) {
        Close();
    }
    // The base stream is opened before the entry is read, so that the Close on the failure path
    // has an open stream to undo.
    Stream::Open();
    if (ReadEntry()) {
        return true;
    }
    // ReadEntry may have allocated the block and set the size before it failed; Close releases and
    // resets both.
    Close();
    return false;
}

bool ZipFileStream::ReadEntry() {
    ZipFileSystem* fileSystem = ZipFileSystem::Instance();
    if (fileSystem == nullptr) {
        return false;
    }
    // The entry found below is owned by the archive, so this reference has to be held until the
    // read is done.
    const Ptr<Archive> archive = fileSystem->LookupArchive(GetURI());
    if (!archive.IsValid()) {
        return false;
    }
    // ConvertToZipURI writes "file=" and the entry's path as it is, so the
    // whole rest of the query is tried first: split into pairs, a name holding
    // '&' or '=' would lose its tail and could name another entry.
    Util::String pathInArchive;
    Util::String password;
    const ZipFileEntry* entry = nullptr;
    const Util::String& queryText = GetURI().Query();
    // For "file=a&b.txt" this looks up "a&b.txt", where splitting at '&' would leave just "a".
    if (std::strncmp(queryText.AsCharPtr(), kFilePrefix, kFilePrefixLength) == 0) {
        pathInArchive = queryText.ExtractToEnd(kFilePrefixLength);
        entry = archive->FindFileEntry(pathInArchive);
    }
    // A query with more pairs ends up here: "file=a.txt&pwd=abc" matches no entry called
    // "a.txt&pwd=abc", so it is parsed, giving the file "a.txt" and its password. The first
    // attempt never sets a password.
    if (entry == nullptr) {
        const Util::Dictionary<Util::String, Util::String> query = GetURI().ParseQuery();
        const int fileIndex = query.FindIndex("file");
        if (fileIndex == -1) {
            return false;
        }
        pathInArchive = query.ValueAtIndex(fileIndex);
        const int passwordIndex = query.FindIndex(kPasswordKey);
        if (passwordIndex != -1) {
            password = query.ValueAtIndex(passwordIndex);
        }
        entry = archive->FindFileEntry(pathInArchive);
        if (entry == nullptr) {
            return false;
        }
    }
    // A corrupt central directory may state any size: refuse what does not
    // fit a stream, or what the entry's data could never inflate to, before
    // allocating for it.
    const uint64_t claimedSize = entry->GetUncompressedSize();
    // The stream counts in signed 32-bit sizes, so this limit is also what lets the cast below
    // keep the value.
    if (claimedSize > static_cast<uint64_t>(INT32_MAX) || !archive->HasPlausibleSizes(*entry)) {
        Core::Warning("IO::ZipFileStream::Open(): entry '%s' of zip archive '%s' states an impossible size "
                      "(%llu bytes from %llu compressed); not read!\n",
                      pathInArchive.AsCharPtr(), AsRedactedString(archive->GetURI()).AsCharPtr(),
                      static_cast<unsigned long long>(claimedSize),
                      static_cast<unsigned long long>(entry->GetCompressedSize()));
        return false;
    }
    _size = static_cast<int32_t>(claimedSize);
    _position = 0;
    _buffer = static_cast<unsigned char*>(Memory::Alloc(Memory::StreamDataHeap, static_cast<size_t>(_size)));
    Util::String reason;
    // Read succeeds only if it delivers exactly the stated size, so a successful Open means a
    // completely filled block. On failure the block is left for Open to free through Close.
    if (!entry->Read(_buffer, static_cast<uint32_t>(_size), password, &reason)) {
        Core::Warning("IO::ZipFileStream::Open(): cannot read entry '%s' of zip archive '%s': %s!\n",
                      pathInArchive.AsCharPtr(), AsRedactedString(archive->GetURI()).AsCharPtr(),
                      reason.AsCharPtr());
        return false;
    }
    return true;
}

void ZipFileStream::Close() {
    // A mapping is a pointer to the block itself, so it has to end before the block is freed.
    if (IsMapped()) {
        Unmap();
    }
    Stream::Close();
    Memory::Free(Memory::StreamDataHeap, _buffer);
    // Clearing the pointer and the counts keeps a closed stream from reaching the freed block, and
    // a later Open starts from nothing.
    _buffer = nullptr;
    _size = 0;
    _position = 0;
}

int32_t ZipFileStream::Read(void* buffer, int32_t count) {
    return ReadFromBlock(_buffer, _size, _position, buffer, count);
}

void ZipFileStream::Seek(int32_t offset, SeekOrigin origin) {
    _position = ClampedSeekPosition(_position, _size, offset, origin);
}

bool ZipFileStream::Eof() const {
    // An empty entry is at its end from the start, and so is a closed stream, since position and
    // size are both 0.
    return _position == _size;
}

void* ZipFileStream::Map() {
    Stream::Map();
    // Hands out the stream's own block, not a copy, so the pointer is good only until Close.
    return _buffer;
}

void ZipFileStream::Unmap() {
    Stream::Unmap();
}

} // namespace IO
