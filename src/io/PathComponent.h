#pragma once

#include "foundation/util/String.h"

namespace IO {

// Guards paths built from outside input (profile names, level and texture
// names from data files): such a name must stay one component inside the
// folder it is put in.
class PathComponent {
public:
    // True for a non-empty name that is not "." or "..", holds no '/', '\\'
    // or ':' and no control character, and neither begins nor ends with a
    // blank or a dot.
    static bool IsSafe(const Util::String& name);
    // A relative path below a folder ("hall/candle"): every '/'-separated
    // component is safe, so it has no empty component, no leading '/', no
    // "..", no ':' and no backslash.
    static bool IsSafePath(const Util::String& path);
};

} // namespace IO
