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
/* Writes an 8-bit RGBA PNG of B, G, R, A pixels into a malloc'ed buffer. */
int corvane_png_encode(const unsigned char* pixels, unsigned width, unsigned height,
                       unsigned char** out, size_t* outSize, char* message, size_t messageSize);
void corvane_image_free(void* memory);

#ifdef __cplusplus
}
#endif
