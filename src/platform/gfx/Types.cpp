/*
 * Stateless helpers for the drawing records: sizes of vertex elements and pixels, texture
 * dimensions and level counts, colour packing and format names. Types and formats without an entry
 * give 0 or "OTHER" instead of an error, so callers must test for that.
 */
#include "platform/gfx/Types.h"

namespace Platform::Gfx {

// VertexDeclaration::ReadElements refuses an element whose type gives 0 here.
int DeclTypeSize(uint8_t type) {
    switch (type) {
    case DeclType::Float1: return 4;
    case DeclType::Float2: return 8;
    case DeclType::Float3: return 12;
    case DeclType::Float4: return 16;
    case DeclType::Color:
    case DeclType::UByte4:
    case DeclType::Short2:
    case DeclType::UByte4N:
    case DeclType::Short2N:
    case DeclType::Float16x2: return 4;
    case DeclType::Short4:
    case DeclType::Short4N:
    case DeclType::Float16x4: return 8;
    default: return 0;
    }
}

int BytesPerPixel(Format format) {
    switch (format) {
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
    case Format::A8B8G8R8:
    case Format::X8B8G8R8: return 4;
    default: return 0;
    }
}

uint32_t NextPowerOfTwo(uint32_t value) {
    uint32_t p = 1;
    // The second test ends the loop at the highest bit; another shift would make p 0 and the loop
    // endless. So 5 gives 8, and values above 0x80000000 give 0x80000000.
    while (p < value && p < 0x80000000u) {
        p <<= 1;
    }
    return p;
}

// The larger side decides: 256 x 64 halves eight times to reach 1, which makes 9 levels. A size of
// 0 still counts one level.
uint32_t FullMipChainLength(uint32_t width, uint32_t height) {
    uint32_t levels = 1;
    uint32_t size = width > height ? width : height;
    while (size > 1) {
        size >>= 1;
        ++levels;
    }
    return levels;
}

uint32_t ColorValue(float red, float green, float blue, float alpha) {
    auto channel = [](float v) -> uint32_t {
        float scaled = v * 255.0f;
        // Written as a negation because comparisons with NaN are false. Both range tests come
        // before the cast, which is undefined for a float that does not fit.
        if (!(scaled > 0.0f)) return 0;  // negative and NaN
        if (scaled >= 255.0f) return 255;
        return static_cast<uint32_t>(scaled) & 0xFF;
    };
    // Red 1, green 0.5, blue 0 and alpha 1 pack to 0xFFFF7F00.
    return channel(alpha) << 24 | channel(red) << 16 | channel(green) << 8 | channel(blue);
}

const char* FormatName(Format format) {
    switch (format) {
    case Format::Unknown: return "UNKNOWN";
    case Format::R8G8B8: return "R8G8B8";
    case Format::A8R8G8B8: return "A8R8G8B8";
    case Format::X8R8G8B8: return "X8R8G8B8";
    case Format::R5G6B5: return "R5G6B5";
    case Format::X1R5G5B5: return "X1R5G5B5";
    case Format::A1R5G5B5: return "A1R5G5B5";
    case Format::A4R4G4B4: return "A4R4G4B4";
    case Format::A8: return "A8";
    case Format::L8: return "L8";
    case Format::A8L8: return "A8L8";
    case Format::D16: return "D16";
    case Format::Dxt1: return "DXT1";
    case Format::Dxt3: return "DXT3";
    case Format::Dxt5: return "DXT5";
    default: return "OTHER";
    }
}

} // namespace Platform::Gfx
