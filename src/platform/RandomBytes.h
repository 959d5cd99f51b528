#pragma once

#include <cstddef>

namespace Platform {

// Fills the buffer from the kernel's random source, suitable for unique ids.
// Returns false when the source cannot deliver (the buffer is then undefined).
bool FillRandomBytes(void* buffer, size_t sizeBytes);

} // namespace Platform
