#pragma once

#include "foundation/util/String.h"

namespace IO {

// An assign: the word before ":" in a locator and the text that replaces it
// (itself a locator, possibly beginning with another assign).
class Assign {
public:
    Assign() = default;
    Assign(const Util::String& name, const Util::String& path) : _name(name), _path(path) {}

    const Util::String& GetName() const { return _name; }
    const Util::String& GetPath() const { return _path; }

private:
    Util::String _name;
    Util::String _path;
};

} // namespace IO
