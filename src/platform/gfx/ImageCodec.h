#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/DecodedImage.h"
#include "platform/gfx/GrayImage.h"
#include "platform/gfx/PngSamples.h"
#include "platform/gfx/Result.h"
#include "platform/gfx/Types.h"

namespace Platform::Gfx {

// Recognises JPEG, PNG and DDS files by their first bytes and decodes them
// (DDS: level 0) into B, G, R, A pixels. Other files are InvalidData.
class ImageCodec {
public:
    // On failure error (when given) says why, here and below.
    static Result GetInfo(const void* data, size_t size, ImageInfo& info, std::string* error = nullptr);
    static Result Decode(const void* data, size_t size, DecodedImage& image, std::string* error = nullptr);
    // Copies the image into the top-left corner of a width x height area of
    // transparent black; parts beyond the area are cut off.
    static DecodedImage Place(const DecodedImage& image, uint32_t width, uint32_t height);
    // Decode and Place in one pass over the caller's rows (pitch bytes apart):
    // JPEG and PNG rows go straight where they belong, so the pixels are
    // written once and no image-sized buffer is made on the way.
    static Result DecodeInto(const void* data, size_t size, uint8_t* pixels, size_t pitch, uint32_t width, uint32_t height,
                             std::string* error = nullptr);
    // compressionLevel is zlib's 0 to 9, or -1 for the default.
    static Result EncodePng(const uint8_t* pixels, uint32_t width, uint32_t height, std::vector<uint8_t>& png,
                            int compressionLevel = -1);
    static Result EncodePng(const PngSamples& image, std::vector<uint8_t>& png, std::string* error = nullptr);
    // Baseline JPEG of B, G, R, A pixels (alpha dropped), quality 1 to 100.
    static Result EncodeJpeg(const uint8_t* pixels, uint32_t width, uint32_t height, int quality, std::vector<uint8_t>& jpeg);
    // A PNG as one 8-bit sample per pixel (palette, gray below 8 bits and
    // tRNS expanded; 16 bits stripped). The header is checked against
    // maxWidth x maxHeight before any sample is decoded: a larger image, or
    // one that does not decode to a single channel, is WrongFormat; a file
    // that is no PNG or is damaged is InvalidData. Either way the header
    // fields read so far are in image.
    static Result DecodeGrayPng(const void* data, size_t size, uint32_t maxWidth, uint32_t maxHeight, GrayImage& image,
                                std::string* error = nullptr);
    // The same straight into samples, room for maxWidth x maxHeight bytes,
    // rows image.width apart; image.samples stays empty. A failure may leave
    // some rows written.
    static Result DecodeGrayPngInto(const void* data, size_t size, uint32_t maxWidth, uint32_t maxHeight, uint8_t* samples,
                                    GrayImage& image, std::string* error = nullptr);
    // A picture to look at (a shot, a test's output): fast compression.
    static bool WritePngFile(const std::string& path, const uint8_t* pixels, uint32_t width, uint32_t height);
};

} // namespace Platform::Gfx
