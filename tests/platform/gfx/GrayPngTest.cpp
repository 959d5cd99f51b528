#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/Extensions.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/gfx/Ref.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/fake/FakeBackend.h"
#include "platform/gfx/fake/FakeDevice.h"

using namespace Platform::Gfx;

namespace {

PngSamples GrayPngTestImage(uint32_t width, uint32_t height, int bitDepth, std::vector<uint8_t> rows) {
    PngSamples image;
    image.width = width;
    image.height = height;
    image.colorType = PngSamples::Gray;
    image.bitDepth = bitDepth;
    image.rowBytes = rows.size() / height;
    image.rows = std::move(rows);
    return image;
}

std::vector<uint8_t> GrayPngTestEncode(const PngSamples& image) {
    std::vector<uint8_t> png;
    std::string error;
    EXPECT_EQ(ImageCodec::EncodePng(image, png, &error), Results::Ok) << error;
    return png;
}

} // namespace

// What each colour type decodes to as one sample per pixel: gray keeps its
// values (16 bits keep the high byte, 1 bit expands to 0 or 255); a palette
// expands to colour and is refused, as are colour, alpha and tRNS images.
TEST(GrayPngTest, DecodesGrayKindsAndRefusesColour) {
    PngSamples palette;
    palette.width = 2;
    palette.height = 1;
    palette.colorType = PngSamples::Palette;
    palette.rowBytes = 2;
    palette.rows = {0, 1};
    palette.palette = {10, 20, 30, 40, 50, 60};
    palette.trns = {0, 255};
    PngSamples rgba;
    rgba.width = 1;
    rgba.height = 1;
    rgba.colorType = PngSamples::Rgba;
    rgba.rowBytes = 4;
    rgba.rows = {1, 2, 3, 4};
    PngSamples grayTrns = GrayPngTestImage(2, 1, 8, {7, 9});
    grayTrns.trnsColor = {7};

    struct Case {
        const char* name;
        PngSamples image;
        bool decodes;
        std::vector<uint8_t> samples;
        int colorType, channels;
    };
    const Case cases[] = {
        {"8-bit gray", GrayPngTestImage(3, 2, 8, {0, 128, 255, 1, 2, 3}), true, {0, 128, 255, 1, 2, 3}, 0, 1},
        {"16-bit gray", GrayPngTestImage(2, 1, 16, {0xAB, 0xCD, 0x12, 0x34}), true, {0xAB, 0x12}, 0, 1},
        {"1-bit gray", GrayPngTestImage(3, 1, 1, {0xA0}), true, {255, 0, 255}, 0, 1},
        {"palette with tRNS", palette, false, {}, 3, 4},
        {"RGBA", rgba, false, {}, 6, 4},
        {"gray with tRNS", grayTrns, false, {}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> png = GrayPngTestEncode(c.image);
        GrayImage gray;
        Result r = ImageCodec::DecodeGrayPng(png.data(), png.size(), 64, 64, gray);
        EXPECT_EQ(Succeeded(r), c.decodes);
        if (!c.decodes) {
            EXPECT_EQ(r, Results::WrongFormat);  // turned away, not damaged
        }
        EXPECT_EQ(gray.samples, c.samples);
        EXPECT_EQ(gray.colorType, c.colorType);
        EXPECT_EQ(gray.channels, c.channels);
        EXPECT_EQ(gray.width, c.image.width);
        // Straight into the caller's memory: the same samples, rows packed,
        // nothing written past them.
        std::vector<uint8_t> into(64 * 64, 0xEE);
        GrayImage header;
        r = ImageCodec::DecodeGrayPngInto(png.data(), png.size(), 64, 64, into.data(), header);
        EXPECT_EQ(Succeeded(r), c.decodes);
        EXPECT_TRUE(header.samples.empty());
        EXPECT_EQ(header.channels, c.channels);
        if (c.decodes) {
            EXPECT_EQ(std::vector<uint8_t>(into.begin(), into.begin() + c.samples.size()), c.samples);
            EXPECT_EQ(into[c.samples.size()], 0xEE);
        }
    }
}

// The header is checked before the samples: a mask larger than allowed, or
// a damaged file, gives no samples and never a crash.
TEST(GrayPngTest, RefusesOversizedAndDamagedFiles) {
    std::vector<uint8_t> png = GrayPngTestEncode(GrayPngTestImage(4, 4, 8, std::vector<uint8_t>(16, 9)));
    GrayImage gray;
    std::string error;
    EXPECT_EQ(ImageCodec::DecodeGrayPng(png.data(), png.size(), 4, 3, gray, &error), Results::WrongFormat);
    EXPECT_EQ(gray.width, 4u);
    EXPECT_TRUE(gray.samples.empty());
    EXPECT_NE(error.find("larger"), std::string::npos);
    // A damaged file is told apart from one turned away: its loader names it.
    for (size_t cut : {size_t{0}, size_t{7}, size_t{30}, png.size() - 13}) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(ImageCodec::DecodeGrayPng(png.data(), cut, 64, 64, gray), Results::InvalidData);
        EXPECT_TRUE(gray.samples.empty());
    }
    std::vector<uint8_t> noise(300);
    for (size_t i = 0; i < noise.size(); ++i) {
        noise[i] = static_cast<uint8_t>(i * 151 + 7);
    }
    EXPECT_EQ(ImageCodec::DecodeGrayPng(noise.data(), noise.size(), 64, 64, gray, &error), Results::InvalidData);
    EXPECT_EQ(error, "not a PNG file");
}

TEST(GrayPngTest, JpegRoundTripKeepsColoursClose) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 16 * 16; ++i) {
        pixels.insert(pixels.end(), {20, 120, 220, 255});
    }
    std::vector<uint8_t> jpeg;
    ASSERT_EQ(ImageCodec::EncodeJpeg(pixels.data(), 16, 16, 95, jpeg), Results::Ok);
    DecodedImage image;
    ASSERT_EQ(ImageCodec::Decode(jpeg.data(), jpeg.size(), image), Results::Ok);
    ASSERT_EQ(image.width, 16u);
    for (int channel = 0; channel < 3; ++channel) {
        EXPECT_NEAR(image.pixels[8 * 16 * 4 + 8 * 4 + channel], pixels[channel], 3);
    }
    EXPECT_EQ(image.pixels[3], 255);
    EXPECT_TRUE(Failed(ImageCodec::EncodeJpeg(pixels.data(), 16, 16, 0, jpeg)));
}

// A texture the device cannot hold is refused from the header, before the
// image is decoded.
TEST(GrayPngTest, TextureLargerThanTheDeviceIsRefusedBeforeDecoding) {
    FakeBackend backend;
    ScopedBackend installed(backend);
    FakeDevice device(backend.GetLog(), PresentParameters{});
    // 8193 x 1: one row, rounded up to 16384 wide.
    std::vector<uint8_t> png = GrayPngTestEncode(GrayPngTestImage(8193, 1, 8, std::vector<uint8_t>(8193, 3)));
    Texture* texture = nullptr;
    EXPECT_TRUE(Failed(Extensions::CreateTextureFromFileInMemoryEx(&device, png.data(), static_cast<uint32_t>(png.size()),
                                                                  kDefaultSize, kDefaultSize, 1, 0, Format::A8R8G8B8,
                                                                  Pool::Managed, 1, kDefaultSize, 0, nullptr, nullptr, &texture)));
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(backend.GetLog().Count("Device::CreateTexture"), 0u);
}
