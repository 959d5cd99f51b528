/*
 * Picks a decoder by the first bytes of the data, and turns pixels back into PNG or JPEG bytes.
 * DDS goes to DdsReader; PNG and JPEG go to C functions that report through a plain struct, a
 * message and a success flag, which are translated here into Result codes and C++ containers.
 * Buffers those functions allocate are copied and then freed with corvane_image_free, so callers
 * never own C memory. DecodeInto and DecodeGrayPngInto write to the caller's memory instead.
 */
#include "platform/gfx/ImageCodec.h"

#include <cstdio>
#include <cstring>

#include "platform/gfx/DdsReader.h"
#include "platform/gfx/ImageCodecs.h"

namespace Platform::Gfx {

namespace {

// What a gray decode says of the image, and why it failed.
void TakeGrayInfo(const CorvaneGrayImage& raw, int ok, GrayImage& image, std::string* error) {
    // The header fields are copied whether or not the decode worked, so a caller can see the size
    // or colour type of a file that was turned down.
    image.width = raw.width;
    image.height = raw.height;
    image.colorType = raw.colorType;
    image.bitDepth = raw.bitDepth;
    image.channels = raw.channels;
    // An image object used before would otherwise keep the samples of the previous file after a
    // failure.
    image.samples.clear();
    if (!ok && error) {
        *error = raw.message;
    }
}

bool IsPng(const uint8_t* d, size_t size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The size is tested first, so a buffer shorter than the signature is never read past its end.
    return size >= 8 && std::memcmp(d, kSignature, 8) == 0;
}

bool IsJpeg(const uint8_t* d, size_t size) {
    return size >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF;
}

// Runs one of the C decoders and moves its pixels into a DecodedImage.
Result RunDecoder(int (*decode)(const unsigned char*, size_t, int, CorvaneImage*), const uint8_t* d, size_t size,
                  bool infoOnly, CorvaneImage& image, DecodedImage* out, std::string* error) {
    if (!decode(d, size, infoOnly ? 1 : 0, &image)) {
        if (error) {
            *error = image.message;
        }
        return Results::InvalidData;
    }
    // out goes with a full decode and is null when only the header is read, as there are no pixels
    // to move then. A full decode with a null out would leave the pixel buffer for the caller to
    // free.
    if (out) {
        out->width = image.width;
        out->height = image.height;
        // The cast comes before the multiplication so that it is done in size_t: 32768 x 32768 x 4
        // is 2 to the power 32 and would wrap to 0 in 32 bits.
        out->pixels.assign(image.pixels, image.pixels + static_cast<size_t>(image.width) * image.height * 4);
        // image.pixels still holds the old address after this, so callers must not read it once
        // they have passed an out.
        corvane_image_free(image.pixels);
    }
    return Results::Ok;
}

} // namespace

Result ImageCodec::GetInfo(const void* data, size_t size, ImageInfo& info, std::string* error) {
    const uint8_t* d = static_cast<const uint8_t*>(data);
    if (!d || size == 0) {
        return Results::InvalidCall;
    }
    // DDS is handled first because DdsReader fills info itself. It gives no reason for a failure,
    // so one general message covers them all.
    if (DdsReader::IsDds(d, size)) {
        Result r = DdsReader::GetInfo(d, size, info);
        if (Failed(r) && error) {
            *error = "unsupported or damaged DDS file";
        }
        return r;
    }
    CorvaneImage image;
    bool png = IsPng(d, size);
    if (!png && !IsJpeg(d, size)) {
        if (error) {
            *error = "not a JPEG, PNG or DDS file";
        }
        return Results::InvalidData;
    }
    // Header only: info is filled from the struct below, and stays untouched when the decoder
    // fails.
    Result r = RunDecoder(png ? corvane_png_decode : corvane_jpeg_decode, d, size, true, image, nullptr, error);
    if (Failed(r)) {
        return r;
    }
    info.width = image.width;
    info.height = image.height;
    info.depth = 1;
    info.mipLevels = 1;
    // Alpha is reported only for a PNG that has it; a JPEG always counts as X8R8G8B8.
    info.format = png ? (image.hasAlpha ? Format::A8R8G8B8 : Format::X8R8G8B8) : Format::X8R8G8B8;
    info.resourceType = ResourceType::Texture;
    info.imageFileFormat = png ? ImageFileFormat::Png : ImageFileFormat::Jpg;
    return Results::Ok;
}

Result ImageCodec::Decode(const void* data, size_t size, DecodedImage& image, std::string* error) {
    const uint8_t* d = static_cast<const uint8_t*>(data);
    if (!d || size == 0) {
        return Results::InvalidCall;
    }
    if (DdsReader::IsDds(d, size)) {
        Result r = DdsReader::Decode(d, size, image);
        if (Failed(r) && error) {
            *error = "unsupported or damaged DDS file";
        }
        return r;
    }
    // Only carries the result from the C decoder to RunDecoder, which copies the pixels into image
    // and frees them.
    CorvaneImage raw;
    if (IsPng(d, size)) {
        return RunDecoder(corvane_png_decode, d, size, false, raw, &image, error);
    }
    if (IsJpeg(d, size)) {
        return RunDecoder(corvane_jpeg_decode, d, size, false, raw, &image, error);
    }
    if (error) {
        *error = "not a JPEG, PNG or DDS file";
    }
    return Results::InvalidData;
}

DecodedImage ImageCodec::Place(const DecodedImage& image, uint32_t width, uint32_t height) {
    DecodedImage out;
    out.width = width;
    out.height = height;
    // Starting from zeros makes everything the image does not cover transparent black, so only the
    // overlap has to be copied.
    out.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    // The overlap is the smaller value on each side. A 300 x 200 image placed in 256 x 256 copies
    // 200 rows of 1024 bytes, reading every 1200 bytes and writing every 1024; rows 200 to 255
    // stay zero.
    uint32_t w = image.width < width ? image.width : width;
    uint32_t h = image.height < height ? image.height : height;
    for (uint32_t y = 0; y < h; ++y) {
        std::memcpy(&out.pixels[static_cast<size_t>(y) * width * 4], &image.pixels[static_cast<size_t>(y) * image.width * 4],
                    static_cast<size_t>(w) * 4);
    }
    return out;
}

Result ImageCodec::DecodeInto(const void* data, size_t size, uint8_t* pixels, size_t pitch, uint32_t width, uint32_t height,
                              std::string* error) {
    const uint8_t* d = static_cast<const uint8_t*>(data);
    // A pitch below width x 4 would make each row run into the next one, and the last one past the
    // end of the area.
    if (!d || size == 0 || !pixels || pitch < static_cast<size_t>(width) * 4) {
        return Results::InvalidCall;
    }
    ImageInfo info;
    Result r = GetInfo(d, size, info, error);
    // Rows can go straight to their place only if the whole image fits: a 300 x 200 JPEG goes
    // directly into 512 x 256, but into 256 x 256 it takes the longer way. Success is tested
    // first, because info means nothing after a failure.
    const bool direct = Succeeded(r) && info.imageFileFormat != ImageFileFormat::Dds && info.width <= width &&
                        info.height <= height;
    if (!direct) {
        // DDS, or an image cut off at the area's edge: the rare way round.
        DecodedImage image;
        // A header that could not be read also ends up here, so Decode settles the final result
        // and error text in that case.
        r = Decode(d, size, image, error);
        if (Failed(r)) {
            return r;
        }
        DecodedImage placed = Place(image, width, height);
        // Every row of the area is written, the transparent ones included, since the caller may
        // pass memory that was never cleared. Bytes between the end of a row and the next pitch
        // step are left alone.
        for (uint32_t y = 0; y < height; ++y) {
            std::memcpy(pixels + y * pitch, &placed.pixels[static_cast<size_t>(y) * width * 4], static_cast<size_t>(width) * 4);
        }
        return Results::Ok;
    }
    // Only borrows the caller's memory, so there is no buffer to free after the decode.
    CorvaneDestination destination{pixels, pitch, width, height};
    CorvaneImage image;
    const bool png = info.imageFileFormat == ImageFileFormat::Png;
    if (!(png ? corvane_png_decode_into : corvane_jpeg_decode_into)(d, size, &destination, &image)) {
        if (error) {
            *error = image.message;
        }
        return Results::InvalidData;
    }
    return Results::Ok;
}

Result ImageCodec::EncodePng(const uint8_t* pixels, uint32_t width, uint32_t height, std::vector<uint8_t>& png,
                             int compressionLevel) {
    unsigned char* bytes = nullptr;
    size_t size = 0;
    char message[160];
    // The level is checked before the encoder runs, so a value outside -1 to 9 never reaches it.
    // This overload has no error parameter, so the encoder's message is dropped; png is unchanged
    // on failure.
    if (compressionLevel < -1 || compressionLevel > 9 ||
        !corvane_png_encode_level(pixels, width, height, compressionLevel, &bytes, &size, message, sizeof(message))) {
        return Results::InvalidCall;
    }
    png.assign(bytes, bytes + size);
    corvane_image_free(bytes);
    return Results::Ok;
}

Result ImageCodec::EncodePng(const PngSamples& image, std::vector<uint8_t>& png, std::string* error) {
    // The layout points into the vectors of image, which therefore must not change until the
    // encoder returns. Empty vectors are passed as null explicitly, because data() of an empty
    // vector need not be null.
    CorvanePngLayout layout = {};
    layout.width = image.width;
    layout.height = image.height;
    layout.colorType = image.colorType;
    layout.bitDepth = image.bitDepth;
    layout.rowBytes = image.rowBytes;
    layout.palette = image.palette.empty() ? nullptr : image.palette.data();
    // Palette entries are 3 bytes each, so 768 bytes make 256 entries, while trns is counted in
    // single bytes.
    layout.paletteCount = static_cast<int>(image.palette.size() / 3);
    layout.trns = image.trns.empty() ? nullptr : image.trns.data();
    layout.trnsCount = static_cast<int>(image.trns.size());
    layout.trnsColor = image.trnsColor.empty() ? nullptr : image.trnsColor.data();
    size_t needed = image.rowBytes * image.height;
    // Starts as an empty string so that it can be copied to error even if the encoder fails
    // without writing a reason.
    char message[160] = "";
    // The encoder gets only a pointer to the rows, not their length, so a short buffer has to be
    // caught here: rowBytes 2 and height 5 need at least 10 bytes. A single transparent colour is
    // accepted for gray and RGB images only.
    if (image.rows.size() < needed || (image.colorType != PngSamples::Gray && image.colorType != PngSamples::Rgb &&
                                       !image.trnsColor.empty())) {
        if (error) {
            *error = "rows or transparent colour do not match the layout";
        }
        return Results::InvalidCall;
    }
    unsigned char* bytes = nullptr;
    size_t size = 0;
    if (!corvane_png_encode_samples(image.rows.data(), &layout, &bytes, &size, message, sizeof(message))) {
        if (error) {
            *error = message;
        }
        return Results::InvalidCall;
    }
    png.assign(bytes, bytes + size);
    corvane_image_free(bytes);
    return Results::Ok;
}

Result ImageCodec::EncodeJpeg(const uint8_t* pixels, uint32_t width, uint32_t height, int quality, std::vector<uint8_t>& jpeg) {
    unsigned char* bytes = nullptr;
    size_t size = 0;
    char message[160];
    // quality is handed on unchecked; the encoder decides whether to take it, and a refusal comes
    // back as InvalidCall with jpeg unchanged.
    if (!corvane_jpeg_encode(pixels, width, height, quality, &bytes, &size, message, sizeof(message))) {
        return Results::InvalidCall;
    }
    jpeg.assign(bytes, bytes + size);
    corvane_image_free(bytes);
    return Results::Ok;
}

Result ImageCodec::DecodeGrayPng(const void* data, size_t size, uint32_t maxWidth, uint32_t maxHeight, GrayImage& image,
                                 std::string* error) {
    CorvaneGrayImage raw;
    int ok = corvane_png_decode_gray(static_cast<const unsigned char*>(data), size, maxWidth, maxHeight, &raw);
    // Has to run before the result is tested, so that the header fields and the message reach the
    // caller on failure too.
    TakeGrayInfo(raw, ok, image, error);
    if (!ok) {
        // refused separates an image turned down for its size or channels from data that could not
        // be decoded.
        return raw.refused ? Results::WrongFormat : Results::InvalidData;
    }
    // One byte per pixel, so width x height is the whole size; no factor of 4 as in the colour
    // decoders.
    image.samples.assign(raw.samples, raw.samples + static_cast<size_t>(raw.width) * raw.height);
    corvane_image_free(raw.samples);
    return Results::Ok;
}

Result ImageCodec::DecodeGrayPngInto(const void* data, size_t size, uint32_t maxWidth, uint32_t maxHeight, uint8_t* samples,
                                     GrayImage& image, std::string* error) {
    CorvaneGrayImage raw;
    int ok = corvane_png_decode_gray_into(static_cast<const unsigned char*>(data), size, maxWidth, maxHeight, samples, &raw);
    TakeGrayInfo(raw, ok, image, error);
    if (!ok) {
        return samples ? Results::InvalidData : Results::InvalidCall;
    }
    // Nothing is copied or freed here: the samples are already in the caller's buffer.
    return Results::Ok;
}

bool ImageCodec::WritePngFile(const std::string& path, const uint8_t* pixels, uint32_t width, uint32_t height) {
    std::vector<uint8_t> png;
    // Encoding comes before opening, because "wb" empties an existing file: a failed encode leaves
    // the old picture in place. Level 1 trades size for speed.
    if (Failed(EncodePng(pixels, width, height, png, 1))) {
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, since buffered bytes may only reach the disk, or fail to, at that point.
    return std::fclose(file) == 0 && ok;
}

} // namespace Platform::Gfx
