#include "foundation/util/StringAtomTableBase.h"

#include <cstring>

namespace Util {

// strcmp compares the bytes as unsigned values, and a prefix sorts first.
bool StringAtomTableBase::Entry::operator==(const Entry& other) const {
    return std::strcmp(text, other.text) == 0;
}

bool StringAtomTableBase::Entry::operator<(const Entry& other) const {
    return std::strcmp(text, other.text) < 0;
}

const char* StringAtomTableBase::Find(const char* text) const {
    const int index = _table.BinarySearchIndex(Entry{text});
    return index == -1 ? nullptr : _table[index].text;
}

void StringAtomTableBase::Add(const char* pointer) {
    _table.InsertSorted(Entry{pointer});
}

} // namespace Util
