/*
 * Keeps a directory's children in arrays, in the order they were added, with a dictionary for
 * files and one for directories that map a name to its array index. Indices are stored instead of
 * pointers because an array may move its elements as it grows.
 */
#include "io/ZipDirEntry.h"

namespace IO {

ZipFileEntry* ZipDirEntry::AddFileEntry(const Util::StringAtom& name) {
    // The entry has no name yet; ZipFileEntry::Setup gives it one.
    _fileEntries.Append(ZipFileEntry());
    const int index = _fileEntries.Size() - 1;
    _fileIndexMap.Add(name, index);
    return &_fileEntries[index];
}

ZipDirEntry* ZipDirEntry::AddDirEntry(const Util::StringAtom& name) {
    _dirEntries.Append(ZipDirEntry());
    const int index = _dirEntries.Size() - 1;
    _dirEntries[index].SetName(name);
    _dirIndexMap.Add(name, index);
    return &_dirEntries[index];
}

ZipFileEntry* ZipDirEntry::FindFileEntry(const Util::StringAtom& name) {
    const int found = _fileIndexMap.FindIndex(name);
    // The first index is a slot in the dictionary; the value in that slot is the array index.
    return found == -1 ? nullptr : &_fileEntries[_fileIndexMap.ValueAtIndex(found)];
}

const ZipFileEntry* ZipDirEntry::FindFileEntry(const Util::StringAtom& name) const {
    // The other overload changes nothing, so both can share its body.
    return const_cast<ZipDirEntry*>(this)->FindFileEntry(name);
}

ZipDirEntry* ZipDirEntry::FindDirEntry(const Util::StringAtom& name) {
    const int found = _dirIndexMap.FindIndex(name);
    return found == -1 ? nullptr : &_dirEntries[_dirIndexMap.ValueAtIndex(found)];
}

const ZipDirEntry* ZipDirEntry::FindDirEntry(const Util::StringAtom& name) const {
    return const_cast<ZipDirEntry*>(this)->FindDirEntry(name);
}

} // namespace IO
