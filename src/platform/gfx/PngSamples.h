#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform::Gfx {

// The rows of a PNG of any colour type as the file lays them out: 16-bit
// samples big-endian, depths below 8 packed, rowBytes bytes a row. A palette
// image takes R, G, B triples and optional tRNS alphas per entry; gray and
// RGB images may give one transparent value (1 or 3 samples) in trnsColor.
struct PngSamples {
    enum ColorType : int { Gray = 0, Rgb = 2, Palette = 3, GrayAlpha = 4, Rgba = 6 };

    uint32_t width = 0;
    uint32_t height = 0;
    ColorType colorType = Gray;
    int bitDepth = 8;
    size_t rowBytes = 0;
    std::vector<uint8_t> rows;
    std::vector<uint8_t> palette;
    std::vector<uint8_t> trns;
    std::vector<uint16_t> trnsColor;
};

} // namespace Platform::Gfx
