#pragma once

#include "foundation/util/Variant.h"

namespace Attr {

// An attribute's value type is the type of its default variant; only Void to
// Guid (codes 0 to 8) are attribute types, the object and array types are not.
using ValueType = Util::Variant::Type;

} // namespace Attr
