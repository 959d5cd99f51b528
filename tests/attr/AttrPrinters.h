#pragma once

// Lets failing expectations show ids by name and strings and math values as text.

#include "attr/AttrId.h"
#include "foundation/math/MathPrinters.h"
#include "foundation/util/StringPrinter.h"

#include <ostream>

namespace Attr {

inline void PrintTo(const AttrId& id, std::ostream* os) {
    *os << (id.IsValid() ? id.GetName().AsCharPtr() : "(null id)");
}

} // namespace Attr
