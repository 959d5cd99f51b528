#pragma once

#include "foundation/util/String.h"

#include <cstdint>

namespace Util {

// An interned string: one pointer to a text stored exactly once for the whole
// process. Atoms with equal texts hold the same pointer, so they compare and
// copy as pointers. The ordering is by address: a dictionary keyed by atoms is
// not alphabetical, and its order differs from run to run. Texts stay valid
// until process exit.
class StringAtom {
public:
    StringAtom() = default;
    // Null characters give an empty atom.
    StringAtom(const char* text) { Setup(text); }  // NOLINT: atoms stand in for texts
    explicit StringAtom(const String& text) { Setup(text.AsCharPtr()); }
    StringAtom(const StringAtom& other) = default;
    StringAtom& operator=(const StringAtom& other) = default;
    StringAtom& operator=(const char* text) {
        Setup(text);
        return *this;
    }

    // Interns the text through the calling thread's local table, and on a miss
    // through the global table under its lock. At most 32767 characters fit a
    // chunk of the text store; longer texts get a chunk of their own.
    void Setup(const char* text);
    void Clear() { _content = nullptr; }

    bool IsValid() const { return _content != nullptr; }
    // The interned text, or null for an empty atom.
    const char* Value() const { return _content; }
    const char* AsCharPtr() const { return _content; }
    // A copy of the text; empty for an empty atom.
    String AsString() const { return String(_content); }

    bool operator==(const StringAtom& other) const { return _content == other._content; }
    bool operator!=(const StringAtom& other) const { return _content != other._content; }
    bool operator<(const StringAtom& other) const { return Address() < other.Address(); }
    bool operator>(const StringAtom& other) const { return Address() > other.Address(); }
    // Text comparison; an empty atom equals no text.
    bool operator==(const char* text) const;
    bool operator!=(const char* text) const { return !(*this == text); }

private:
    uintptr_t Address() const { return reinterpret_cast<uintptr_t>(_content); }

    const char* _content = nullptr;
};

} // namespace Util
