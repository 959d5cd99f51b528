#include "platform/gfx/ImageCodec.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace Platform::Gfx;

// The input is an image file: read as a mask, its header read, then decoded
// as a texture loader decodes it, and the pixels placed into a power-of-two area.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // As a mask or an alpha image: one sample per pixel, checked against a
    // texture's level 0 before decoding.
    GrayImage gray;
    if (Succeeded(ImageCodec::DecodeGrayPng(data, size, 1024, 1024, gray)) &&
        (gray.channels != 1 || gray.width > 1024 || gray.height > 1024 ||
         gray.samples.size() != static_cast<std::size_t>(gray.width) * gray.height)) {
        __builtin_trap();
    }
    ImageInfo info;
    Result infoResult = ImageCodec::GetInfo(data, size, info);
    DecodedImage image;
    std::string error;
    if (Failed(ImageCodec::Decode(data, size, image, &error))) {
        return 0;
    }
    // A file whose header reads must decode to the size the header gave.
    if (Succeeded(infoResult) && (info.width != image.width || info.height != image.height)) {
        __builtin_trap();
    }
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        __builtin_trap();
    }
    if (image.width <= 1024 && image.height <= 1024) {
        DecodedImage placed = ImageCodec::Place(image, NextPowerOfTwo(image.width), NextPowerOfTwo(image.height));
        (void)placed;
    }
    return 0;
}
