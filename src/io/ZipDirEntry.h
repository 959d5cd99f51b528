#pragma once

#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/StringAtom.h"
#include "io/ZipFileEntry.h"

namespace IO {

// One directory of a zip archive's entry tree: its files and subdirectories
// in central-directory order, each also indexed by its name atom, so a lookup
// is an exact, case-sensitive match found by halving.
//
// A plain value: a pointer to an entry stays valid only until the next
// addition to the same array. The tree is built once, when the archive is
// set up, and only read afterwards.
class ZipDirEntry {
public:
    ZipDirEntry() = default;

    void SetName(const Util::StringAtom& name) { _name = name; }
    const Util::StringAtom& GetName() const { return _name; }

    // Appends a new entry, records its index under the name and returns it.
    ZipFileEntry* AddFileEntry(const Util::StringAtom& name);
    ZipDirEntry* AddDirEntry(const Util::StringAtom& name);
    // Null when there is none of that name.
    ZipFileEntry* FindFileEntry(const Util::StringAtom& name);
    const ZipFileEntry* FindFileEntry(const Util::StringAtom& name) const;
    ZipDirEntry* FindDirEntry(const Util::StringAtom& name);
    const ZipDirEntry* FindDirEntry(const Util::StringAtom& name) const;

    const Util::Array<ZipFileEntry>& GetFileEntries() const { return _fileEntries; }
    const Util::Array<ZipDirEntry>& GetDirEntries() const { return _dirEntries; }

private:
    Util::StringAtom _name;
    Util::Array<ZipFileEntry> _fileEntries;
    Util::Array<ZipDirEntry> _dirEntries;
    Util::Dictionary<Util::StringAtom, int> _fileIndexMap;
    Util::Dictionary<Util::StringAtom, int> _dirIndexMap;
};

} // namespace IO
