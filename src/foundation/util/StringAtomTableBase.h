#pragma once

#include "foundation/util/Array.h"

namespace Util {

// A set of interned text pointers kept sorted by their texts (unsigned bytes,
// a prefix before any longer text), each text at most once. Not locked.
class StringAtomTableBase {
public:
    // The stored pointer whose text equals the text, or null.
    const char* Find(const char* text) const;
    // Inserts the pointer in text order. Its text must not be in the table yet.
    void Add(const char* pointer);
    int Size() const { return _table.Size(); }

protected:
    StringAtomTableBase() = default;
    ~StringAtomTableBase() = default;

private:
    // A text pointer that sorts and compares by its text.
    struct Entry {
        const char* text = nullptr;
        bool operator==(const Entry& other) const;
        bool operator<(const Entry& other) const;
        bool operator>(const Entry& other) const { return other < *this; }
    };

    Array<Entry> _table;
};

} // namespace Util
