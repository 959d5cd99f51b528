/*
 * Runs the image codec over small fixture files and over images encoded on the spot, then drives
 * the texture loader that takes the same file bytes. Most tests walk a table of cases, with
 * SCOPED_TRACE naming the case in any failure. Decoded pixels are compared as B, G, R, A bytes in
 * tightly packed rows, top row first. The encoder is checked by decoding its output again, and
 * DecodeInto by comparing it with Decode followed by Place. The texture tests use a fake device,
 * whose log shows whether a texture was asked for at all.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gfx/Extensions.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/gfx/Ref.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/fake/FakeBackend.h"
#include "platform/gfx/fake/FakeDevice.h"
#include "support/DataFiles.h"

using namespace Platform::Gfx;

namespace {

// Hides the support helper of the same name: it adds this suite's folder and copies the string
// into unsigned bytes, the type the codec's pointers take.
std::vector<uint8_t> ReadFixture(const std::string& name) {
    const std::string bytes = TestSupport::ReadFixture("platform_gfx/" + name);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// B, G, R, A of one pixel.
std::vector<int> Pixel(const DecodedImage& image, uint32_t x, uint32_t y) {
    // Rows have no padding, so the pixel number times 4 is the byte offset: in an 8 wide image,
    // pixel 1,1 is number 9 and starts at byte 36. The cast makes the product 64 bits wide where
    // size_t is. Nothing checks the range, so x and y must lie inside the image.
    const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void ExpectNear(const std::vector<int>& actual, const std::vector<int>& expected, int tolerance) {
    // The expected list sets the number of channels compared, so the actual one must be at least
    // as long. A tolerance of 0 demands equal values.
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "channel " << i;
    }
}

} // namespace

// The format reported follows what the pixels need: the JPEG and the 16-bit gray PNG have no alpha
// and give X8R8G8B8, the palette PNG with transparency gives A8R8G8B8, and the DDS files give
// their own block or packed format.
TEST(ImageCodecTest, ReadsInfoOfEachFormat) {
    struct Case { const char* file; uint32_t width, height; Format format; ImageFileFormat fileFormat; ResourceType type; };
    const Case cases[] = {
        {"tiny.jpg", 4, 2, Format::X8R8G8B8, ImageFileFormat::Jpg, ResourceType::Texture},
        {"tiny.png", 8, 8, Format::A8R8G8B8, ImageFileFormat::Png, ResourceType::Texture},  // palette with transparency
        {"gray16.png", 8, 8, Format::X8R8G8B8, ImageFileFormat::Png, ResourceType::Texture},
        {"dxt1.dds", 8, 4, Format::Dxt1, ImageFileFormat::Dds, ResourceType::Texture},
        {"dxt3.dds", 4, 4, Format::Dxt3, ImageFileFormat::Dds, ResourceType::Texture},
        {"dxt5.dds", 4, 4, Format::Dxt5, ImageFileFormat::Dds, ResourceType::Texture},
        {"argb.dds", 2, 2, Format::A8R8G8B8, ImageFileFormat::Dds, ResourceType::Texture},
        {"rgb565.dds", 2, 1, Format::R5G6B5, ImageFileFormat::Dds, ResourceType::Texture},
        {"cube.dds", 1, 1, Format::A8R8G8B8, ImageFileFormat::Dds, ResourceType::CubeTexture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<uint8_t> data = ReadFixture(c.file);
        // An empty fixture stops the whole test here, so it is not mistaken for a codec that
        // cannot read the format.
        ASSERT_FALSE(data.empty());
        ImageInfo info;
        ASSERT_EQ(ImageCodec::GetInfo(data.data(), data.size(), info), Results::Ok);
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        EXPECT_EQ(info.format, c.format);
        EXPECT_EQ(info.imageFileFormat, c.fileFormat);
        EXPECT_EQ(info.resourceType, c.type);
    }
}

TEST(ImageCodecTest, DecodesPixelsOfEachFormat) {
    struct Case { const char* file; uint32_t x, y; std::vector<int> bgra; int tolerance; };
    // Exact values rest on how the formats interpolate. Two thirds of red is 2 * 255 / 3 = 170,
    // and the third of blue is 85. A 4-bit alpha of 11 widens to 11 * 17 = 187, as 15 widens to
    // 255. The DXT5 alpha is 1530 / 7 = 218.57, cut to 218, so a decoder that rounds up would fail
    // here.
    const Case cases[] = {
        {"tiny.jpg", 0, 0, {0, 0, 255, 255}, 8},  // red; JPEG is lossy
        {"tiny.jpg", 2, 0, {255, 0, 0, 255}, 8},  // blue
        {"tiny.jpg", 2, 1, {0, 255, 255, 255}, 8},  // yellow
        {"tiny.png", 0, 0, {0, 0, 255, 255}, 0},  // palette red
        {"tiny.png", 3, 0, {255, 255, 255, 0x40}, 0},  // palette white with tRNS alpha
        {"tiny.png", 1, 1, {255, 0, 0, 255}, 0},  // (1 + 1) % 4 = blue
        {"gray16.png", 3, 2, {0x43, 0x43, 0x43, 255}, 0},  // 16 bits stripped to the high byte
        {"dxt1.dds", 0, 0, {0, 0, 255, 255}, 0},  // colour 0: red
        {"dxt1.dds", 1, 2, {255, 0, 0, 255}, 0},  // colour 1: blue
        {"dxt1.dds", 2, 0, {85, 0, 170, 255}, 0},  // two thirds red, one third blue
        {"dxt1.dds", 5, 1, {0, 0, 0, 0}, 0},  // three-colour block, index 3: transparent black
        {"dxt3.dds", 3, 2, {255, 255, 255, 11 * 17}, 0},  // explicit 4-bit alpha
        {"dxt5.dds", 0, 0, {0, 255, 0, 255}, 0},  // alpha index 0: a0
        {"dxt5.dds", 1, 0, {0, 255, 0, 0}, 0},  // alpha index 1: a1
        {"dxt5.dds", 2, 0, {0, 255, 0, 218}, 0},  // (6 * 255 + 1 * 0) / 7
        {"argb.dds", 1, 0, {0, 255, 0, 128}, 0},
        {"argb.dds", 1, 1, {10, 20, 30, 0}, 0},
        {"rgb565.dds", 0, 0, {0, 0, 255, 255}, 0},
        {"rgb565.dds", 1, 0, {255, 255, 255, 255}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        std::vector<uint8_t> data = ReadFixture(c.file);
        DecodedImage image;
        // Must be an ASSERT: after a failed decode, Pixel would index a buffer that may hold
        // nothing.
        ASSERT_EQ(ImageCodec::Decode(data.data(), data.size(), image), Results::Ok);
        ExpectNear(Pixel(image, c.x, c.y), c.bgra, c.tolerance);
    }
}

TEST(ImageCodecTest, DamagedFilesFailWithoutCrashing) {
    std::vector<uint8_t> jpeg = ReadFixture("tiny.jpg");
    std::vector<uint8_t> png = ReadFixture("tiny.png");
    std::vector<uint8_t> dds = ReadFixture("dxt1.dds");
    struct Case { const char* name; std::vector<uint8_t> bytes; };
    // Each case holds its own copy of the bytes, so the whole files stay intact for the cases
    // built further down. The cuts need fixtures at least as long as the offsets: 200, 60, 130 and
    // 20 bytes.
    std::vector<Case> cases = {
        {"JPEG cut after the header", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 200)},
        {"PNG cut in the data", std::vector<uint8_t>(png.begin(), png.begin() + 60)},
        {"DDS without its blocks", std::vector<uint8_t>(dds.begin(), dds.begin() + 130)},
        {"DDS header only", std::vector<uint8_t>(dds.begin(), dds.begin() + 20)},
        {"unknown bytes", {'G', 'I', 'F', '8', '9', 'a', 0, 0}},
    };
    // A PNG whose header claims an image far too large for its bytes.
    std::vector<uint8_t> huge = png;
    // Byte 16 is the top byte of the big-endian width, after the 8-byte signature and the chunk's
    // length and type. A width of 8 becomes 0x7F000008, over two thousand million pixels, which
    // must be refused and not allocated.
    huge[16] = 0x7F;
    cases.push_back({"PNG with a huge width", huge});
    std::vector<uint8_t> garbled = jpeg;
    // The first 200 bytes stay as they were, so the decoder gets past the start of the file and
    // meets the damage later. The pattern is fixed, so each run sees the same bytes.
    for (size_t i = 200; i < garbled.size(); ++i) garbled[i] = static_cast<uint8_t>(i * 37);
    cases.push_back({"JPEG with garbled data", garbled});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImage image;
        std::string error;
        Result r = ImageCodec::Decode(c.bytes.data(), c.bytes.size(), image, &error);
        // Only a success is let through. If the garbled file is refused, it must still come with
        // an error text like the others.
        if (std::string(c.name) == "JPEG with garbled data" && Succeeded(r)) {
            continue;  // libjpeg may decode garbage as garbage; it must only not crash
        }
        EXPECT_TRUE(Failed(r));
        EXPECT_FALSE(error.empty());
    }
}

TEST(ImageCodecTest, PngRoundTrip) {
    // Three pixels with alpha 4, 80 and 255: the exact comparison below would catch colours scaled
    // by their alpha, or an alpha dropped on the way.
    std::vector<uint8_t> pixels = {1, 2, 3, 4, 50, 60, 70, 80, 200, 100, 0, 255};
    std::vector<uint8_t> png;
    ASSERT_EQ(ImageCodec::EncodePng(pixels.data(), 3, 1, png), Results::Ok);
    DecodedImage image;
    ASSERT_EQ(ImageCodec::Decode(png.data(), png.size(), image), Results::Ok);
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 1u);
    EXPECT_EQ(image.pixels, pixels);
}

// Decoding straight into rows of a larger pitch gives what Decode and Place
// give: the image top left, transparent black to the area's edge, cut off at
// it, and the bytes past the area's width in each row left alone.
TEST(ImageCodecTest, DecodeIntoMatchesDecodeAndPlace) {
    // The width and height are those of the target area, not of the image in the file.
    struct Case { const char* file; uint32_t width, height; };
    const Case cases[] = {
        {"tiny.jpg", 8, 4}, {"tiny.jpg", 4, 2}, {"tiny.jpg", 3, 1},  // larger, the same, cut off
        {"tiny.png", 16, 9}, {"gray16.png", 8, 8}, {"argb.dds", 4, 4}, {"dxt1.dds", 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " into " + std::to_string(c.width) + " x " + std::to_string(c.height));
        std::vector<uint8_t> data = ReadFixture(c.file);
        DecodedImage image;
        ASSERT_EQ(ImageCodec::Decode(data.data(), data.size(), image), Results::Ok);
        const DecodedImage placed = ImageCodec::Place(image, c.width, c.height);
        // Eight spare bytes follow each row: an area 3 pixels wide has 12 bytes of pixels and a
        // pitch of 20.
        const size_t pitch = c.width * 4 + 8;
        // The fill is a marker. Padding that the decoder forgets to clear keeps 0xCD and differs
        // from the placed image, and a write into the spare bytes removes it there.
        std::vector<uint8_t> rows(pitch * c.height, 0xCD);
        ASSERT_EQ(ImageCodec::DecodeInto(data.data(), data.size(), rows.data(), pitch, c.width, c.height), Results::Ok);
        for (uint32_t y = 0; y < c.height; ++y) {
            const uint8_t* row = &rows[y * pitch];
            EXPECT_EQ(std::vector<uint8_t>(row, row + c.width * 4),
                      std::vector<uint8_t>(&placed.pixels[y * c.width * 4], &placed.pixels[(y + 1) * c.width * 4]))
                << "row " << y;
            EXPECT_EQ(std::vector<uint8_t>(row + c.width * 4, row + pitch), std::vector<uint8_t>(8, 0xCD)) << "row " << y;
        }
    }
    // Exactly four rows of 16 bytes, the area both calls below name.
    std::vector<uint8_t> rows(64, 0);
    const uint8_t junk[] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 0};
    EXPECT_TRUE(Failed(ImageCodec::DecodeInto(junk, sizeof(junk), rows.data(), 16, 4, 4)));
    // The same bytes fail above as an image. The exact code here shows that the pitch is what is
    // refused: 4 pixels need 16 bytes and 8 are given.
    EXPECT_EQ(ImageCodec::DecodeInto(junk, sizeof(junk), rows.data(), 8, 4, 4), Results::InvalidCall);  // pitch below the width
}

// Shots are written at compression level 1: lossless like any other level.
TEST(ImageCodecTest, FastPngIsLossless) {
    std::vector<uint8_t> pixels(64 * 16 * 4);
    // A row is 256 bytes, after which i * 37 repeats in its low byte. The shifted term adds 2 per
    // row, so row 0 starts with 0 and row 1 with 2, and rows swapped or repeated by the encoder
    // would show.
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<uint8_t>(i * 37 + (i >> 7));
    }
    // In zlib's numbering -1 stands for the default level.
    for (int level : {-1, 1}) {
        SCOPED_TRACE(level);
        std::vector<uint8_t> png;
        ASSERT_EQ(ImageCodec::EncodePng(pixels.data(), 64, 16, png, level), Results::Ok);
        DecodedImage image;
        ASSERT_EQ(ImageCodec::Decode(png.data(), png.size(), image), Results::Ok);
        EXPECT_EQ(image.pixels, pixels);
    }
    std::vector<uint8_t> png;
    // The highest zlib level is 9, so 10 must be refused and not clamped.
    EXPECT_TRUE(Failed(ImageCodec::EncodePng(pixels.data(), 64, 16, png, 10)));
}

// The texture loader's image call: the texture takes the next power of two,
// the image sits top left and the padding is transparent black.
TEST(ImageCodecTest, TextureFromFileIsPaddedToPowerOfTwoWithTransparentBlack) {
    FakeBackend backend;
    ScopedBackend installed(backend);
    FakeDevice device(backend.GetLog(), PresentParameters{});
    std::vector<uint8_t> data = ReadFixture("rgb565.dds");  // 2 x 1
    std::vector<uint8_t> jpeg = ReadFixture("tiny.jpg");     // 4 x 2
    struct Case { const std::vector<uint8_t>* file; uint32_t width, height, expectW, expectH; };
    // Both kDefaultSize and 0 take the size from the image, and 2 x 1 and 4 x 2 are powers of two
    // already. An explicit 8 x 8 is used as given, though the JPEG is smaller.
    const Case cases[] = {
        {&data, kDefaultSize, kDefaultSize, 2, 1},
        {&jpeg, kDefaultSize, kDefaultSize, 4, 2},
        {&jpeg, 0, 0, 4, 2},
        {&jpeg, 8, 8, 8, 8},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so each texture reference goes out of scope before the device
        // does.
        Ref<Texture> texture;
        ImageInfo info;
        ASSERT_EQ(Extensions::CreateTextureFromFileInMemoryEx(&device, c.file->data(), static_cast<uint32_t>(c.file->size()), c.width,
                                                              c.height, 1, 0, Format::A8R8G8B8, Pool::Managed, 1, kDefaultSize, 0,
                                                              &info, nullptr, texture.Out()),
                  Results::Ok);
        SurfaceDesc desc;
        texture->GetLevelDesc(0, desc);
        EXPECT_EQ(desc.width, c.expectW);
        EXPECT_EQ(desc.height, c.expectH);
    }
    // A 3 x 3 image (cut from the 4 x 2 JPEG's info) is padded to 4 x 4.
    std::vector<uint8_t> pixels(3 * 3 * 4, 0xFF);
    // The image is opaque white, encoded here, so no pixel of it can pass for the transparent
    // black of the padding.
    std::vector<uint8_t> png;
    ASSERT_EQ(ImageCodec::EncodePng(pixels.data(), 3, 3, png), Results::Ok);
    Ref<Texture> texture;
    ASSERT_EQ(Extensions::CreateTextureFromFileInMemoryEx(&device, png.data(), static_cast<uint32_t>(png.size()), kDefaultSize,
                                                          kDefaultSize, 1, 0, Format::A8R8G8B8, Pool::Managed, 1, kDefaultSize, 0,
                                                          nullptr, nullptr, texture.Out()),
              Results::Ok);
    LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, locked, nullptr, LockFlags::ReadOnly), Results::Ok);
    // Packs the B, G, R, A bytes into one 0xAARRGGBB value. Rows are found through the locked
    // pitch, not the width. Alpha is cast before its shift because 0xFF << 24 does not fit a
    // signed int.
    auto at = [&](int x, int y) {
        const uint8_t* p = static_cast<const uint8_t*>(locked.bits) + y * locked.pitch + x * 4;
        return static_cast<uint32_t>(p[0]) | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
    };
    // Four pixels of 4 bytes: the width went from 3 to 4. The reads below take the image's last
    // pixel, then the padding to its right, below it and in the corner.
    EXPECT_EQ(locked.pitch, 16);
    EXPECT_EQ(at(2, 2), 0xFFFFFFFFu);
    EXPECT_EQ(at(3, 0), 0u);
    EXPECT_EQ(at(0, 3), 0u);
    EXPECT_EQ(at(3, 3), 0u);
    texture->UnlockRect(0);
}

TEST(ImageCodecTest, TextureFromDamagedFileCreatesNothing) {
    FakeBackend backend;
    FakeDevice device(backend.GetLog(), PresentParameters{});
    const uint8_t junk[] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 0};
    // Starts as a non-null marker that is never dereferenced, so the null found below must have
    // been written by the failing call.
    Texture* texture = reinterpret_cast<Texture*>(1);
    EXPECT_TRUE(Failed(Extensions::CreateTextureFromFileInMemoryEx(&device, junk, sizeof(junk), kDefaultSize, kDefaultSize, 1, 0,
                                                                  Format::A8R8G8B8, Pool::Managed, 1, kDefaultSize, 0, nullptr,
                                                                  nullptr, &texture)));
    EXPECT_EQ(texture, nullptr);
    // The refusal has to come before the device is asked for anything, so there is no half-made
    // texture to release.
    EXPECT_EQ(backend.GetLog().Count("Device::CreateTexture"), 0u);
}
