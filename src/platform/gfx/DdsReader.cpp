/*
 * Turns DDS bytes into either a description of the image or level 0 as B, G, R, A pixels. Both
 * paths first go through ReadHeader, which checks the header and fills the Header struct that the
 * other helpers work from. BlockBytes and IsPlain then sort the image into block-compressed or
 * plain, and whatever fits neither is rejected. Decode also compares the bytes needed with the
 * bytes given before it touches any pixel, so DecodePlain and DecodeCompressed do no source bounds
 * checks of their own and must only be called after that.
 */
#include "platform/gfx/DdsReader.h"

#include <cstring>

namespace Platform::Gfx {

namespace {

constexpr size_t kHeaderSize = 128;  // magic and the 124-byte header
// Also keeps Decode's size arithmetic in range: 16384 * 16384 * 4 is 2^30, which fits even a
// 32-bit size_t.
constexpr uint32_t kMaxSide = 16384;

constexpr uint32_t kFlagMipMapCount = 0x20000;
constexpr uint32_t kPfAlphaPixels = 0x1;
constexpr uint32_t kPfAlpha = 0x2;
constexpr uint32_t kPfFourCC = 0x4;
constexpr uint32_t kPfRgb = 0x40;
constexpr uint32_t kPfLuminance = 0x20000;
constexpr uint32_t kCaps2Cubemap = 0x200;
constexpr uint32_t kCaps2Volume = 0x200000;

// Assembles the little-endian value byte by byte, so neither the alignment of p nor the host's
// byte order matters.
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// The fields have no initial values; they may be read only after ReadHeader has returned Ok.
struct Header {
    uint32_t flags, height, width, depth, mipMapCount;
    uint32_t pfFlags, fourCC, bitCount, rMask, gMask, bMask, aMask;
    uint32_t caps2;
};

Result ReadHeader(const uint8_t* data, size_t size, Header& h) {
    // IsDds covers null data and the magic; the size test makes every fixed-offset read below stay
    // inside the buffer.
    if (!DdsReader::IsDds(data, size) || size < kHeaderSize) {
        return Results::InvalidData;
    }
    const uint8_t* p = data + 4;
    // Offsets count from after the magic. The two values are the sizes the header and its pixel
    // format block state for themselves.
    if (ReadU32(p) != 124 || ReadU32(p + 72) != 32) {
        return Results::InvalidData;
    }
    h.flags = ReadU32(p + 4);
    h.height = ReadU32(p + 8);
    h.width = ReadU32(p + 12);
    h.depth = ReadU32(p + 20);
    h.mipMapCount = ReadU32(p + 24);
    h.pfFlags = ReadU32(p + 76);
    h.fourCC = ReadU32(p + 80);
    h.bitCount = ReadU32(p + 84);
    h.rMask = ReadU32(p + 88);
    h.gMask = ReadU32(p + 92);
    h.bMask = ReadU32(p + 96);
    h.aMask = ReadU32(p + 100);
    h.caps2 = ReadU32(p + 108);
    if (h.width == 0 || h.height == 0 || h.width > kMaxSide || h.height > kMaxSide) {
        return Results::InvalidData;
    }
    return Results::Ok;
}

// Bytes of one block for the compressed formats, 0 for the others.
uint32_t BlockBytes(const Header& h) {
    if (!(h.pfFlags & kPfFourCC)) {
        return 0;
    }
    if (h.fourCC == MakeFourCC('D', 'X', 'T', '1')) return 8;
    if (h.fourCC == MakeFourCC('D', 'X', 'T', '2') || h.fourCC == MakeFourCC('D', 'X', 'T', '3') ||
        h.fourCC == MakeFourCC('D', 'X', 'T', '4') || h.fourCC == MakeFourCC('D', 'X', 'T', '5')) {
        return 16;
    }
    return 0;
}

// Accepts by flags and bit count alone, so a layout can be decodable here while FormatOf has no
// name for it and gives Unknown.
bool IsPlain(const Header& h) {
    if (h.pfFlags & kPfFourCC) {
        return false;
    }
    if (!(h.pfFlags & (kPfRgb | kPfLuminance | kPfAlpha))) {
        return false;
    }
    return h.bitCount == 8 || h.bitCount == 16 || h.bitCount == 24 || h.bitCount == 32;
}

Format FormatOf(const Header& h) {
    if (h.pfFlags & kPfFourCC) {
        if (h.fourCC == MakeFourCC('D', 'X', 'T', '1')) return Format::Dxt1;
        if (h.fourCC == MakeFourCC('D', 'X', 'T', '3') || h.fourCC == MakeFourCC('D', 'X', 'T', '2')) return Format::Dxt3;
        if (h.fourCC == MakeFourCC('D', 'X', 'T', '5') || h.fourCC == MakeFourCC('D', 'X', 'T', '4')) return Format::Dxt5;
        return Format::Unknown;
    }
    // An alpha mask counts only when a flag announces it; otherwise it is treated as 0, so a
    // 32-bit image with a stale mask matches X8R8G8B8, not A8R8G8B8.
    bool alpha = (h.pfFlags & (kPfAlphaPixels | kPfAlpha)) && h.aMask != 0;
    struct Known { uint32_t bits, r, g, b, a; Format format; };
    static const Known known[] = {
        {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, Format::A8R8G8B8},
        {32, 0xFF0000, 0xFF00, 0xFF, 0, Format::X8R8G8B8},
        {32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, Format::A8B8G8R8},
        {32, 0xFF, 0xFF00, 0xFF0000, 0, Format::X8B8G8R8},
        {24, 0xFF0000, 0xFF00, 0xFF, 0, Format::R8G8B8},
        {16, 0xF800, 0x7E0, 0x1F, 0, Format::R5G6B5},
        {16, 0x7C00, 0x3E0, 0x1F, 0x8000, Format::A1R5G5B5},
        {16, 0x7C00, 0x3E0, 0x1F, 0, Format::X1R5G5B5},
        {16, 0xF00, 0xF0, 0xF, 0xF000, Format::A4R4G4B4},
    };
    if (h.pfFlags & kPfRgb) {
        for (const Known& k : known) {
            if (k.bits == h.bitCount && k.r == h.rMask && k.g == h.gMask && k.b == h.bMask && k.a == (alpha ? h.aMask : 0)) {
                return k.format;
            }
        }
        return Format::Unknown;
    }
    if (h.pfFlags & kPfLuminance) {
        if (h.bitCount == 8) return Format::L8;
        if (h.bitCount == 16 && alpha) return Format::A8L8;
        return Format::Unknown;
    }
    if ((h.pfFlags & kPfAlpha) && h.bitCount == 8) return Format::A8;
    return Format::Unknown;
}

// Scales the bits of one channel to 8 bits; a missing channel reads as fill.
uint8_t Channel(uint32_t pixel, uint32_t mask, uint8_t fill) {
    // Besides supplying the default, this keeps the loop below from searching for a set bit that
    // does not exist.
    if (mask == 0) {
        return fill;
    }
    int shift = 0;
    while (!((mask >> shift) & 1)) {
        ++shift;
    }
    uint32_t max = mask >> shift;
    uint32_t value = (pixel & mask) >> shift;
    // Adding max / 2 rounds to nearest. With mask 0xF800 and a channel value of 16, max is 31 and
    // (16 * 255 + 15) / 31 gives 132.
    return static_cast<uint8_t>((value * 255 + max / 2) / max);
}

void DecodePlain(const Header& h, const uint8_t* src, DecodedImage& image) {
    uint32_t bytes = h.bitCount / 8;
    bool luminance = (h.pfFlags & kPfLuminance) != 0;
    bool alphaOnly = !(h.pfFlags & (kPfRgb | kPfLuminance));
    bool hasAlpha = (h.pfFlags & (kPfAlphaPixels | kPfAlpha)) != 0;
    uint8_t* dst = image.pixels.data();
    for (size_t i = 0; i < static_cast<size_t>(h.width) * h.height; ++i) {
        uint32_t pixel = 0;
        for (uint32_t b = 0; b < bytes; ++b) {
            // Source pixels are little-endian and rows are read as tightly packed, so pixel i
            // starts at i * bytes.
            pixel |= static_cast<uint32_t>(src[i * bytes + b]) << (8 * b);
        }
        uint8_t a = hasAlpha ? Channel(pixel, h.aMask, 255) : 255;
        if (alphaOnly) {
            dst[0] = dst[1] = dst[2] = 0;
        } else if (luminance) {
            // Luminance is described by the red mask alone and is copied to all three colours.
            dst[0] = dst[1] = dst[2] = Channel(pixel, h.rMask, 0);
        } else {
            dst[0] = Channel(pixel, h.bMask, 0);
            dst[1] = Channel(pixel, h.gMask, 0);
            dst[2] = Channel(pixel, h.rMask, 0);
        }
        dst[3] = a;
        dst += 4;
    }
}

// Repeats the high bits in the freed low bits so the full range is reached: 31 becomes 248 | 7 =
// 255, where a bare shift would stop at 248. The output order is B, G, R.
void Expand565(uint16_t c, uint8_t out[3]) {
    uint8_t r = static_cast<uint8_t>((c >> 11) & 0x1F);
    uint8_t g = static_cast<uint8_t>((c >> 5) & 0x3F);
    uint8_t b = static_cast<uint8_t>(c & 0x1F);
    out[0] = static_cast<uint8_t>((b << 3) | (b >> 2));
    out[1] = static_cast<uint8_t>((g << 2) | (g >> 4));
    out[2] = static_cast<uint8_t>((r << 3) | (r >> 2));
}

// One 4 x 4 colour block into B, G, R, A texels; DXT1 may mark texels transparent.
void DecodeColourBlock(const uint8_t* block, bool dxt1, uint8_t texels[16][4]) {
    uint16_t c0 = static_cast<uint16_t>(block[0] | (block[1] << 8));
    uint16_t c1 = static_cast<uint16_t>(block[2] | (block[3] << 8));
    uint8_t palette[4][4];
    Expand565(c0, palette[0]);
    Expand565(c1, palette[1]);
    palette[0][3] = palette[1][3] = 255;
    // In DXT1 the order of the two end colours selects the mode: c0 > c1 gives four opaque
    // colours, otherwise three plus transparent black. The other formats always use four colours,
    // as their alpha is stored separately. Ends of 255 and 0 give 170 and 85 in between.
    if (!dxt1 || c0 > c1) {
        for (int k = 0; k < 3; ++k) {
            palette[2][k] = static_cast<uint8_t>((2 * palette[0][k] + palette[1][k]) / 3);
            palette[3][k] = static_cast<uint8_t>((palette[0][k] + 2 * palette[1][k]) / 3);
        }
        palette[2][3] = palette[3][3] = 255;
    } else {
        for (int k = 0; k < 3; ++k) {
            palette[2][k] = static_cast<uint8_t>((palette[0][k] + palette[1][k]) / 2);
            palette[3][k] = 0;
        }
        palette[2][3] = 255;
        palette[3][3] = 0;
    }
    // Two bits per texel, lowest bits first, row by row from the top left.
    uint32_t indices = ReadU32(block + 4);
    for (int i = 0; i < 16; ++i) {
        std::memcpy(texels[i], palette[(indices >> (2 * i)) & 3], 4);
    }
}

void DecodeCompressed(const Header& h, uint32_t blockBytes, const uint8_t* src, DecodedImage& image) {
    bool dxt1 = blockBytes == 8;
    bool explicitAlpha = h.fourCC == MakeFourCC('D', 'X', 'T', '2') || h.fourCC == MakeFourCC('D', 'X', 'T', '3');
    // Rounds up, since a partly covered block is stored whole: a width of 5 takes 2 blocks.
    uint32_t blocksX = (h.width + 3) / 4;
    uint32_t blocksY = (h.height + 3) / 4;
    for (uint32_t by = 0; by < blocksY; ++by) {
        for (uint32_t bx = 0; bx < blocksX; ++bx) {
            const uint8_t* block = src + (static_cast<size_t>(by) * blocksX + bx) * blockBytes;
            uint8_t texels[16][4];
            // A 16-byte block holds 8 bytes of alpha, then the colour block. The alpha steps below
            // overwrite the 255 that colour decoding left.
            DecodeColourBlock(dxt1 ? block : block + 8, dxt1, texels);
            if (!dxt1 && explicitAlpha) {
                for (int i = 0; i < 16; ++i) {
                    uint8_t nibble = static_cast<uint8_t>((block[i / 2] >> (4 * (i & 1))) & 0xF);
                    // Multiplying by 17 spreads 0..15 evenly over 0..255: 8 becomes 136 and 15
                    // becomes 255.
                    texels[i][3] = static_cast<uint8_t>(nibble * 17);
                }
            } else if (!dxt1) {
                uint8_t a[8];
                a[0] = block[0];
                a[1] = block[1];
                // The order of the end values picks the ramp: six steps between them, or four
                // steps plus fixed 0 and 255. Ends 255 and 0 make a[2] = 6 * 255 / 7 = 218; ends 0
                // and 255 make a[2] = 255 / 5 = 51.
                if (a[0] > a[1]) {
                    for (int k = 1; k < 7; ++k) a[k + 1] = static_cast<uint8_t>(((7 - k) * a[0] + k * a[1]) / 7);
                } else {
                    for (int k = 1; k < 5; ++k) a[k + 1] = static_cast<uint8_t>(((5 - k) * a[0] + k * a[1]) / 5);
                    a[6] = 0;
                    a[7] = 255;
                }
                // Six bytes hold sixteen 3-bit indices, some crossing byte borders, so they are
                // joined into one 48-bit number first.
                uint64_t bits = 0;
                for (int k = 0; k < 6; ++k) bits |= static_cast<uint64_t>(block[2 + k]) << (8 * k);
                for (int i = 0; i < 16; ++i) texels[i][3] = a[(bits >> (3 * i)) & 7];
            }
            for (int i = 0; i < 16; ++i) {
                uint32_t x = bx * 4 + (i % 4);
                uint32_t y = by * 4 + (i / 4);
                // Drops the padding texels of edge blocks, which would otherwise land in the next
                // row or past the end of pixels.
                if (x < h.width && y < h.height) {
                    std::memcpy(&image.pixels[(static_cast<size_t>(y) * h.width + x) * 4], texels[i], 4);
                }
            }
        }
    }
}

} // namespace

bool DdsReader::IsDds(const uint8_t* data, size_t size) {
    return data && size >= 4 && std::memcmp(data, "DDS ", 4) == 0;
}

Result DdsReader::GetInfo(const uint8_t* data, size_t size, ImageInfo& info) {
    Header h;
    Result r = ReadHeader(data, size, h);
    if (Failed(r)) {
        return r;
    }
    // Applies the same format test as Decode, but not its length check, so a header without its
    // pixel data still gives info.
    if (BlockBytes(h) == 0 && !IsPlain(h)) {
        return Results::InvalidData;
    }
    info.width = h.width;
    info.height = h.height;
    info.depth = (h.caps2 & kCaps2Volume) && h.depth > 0 ? h.depth : 1;
    info.mipLevels = (h.flags & kFlagMipMapCount) && h.mipMapCount > 0 ? h.mipMapCount : 1;
    info.format = FormatOf(h);
    // The cube flag wins when both are set, though depth above still follows the volume flag.
    info.resourceType = (h.caps2 & kCaps2Cubemap) ? ResourceType::CubeTexture
                        : (h.caps2 & kCaps2Volume) ? ResourceType::VolumeTexture
                                                   : ResourceType::Texture;
    info.imageFileFormat = ImageFileFormat::Dds;
    return Results::Ok;
}

Result DdsReader::Decode(const uint8_t* data, size_t size, DecodedImage& image) {
    Header h;
    Result r = ReadHeader(data, size, h);
    if (Failed(r)) {
        return r;
    }
    uint32_t blockBytes = BlockBytes(h);
    size_t needed = 0;
    if (blockBytes > 0) {
        // A 5 x 5 DXT1 image needs 2 * 2 * 8 = 32 bytes.
        needed = static_cast<size_t>((h.width + 3) / 4) * ((h.height + 3) / 4) * blockBytes;
    } else if (IsPlain(h)) {
        needed = static_cast<size_t>(h.width) * h.height * (h.bitCount / 8);
    } else {
        return Results::InvalidData;
    }
    // ReadHeader guarantees size is at least kHeaderSize, so the subtraction cannot wrap. Extra
    // bytes, such as further mip levels, are ignored, and image is untouched on failure.
    if (size - kHeaderSize < needed) {
        return Results::InvalidData;
    }
    image.width = h.width;
    image.height = h.height;
    image.pixels.assign(static_cast<size_t>(h.width) * h.height * 4, 0);
    if (blockBytes > 0) {
        DecodeCompressed(h, blockBytes, data + kHeaderSize, image);
    } else {
        DecodePlain(h, data + kHeaderSize, image);
    }
    return Results::Ok;
}

} // namespace Platform::Gfx
