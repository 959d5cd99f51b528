#pragma once

#include <cstdint>

namespace CoreGraphics {

// The engine's pixel format codes, as display modes, textures and render
// targets carry them.
class PixelFormat {
public:
    enum Code : uint32_t {
        X8R8G8B8 = 0,
        A8R8G8B8 = 1,
        R5G6B5 = 2,
        A1R5G5B5 = 3,
        A4R4G4B4 = 4,
        DXT1 = 5,
        DXT3 = 6,
        DXT5 = 7,
        R16F = 8,
        G16R16F = 9,
        A16B16G16R16F = 10,
        R32F = 11,
        G32R32F = 12,
        A32B32G32R32F = 13,
        A8 = 14,
        NoFormat = 15,
        A2R10G10B10 = 16,
        G16R16 = 17,
        D24X8 = 18,
        D24S8 = 19,
        InvalidPixelFormat = 53,
    };
};

} // namespace CoreGraphics
