#pragma once

#include <cstdint>
#include <vector>

namespace Platform::Gfx {

// A PNG read as one 8-bit sample per pixel (a mask or an alpha image).
// colorType and bitDepth are the file's; channels the samples per pixel after
// the expansions, 1 whenever samples is filled.
struct GrayImage {
    uint32_t width = 0;
    uint32_t height = 0;
    int colorType = -1;
    int bitDepth = 0;
    int channels = 0;
    std::vector<uint8_t> samples;
};

} // namespace Platform::Gfx
