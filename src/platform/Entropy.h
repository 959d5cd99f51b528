#pragma once

#include <cstddef>

namespace Platform {

// Unpredictable bytes from the kernel, for GUIDs and seeds.
class Entropy {
public:
    // Blocks only until the kernel's pool is initialised, once after boot.
    static void Fill(void* buffer, size_t sizeBytes);
};

} // namespace Platform
