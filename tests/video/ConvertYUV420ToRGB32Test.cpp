/*
 * Checks the YUV 4:2:0 to 32-bit conversion against a scalar copy of its fixed-point formula. A
 * picture helper owns the three planes and the output and calls the converter with matching
 * strides. The tests feed it known colours, then random planes, then sizes that don't fit whole
 * blocks. Output bytes are read in the order blue, green, red and green again.
 */
#include "video/ConvertYUV420ToRGB32.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The formula lane by lane: 16-bit sums that wrap, an arithmetic shift, then
// saturation to a byte.
uint8_t ConvertTestChannel(int y, int chroma) {
    // With y = 255 and a blue chroma term of 129 x 127 = 16383, the sum is 17686 + 16383 = 34069.
    // That exceeds 32767 and wraps to -31467, which shifts to a negative number and clamps to 0
    // instead of 255.
    const int16_t sum = static_cast<int16_t>(static_cast<uint16_t>(static_cast<int16_t>((y - 16) * 74) + chroma));
    const int value = sum >> 6;
    return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

struct ConvertTestPicture {
    int width;
    int height;
    std::vector<uint8_t> y, u, v, out;
    ConvertTestPicture(int w, int h, uint8_t fill = 0xFF)
        : width(w), height(h), y(w * h), u((w / 2 + 1) * ((h + 1) / 2)), v(u.size()), out(w * h * 4, fill) {}
    // One sample more than half the width, so a converter that took the stride to be width / 2
    // would read the wrong chroma from the second chroma row on.
    int chromaStride() const { return width / 2 + 1; }
    void Convert() {
        // The V plane goes before the U plane, and the width is passed as a count of whole
        // 16-pixel blocks: 20 pixels give 1.
        ConvertYUV420ToRGB32(out.data(), width * 4, y.data(), width, v.data(), u.data(), chromaStride(), width / 16, height);
    }
    const uint8_t* Pixel(int x, int row) const { return &out[(row * width + x) * 4]; }
};

TEST(ConvertYUV420ToRGB32Test, FixedPointCasesIncludingTheWrappedBlueSum) {
    struct Case {
        uint8_t y, u, v;
        uint8_t r, g, b;
    };
    const Case cases[] = {
        {16, 128, 128, 0, 0, 0},        // black
        {235, 128, 128, 253, 253, 253}, // (219 x 74) >> 6
        {81, 90, 240, 253, 0, 0},       // a saturated red, green and blue clamped
        {145, 54, 34, 0, 254, 0},       // a saturated green
        {255, 255, 128, 255, 226, 0},   // the blue sum wraps to a negative value
    };
    for (const Case& c : cases) {
        ConvertTestPicture picture(16, 2);
        std::fill(picture.y.begin(), picture.y.end(), c.y);
        std::fill(picture.u.begin(), picture.u.end(), c.u);
        std::fill(picture.v.begin(), picture.v.end(), c.v);
        picture.Convert();
        for (int row = 0; row < 2; ++row) {
            for (int x = 0; x < 16; ++x) {
                const uint8_t* p = picture.Pixel(x, row);
                ASSERT_EQ(p[0], c.b) << int(c.y) << "/" << int(c.u) << "/" << int(c.v);
                ASSERT_EQ(p[1], c.g);
                ASSERT_EQ(p[2], c.r);
                ASSERT_EQ(p[3], c.g);  // the fourth byte repeats green
            }
        }
    }
}

TEST(ConvertYUV420ToRGB32Test, EveryPixelFollowsTheFormulaWithSharedChroma) {
    // The fixed seed gives the same planes on every run, so a failing pixel can be reproduced.
    std::mt19937 random(29);
    ConvertTestPicture picture(32, 6);
    for (auto* plane : {&picture.y, &picture.u, &picture.v}) {
        for (uint8_t& b : *plane) {
            b = static_cast<uint8_t>(random());
        }
    }
    picture.Convert();
    for (int row = 0; row < picture.height; ++row) {
        for (int x = 0; x < picture.width; ++x) {
            // Each 2 x 2 group of pixels shares one chroma sample. With a stride of 17, pixel (5,
            // 3) reads index 1 x 17 + 2 = 19.
            const int k = (row / 2) * picture.chromaStride() + x / 2;
            const int u = picture.u[k] - 128;
            const int v = picture.v[k] - 128;
            const int yv = picture.y[row * picture.width + x];
            const uint8_t* p = picture.Pixel(x, row);
            ASSERT_EQ(p[0], ConvertTestChannel(yv, static_cast<int16_t>(129 * u))) << x << "," << row;
            ASSERT_EQ(p[1], ConvertTestChannel(yv, static_cast<int16_t>(-25 * u - 52 * v)));
            ASSERT_EQ(p[2], ConvertTestChannel(yv, static_cast<int16_t>(102 * v)));
        }
    }
}

TEST(ConvertYUV420ToRGB32Test, RightColumnsBeyondWholeBlocksStayAndAnOddLastRowIsWrittenOnce) {
    // 20 pixels wide: the last four columns are not converted.
    ConvertTestPicture wide(20, 2, 0xAB);
    std::fill(wide.y.begin(), wide.y.end(), 16);
    std::fill(wide.u.begin(), wide.u.end(), 128);
    std::fill(wide.v.begin(), wide.v.end(), 128);
    wide.Convert();
    EXPECT_EQ(wide.Pixel(15, 1)[0], 0);
    for (int x = 16; x < 20; ++x) {
        EXPECT_EQ(wide.Pixel(x, 0)[0], 0xAB);
        EXPECT_EQ(wide.Pixel(x, 1)[3], 0xAB);
    }

    // Three rows: the third uses the second chroma row; nothing after it is touched.
    ConvertTestPicture odd(16, 4, 0xCD);
    std::fill(odd.y.begin(), odd.y.end(), 235);
    std::fill(odd.u.begin(), odd.u.end(), 128);
    std::fill(odd.v.begin(), odd.v.end(), 128);
    // The sample covers columns 0 and 1 of the third row. Red there is (16206 + 102 x 112) >> 6 =
    // 431, clamped to 255, while column 2 keeps 16206 >> 6 = 253.
    odd.v[odd.chromaStride()] = 240;  // second chroma row, first sample
    ConvertYUV420ToRGB32(odd.out.data(), 16 * 4, odd.y.data(), 16, odd.v.data(), odd.u.data(), odd.chromaStride(), 1, 3);
    EXPECT_EQ(odd.Pixel(0, 1)[2], 253);
    EXPECT_EQ(odd.Pixel(0, 2)[2], 255);  // red from the second chroma row
    EXPECT_EQ(odd.Pixel(2, 2)[2], 253);
    EXPECT_EQ(odd.Pixel(0, 3)[0], 0xCD);
}

} // namespace
