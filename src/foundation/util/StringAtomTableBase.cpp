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

int StringAtomTableBase::LowerBound(const char* text, bool* found) const {
    // One three-way comparison per step: this search is the whole cost of an
    // atom lookup that the thread's own table answers.
    int low = 0;
    int high = _table.Size();
    *found = false;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        const int order = std::strcmp(_table[mid].text, text);
        if (order < 0) {
            low = mid + 1;
        } else if (order > 0) {
            high = mid;
        } else {
            *found = true;
            return mid;
        }
    }
    return low;
}

const char* StringAtomTableBase::Find(const char* text) const {
    bool found;
    const int index = LowerBound(text, &found);
    return found ? _table[index].text : nullptr;
}

void StringAtomTableBase::Add(const char* pointer) {
    bool found;
    const int index = LowerBound(pointer, &found);
    // Equal texts would go behind each other, as the array's sorted insert does.
    int position = index;
    while (found && position < _table.Size() && std::strcmp(_table[position].text, pointer) == 0) {
        position++;
    }
    _table.Insert(position, Entry{pointer});
}

} // namespace Util
