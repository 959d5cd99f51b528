#pragma once

#include "foundation/util/String.h"
#include "foundation/util/StringAtom.h"

#include <cstdint>

namespace Core {
class CriticalSection;
}

namespace IO {

// One file of a zip archive's entry tree: its name, where minizip finds it in
// the central directory, and its sizes as the central directory states them.
// A plain value owned by its archive; it reads through the archive's handle
// under the archive's lock, so reads from one archive take turns.
class ZipFileEntry {
public:
    ZipFileEntry() = default;

    // Takes the position and sizes of minizip's current entry. zipFileHandle
    // points at the archive's handle, which Discard sets to null: a read after
    // the archive is closed fails instead of using a closed handle.
    void Setup(const Util::StringAtom& name, void* const* zipFileHandle, Core::CriticalSection* archiveLock);

    const Util::StringAtom& GetName() const { return _name; }
    // As stated by the archive: a corrupt archive may state anything, and
    // sizes beyond 32 bits are kept so that the reader can refuse them.
    uint64_t GetUncompressedSize() const { return _uncompressedSize; }
    uint64_t GetCompressedSize() const { return _compressedSize; }

    // Inflates the whole entry into the buffer. True only when exactly
    // bufferSize bytes came out and minizip found the CRC right; on failure
    // outReason, when given, says what went wrong. Any thread may call it.
    bool Read(void* buffer, uint32_t bufferSize, const Util::String& password,
              Util::String* outReason = nullptr) const;

private:
    Core::CriticalSection* _archiveLock = nullptr;
    Util::StringAtom _name;
    void* const* _zipFileHandle = nullptr;
    // minizip's file position record: the entry's offset in the central
    // directory and its number.
    uint64_t _positionInDirectory = 0;
    uint64_t _fileNumber = 0;
    uint64_t _uncompressedSize = 0;
    uint64_t _compressedSize = 0;
};

} // namespace IO
