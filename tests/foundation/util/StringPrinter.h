#pragma once

// Lets failing expectations show strings as text.

#include "foundation/util/String.h"

#include <ostream>

namespace Util {

inline void PrintTo(const String& s, std::ostream* os) {
    *os << '"' << s.AsCharPtr() << '"';
}

} // namespace Util
