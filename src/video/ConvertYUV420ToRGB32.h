#pragma once

#include <cstdint>

// Planar Y'CbCr 4:2:0 pictures to 32-bit B, G, R pixels in BT.601 video range,
// six fractional bits. The fourth byte of each pixel gets the green value
// again; the caller writes its alpha over it. Both functions reproduce the
// 16-bit sums with their wrap-around and the arithmetic shift of the original
// vector code exactly, so pixels outside the nominal range come out the same.

// Converts widthBlocks x 16 pixels of every row; the columns to the right of
// that are left as they were. An odd last row is converted on its own.
void ConvertYUV420ToRGB32(uint8_t* destination, int32_t pitchBytes, const uint8_t* yPlane, int32_t yStride,
                          const uint8_t* vPlane, const uint8_t* uPlane, int32_t chromaStride, int32_t widthBlocks,
                          int32_t heightRows);

// Two luma rows with the chroma row they share; chromaCount is a multiple of 4
// (2 x chromaCount pixels a row). Pixels 2k and 2k + 1 take chroma sample k.
void ConvertYUV420RowPair(uint8_t* destination0, uint8_t* destination1, const uint8_t* y0, const uint8_t* y1,
                          const uint8_t* uRow, const uint8_t* vRow, int32_t chromaCount);
