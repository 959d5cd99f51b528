#pragma once

#include <cstdint>
#include <vector>

namespace Platform::Gfx {

// Pixels of a decoded image: four bytes each (B, G, R, A), top row first.
struct DecodedImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;
};

} // namespace Platform::Gfx
