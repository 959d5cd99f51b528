#pragma once

#include <cstdint>

namespace Attr {

// Carried with a definition and stored in the "_Attributes" table; no write
// path of the containers or tables checks it.
enum class AccessMode : int32_t {
    ReadOnly = 0,
    ReadWrite = 1,
};

} // namespace Attr
