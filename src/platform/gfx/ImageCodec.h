#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/DecodedImage.h"
#include "platform/gfx/Result.h"
#include "platform/gfx/Types.h"

namespace Platform::Gfx {

// Recognises JPEG, PNG and DDS files by their first bytes and decodes them
// (DDS: level 0) into B, G, R, A pixels. Other files are InvalidData.
class ImageCodec {
public:
    static Result GetInfo(const void* data, size_t size, ImageInfo& info);
    // On failure error (when given) says why.
    static Result Decode(const void* data, size_t size, DecodedImage& image, std::string* error = nullptr);
    // Copies the image into the top-left corner of a width x height area of
    // transparent black; parts beyond the area are cut off.
    static DecodedImage Place(const DecodedImage& image, uint32_t width, uint32_t height);
    static Result EncodePng(const uint8_t* pixels, uint32_t width, uint32_t height, std::vector<uint8_t>& png);
    static bool WritePngFile(const std::string& path, const uint8_t* pixels, uint32_t width, uint32_t height);
};

} // namespace Platform::Gfx
