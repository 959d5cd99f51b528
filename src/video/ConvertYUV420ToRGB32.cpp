/*
 * Converts planar 4:2:0 pictures with SSE2, two luma rows at a time because they share one chroma
 * row. ConvertYUV420ToRGB32 walks the picture in row pairs, ConvertYUV420RowPair computes the
 * chroma terms once for both rows, and ConvertYUV420Eight adds the luma and writes eight pixels.
 * The scalar helpers repeat the same 16-bit arithmetic for leftover chroma samples, so a change to
 * one path must be made in the other too.
 */
#include "video/ConvertYUV420ToRGB32.h"

#include <emmintrin.h>

namespace {

// One lane of the vector code: a 16-bit sum with wrap-around, shifted right
// arithmetically by 6 and saturated to a byte.
inline uint8_t ConvertYUV420Channel(int16_t luma, int16_t chroma) {
    // Wraps as _mm_add_epi16 does: 17686 + 16383 = 34069 becomes -31467, which ends as 0 and not
    // 255.
    int16_t sum = static_cast<int16_t>(static_cast<uint16_t>(luma) + static_cast<uint16_t>(chroma));
    int value = sum >> 6;
    return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

// Keeps the low 16 bits of the product, as _mm_mullo_epi16 does.
inline int16_t ConvertYUV420Mul(int value, int factor) {
    return static_cast<int16_t>(static_cast<uint16_t>(value * factor));
}

// Eight pixels of one row from eight luma bytes and the 16-bit chroma terms
// of four chroma samples, each used twice.
inline void ConvertYUV420Eight(uint8_t* destination, const uint8_t* luma, __m128i blue, __m128i green, __m128i red) {
    const __m128i zero = _mm_setzero_si128();
    __m128i y = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(luma)), zero);
    // Luma 16 is black and the factor is 74/64: luma 235 gives 219 * 74 = 16206, which is 253
    // after the shift by 6.
    y = _mm_mullo_epi16(_mm_sub_epi16(y, _mm_set1_epi16(16)), _mm_set1_epi16(74));
    __m128i b = _mm_srai_epi16(_mm_add_epi16(y, blue), 6);
    __m128i g = _mm_srai_epi16(_mm_add_epi16(y, green), 6);
    __m128i r = _mm_srai_epi16(_mm_add_epi16(y, red), 6);
    // Saturating packs: bytes 0..7 are b (or r), bytes 8..15 are g.
    __m128i bg = _mm_unpacklo_epi8(_mm_packus_epi16(b, b), _mm_packus_epi16(g, g));
    __m128i rg = _mm_unpacklo_epi8(_mm_packus_epi16(r, r), _mm_packus_epi16(g, g));
    // Interleaving the pairs gives b, g, r, g for each pixel, pixels 0 to 3 here and 4 to 7 in the
    // next store. Unaligned stores let the destination start at any address.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination), _mm_unpacklo_epi16(bg, rg));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + 16), _mm_unpackhi_epi16(bg, rg));
}

} // namespace

void ConvertYUV420RowPair(uint8_t* destination0, uint8_t* destination1, const uint8_t* y0, const uint8_t* y1,
                          const uint8_t* uRow, const uint8_t* vRow, int32_t chromaCount) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i offset = _mm_set1_epi16(128);
    int32_t k = 0;
    for (; k + 4 <= chromaCount; k += 4) {
        // Four chroma samples, each doubled to cover two pixels.
        uint32_t uBytes = 0;
        uint32_t vBytes = 0;
        // Copies exactly four bytes, so the load needs no alignment and does not read beyond the
        // four samples.
        __builtin_memcpy(&uBytes, uRow + k, 4);
        __builtin_memcpy(&vBytes, vRow + k, 4);
        __m128i u = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(uBytes)), zero);
        __m128i v = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(vBytes)), zero);
        u = _mm_sub_epi16(_mm_unpacklo_epi16(u, u), offset);
        v = _mm_sub_epi16(_mm_unpacklo_epi16(v, v), offset);
        // The factors are in 64ths. A u byte of 138 is 10 after the offset, so blue gains 1290,
        // about 20 after the shift.
        const __m128i blue = _mm_mullo_epi16(u, _mm_set1_epi16(129));
        const __m128i green = _mm_add_epi16(_mm_mullo_epi16(u, _mm_set1_epi16(-25)), _mm_mullo_epi16(v, _mm_set1_epi16(-52)));
        const __m128i red = _mm_mullo_epi16(v, _mm_set1_epi16(102));
        // Sample k starts at luma 2k and, with four bytes a pixel, at output byte 8k: k = 4 means
        // luma 8 and byte 32.
        ConvertYUV420Eight(destination0 + 8 * k, y0 + 2 * k, blue, green, red);
        ConvertYUV420Eight(destination1 + 8 * k, y1 + 2 * k, blue, green, red);
    }
    // Callers pass multiples of 4; a remainder is converted lane by lane all the same.
    for (; k < chromaCount; ++k) {
        const int u = uRow[k] - 128;
        const int v = vRow[k] - 128;
        const int16_t blue = ConvertYUV420Mul(u, 129);
        const int16_t green = static_cast<int16_t>(static_cast<uint16_t>(ConvertYUV420Mul(u, -25) + ConvertYUV420Mul(v, -52)));
        const int16_t red = ConvertYUV420Mul(v, 102);
        for (int half = 0; half < 2; ++half) {
            uint8_t* rows[2] = {destination0 + 8 * k + 4 * half, destination1 + 8 * k + 4 * half};
            const uint8_t lumas[2] = {y0[2 * k + half], y1[2 * k + half]};
            for (int row = 0; row < 2; ++row) {
                const int16_t y = ConvertYUV420Mul(lumas[row] - 16, 74);
                const uint8_t g = ConvertYUV420Channel(y, green);
                rows[row][0] = ConvertYUV420Channel(y, blue);
                rows[row][1] = g;
                rows[row][2] = ConvertYUV420Channel(y, red);
                rows[row][3] = g;
            }
        }
    }
}

// Takes the V plane before the U plane, while ConvertYUV420RowPair takes U first; mixing them up
// swaps the blue and red terms.
void ConvertYUV420ToRGB32(uint8_t* destination, int32_t pitchBytes, const uint8_t* yPlane, int32_t yStride,
                          const uint8_t* vPlane, const uint8_t* uPlane, int32_t chromaStride, int32_t widthBlocks,
                          int32_t heightRows) {
    uint8_t* d0 = destination;
    const uint8_t* y0 = yPlane;
    const uint8_t* u = uPlane;
    const uint8_t* v = vPlane;
    for (int32_t rowsLeft = heightRows; rowsLeft > 0; rowsLeft -= 2) {
        // A lone last row stands in for both rows of the pair, so nothing beyond the picture is
        // read or written. Five rows go as 0 and 1, 2 and 3, then 4 alone.
        uint8_t* d1 = rowsLeft == 1 ? d0 : d0 + pitchBytes;
        const uint8_t* y1 = rowsLeft == 1 ? y0 : y0 + yStride;
        // A block of 16 pixels has 8 chroma samples: 40 blocks make 320 samples and 640 pixels.
        ConvertYUV420RowPair(d0, d1, y0, y1, u, v, widthBlocks * 8);
        d0 += 2 * static_cast<ptrdiff_t>(pitchBytes);
        y0 += 2 * static_cast<ptrdiff_t>(yStride);
        u += chromaStride;
        v += chromaStride;
    }
}
