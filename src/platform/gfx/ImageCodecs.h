#pragma once

/* The libpng and libjpeg calls, kept in C: both libraries report errors by
   jumping back to a setjmp point, and that jump must cross no C++ frame. Every
   function returns 1 on success and 0 with a message on failure; pixels are
   malloc'ed, 4 bytes each (B, G, R, A), top row first, freed with
   corvane_image_free. */

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { CORVANE_IMAGE_MAX_SIDE = 16384 };

typedef struct CorvaneImage {
    unsigned width;
    unsigned height;
    int hasAlpha;
    unsigned char* pixels;
    char message[160];
} CorvaneImage;

/* With infoOnly set only width, height and hasAlpha are read. */
int corvane_png_decode(const unsigned char* data, size_t size, int infoOnly, CorvaneImage* image);
int corvane_jpeg_decode(const unsigned char* data, size_t size, int infoOnly, CorvaneImage* image);

/* Rows that the caller owns: width x height pixels, 4 bytes each, rows pitch
   bytes apart. */
typedef struct CorvaneDestination {
    unsigned char* pixels;
    size_t pitch;
    unsigned width;
    unsigned height;
} CorvaneDestination;
/* Decodes straight into the top-left corner of the destination and sets the
   rest of it to transparent black; image->pixels stays null. An image larger
   than the destination fails before any row is written. */
int corvane_png_decode_into(const unsigned char* data, size_t size, const CorvaneDestination* dest, CorvaneImage* image);
int corvane_jpeg_decode_into(const unsigned char* data, size_t size, const CorvaneDestination* dest, CorvaneImage* image);
/* Writes an 8-bit RGBA PNG of B, G, R, A pixels into a malloc'ed buffer. */
int corvane_png_encode(const unsigned char* pixels, unsigned width, unsigned height,
                       unsigned char** out, size_t* outSize, char* message, size_t messageSize);
/* The same at zlib compression level 0 to 9 (-1: the default); levels 0 and
   1 also filter every row the one cheap way, for speed. */
int corvane_png_encode_level(const unsigned char* pixels, unsigned width, unsigned height, int level,
                             unsigned char** out, size_t* outSize, char* message, size_t messageSize);

/* A PNG of any colour type and bit depth from rows of samples laid out as in
   the file (16-bit samples big-endian, bit depths below 8 packed), top row
   first, rows of rowBytes bytes. A palette PNG takes paletteCount R, G, B
   triples; trns (may be null) is the tRNS chunk's alpha per palette entry,
   or one gray or R, G, B value of 16 bits each for the other types. */
typedef struct CorvanePngLayout {
    unsigned width;
    unsigned height;
    int colorType; /* the PNG colour type: 0 gray, 2 RGB, 3 palette, 4 gray-alpha, 6 RGBA */
    int bitDepth;
    size_t rowBytes;
    const unsigned char* palette;
    int paletteCount;
    const unsigned char* trns;
    int trnsCount;
    const unsigned short* trnsColor; /* gray: 1 value, RGB: 3 values */
} CorvanePngLayout;
int corvane_png_encode_samples(const unsigned char* samples, const CorvanePngLayout* layout,
                               unsigned char** out, size_t* outSize, char* message, size_t messageSize);

/* One 8-bit sample per pixel, after the expansions a mask reader makes:
   palette, gray below 8 bits and tRNS expanded, 16 bits stripped. colorType
   and bitDepth are the file's, channels the decoded samples per pixel. The
   header is checked against maxWidth x maxHeight before any sample is decoded.
   Only an image that decodes to one channel is read: samples then holds
   width x height bytes, top row first. */
typedef struct CorvaneGrayImage {
    unsigned width;
    unsigned height;
    int colorType;
    int bitDepth;
    int channels;
    /* 1 when a well-formed file was turned away (larger than allowed, or more
       than one channel) rather than found damaged */
    int refused;
    unsigned char* samples;
    char message[160];
} CorvaneGrayImage;
int corvane_png_decode_gray(const unsigned char* data, size_t size, unsigned maxWidth, unsigned maxHeight,
                            CorvaneGrayImage* image);
/* The same into the caller's memory of at least maxWidth x maxHeight bytes,
   rows width bytes apart; samples stays NULL. A failure may leave some rows
   written. */
int corvane_png_decode_gray_into(const unsigned char* data, size_t size, unsigned maxWidth, unsigned maxHeight,
                                 unsigned char* into, CorvaneGrayImage* image);

/* A baseline JPEG of B, G, R, A pixels (alpha dropped), quality 1 to 100;
   from 90 up the colour is kept at full resolution. */
int corvane_jpeg_encode(const unsigned char* pixels, unsigned width, unsigned height, int quality,
                        unsigned char** out, size_t* outSize, char* message, size_t messageSize);
void corvane_image_free(void* memory);

#ifdef __cplusplus
}
#endif
