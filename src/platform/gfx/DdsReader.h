#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gfx/DecodedImage.h"
#include "platform/gfx/Result.h"
#include "platform/gfx/Types.h"

namespace Platform::Gfx {

// Reads DDS files: the header, and level 0 (of the first face) in the
// compressed formats DXT1 to DXT5 or any plain RGB, luminance or alpha layout
// of 8 to 32 bits a pixel described by channel masks. Every size is checked
// against the bytes given.
class DdsReader {
public:
    static bool IsDds(const uint8_t* data, size_t size);
    static Result GetInfo(const uint8_t* data, size_t size, ImageInfo& info);
    static Result Decode(const uint8_t* data, size_t size, DecodedImage& image);
};

} // namespace Platform::Gfx
