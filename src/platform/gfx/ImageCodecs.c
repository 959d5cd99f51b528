/*
 * Decodes PNG and JPEG data held in memory to 4-byte pixels or 8-bit gray samples, and encodes
 * pixels or raw PNG samples into malloc'ed buffers. The PNG entry points and the JPEG decoders
 * hand over to static workers, where a null destination makes the worker allocate the output
 * itself. A worker sets its setjmp point, then lets the library pull from or push to memory
 * through callbacks. Library errors put their text into the caller's message buffer and jump back
 * to that point, which releases the library structures and the worker's own buffers and returns 0.
 */
#include "platform/gfx/ImageCodecs.h"

#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

/* Buffers handed out here come from this C runtime's malloc, or from libjpeg's memory destination,
   so they go back through the matching free. Null is accepted, as free does. */
void corvane_image_free(void* memory) {
    free(memory);
}

/* Cuts text that is too long and still ends it with a zero. The "%s" keeps percent signs in
   library text from being read as formats. A null or zero-sized message buffer just drops the
   text. */
static void set_message(char* message, size_t size, const char* text) {
    if (message && size > 0) {
        snprintf(message, size, "%s", text);
    }
}

/* ---- PNG ---- */

typedef struct PngSource {
    const unsigned char* data;
    size_t size;
    /* Bytes already handed to libpng. It stays at or below size, which png_read_memory relies on
       for its subtraction. */
    size_t position;
} PngSource;

typedef struct PngErrorState {
    /* Set by the worker's setjmp. It is valid only while that worker's frame is live, so each
       worker keeps its own state on its stack. */
    jmp_buf jump;
    char* message;
    size_t messageSize;
} PngErrorState;

/* libpng does not allow an error handler to return, so this must end in longjmp. The text is
   copied first because the jump handler itself has no access to it. */
static void png_on_error(png_structp png, png_const_charp text) {
    PngErrorState* state = (PngErrorState*)png_get_error_ptr(png);
    set_message(state->message, state->messageSize, text);
    longjmp(state->jump, 1);
}

/* Replaces libpng's default handler, which prints to stderr. Warnings do not stop the decode or
   encode. */
static void png_on_warning(png_structp png, png_const_charp text) {
    (void)png;
    (void)text;
}

static void png_read_memory(png_structp png, png_bytep out, png_size_t count) {
    PngSource* source = (PngSource*)png_get_io_ptr(png);
    /* Compares with what is left instead of adding count to position, a sum that could wrap. With
       size 100 and position 96, a request for 8 bytes exceeds the remaining 4 and fails before
       anything is copied. */
    if (count > source->size - source->position) {
        png_error(png, "unexpected end of data");
    }
    memcpy(out, source->data + source->position, count);
    source->position += count;
}

/* Checks the signature and makes the read structures, which report errors
   through state; 0 with the reason in message when it cannot. */
static int png_open_read(const unsigned char* data, size_t size, PngErrorState* state, char* message,
                         size_t messageSize, png_structp* png, png_infop* info) {
    /* Only the message part is filled in here. The jump point has to belong to the calling worker,
       which calls setjmp right after this returns. */
    state->message = message;
    state->messageSize = messageSize;
    *png = NULL;
    *info = NULL;
    /* The size test comes first so that the signature check cannot read past the end. Nothing is
       consumed from the source, so libpng later reads the signature again from position 0. */
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        set_message(message, messageSize, "not a PNG file");
        return 0;
    }
    *png = png_create_read_struct(PNG_LIBPNG_VER_STRING, state, png_on_error, png_on_warning);
    *info = *png ? png_create_info_struct(*png) : NULL;
    /* A null info covers both failures, since it is also null when the read structure could not be
       made. */
    if (!*info) {
        png_destroy_read_struct(png, NULL, NULL);
        set_message(message, messageSize, "out of memory");
        return 0;
    }
    return 1;
}

/* Sets what lies right of and below a width x height image in the area of
   the destination to transparent black. */
static void clear_margins(const CorvaneDestination* dest, unsigned width, unsigned height) {
    /* Callers have checked that the image fits. For a 200 x 100 image in a 256 x 128 area, each of
       the first 100 rows is cleared from byte 800 for 224 bytes; at equal widths the loop does not
       run. */
    for (unsigned y = 0; y < height && width < dest->width; ++y) {
        memset(dest->pixels + (size_t)y * dest->pitch + (size_t)width * 4, 0, (size_t)(dest->width - width) * 4);
    }
    /* Rows below the image are cleared over their full visible width, 1024 bytes each for a width
       of 256. Bytes between width * 4 and pitch are left alone. */
    for (unsigned y = height; y < dest->height; ++y) {
        memset(dest->pixels + (size_t)y * dest->pitch, 0, (size_t)dest->width * 4);
    }
}

/* Without a destination (dest null) the pixels are malloc'ed into image. */
static int png_decode_to(const unsigned char* data, size_t size, int infoOnly, CorvaneImage* image,
                         const CorvaneDestination* dest) {
    PngSource source = {data, size, 0};
    PngErrorState state;
    png_structp png = NULL;
    png_infop info = NULL;
    /* volatile: these change between setjmp and a possible longjmp */
    unsigned char* volatile pixels = NULL;
    png_bytep* volatile rows = NULL;
    /* Clears the result before any check, so an early failure leaves zero sizes and null pixels,
       and the message is empty on success. */
    memset(image, 0, sizeof(*image));
    if (!png_open_read(data, size, &state, image->message, sizeof(image->message), &png, &info)) {
        return 0;
    }
    /* Every png_error below lands here, including the ones this function raises itself. The
       buffers start as null, so freeing them is harmless when the jump comes before their
       allocation. A caller's destination is not freed, but may already hold some rows. */
    if (setjmp(state.jump)) {
        free(pixels);
        free(rows);
        png_destroy_read_struct(&png, &info, NULL);
        image->pixels = NULL;
        return 0;
    }
    /* Makes png_read_info reject larger headers before any allocation. At the largest size, 16384
       x 16384 x 4 is 1 GiB, which still fits a 32-bit size_t. */
    png_set_user_limits(png, CORVANE_IMAGE_MAX_SIDE, CORVANE_IMAGE_MAX_SIDE);
    png_set_read_fn(png, &source, png_read_memory);
    png_read_info(png, info);
    {
        png_uint_32 width = png_get_image_width(png, info);
        png_uint_32 height = png_get_image_height(png, info);
        int colorType = png_get_color_type(png, info);
        int bitDepth = png_get_bit_depth(png, info);
        int hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
        image->width = width;
        image->height = height;
        /* A tRNS chunk gives transparency to types without an alpha channel, such as palette
           images, so it counts as alpha too. */
        image->hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || hasTrns;
        if (infoOnly) {
            png_destroy_read_struct(&png, &info, NULL);
            return 1;
        }
        /* The conversions from here on bring each PNG layout to 8-bit B, G, R, A. They must be
           requested before png_read_update_info, which fixes the row format. */
        if (colorType == PNG_COLOR_TYPE_PALETTE) {
            png_set_palette_to_rgb(png);
        }
        /* Scales the values as well as unpacking them: a 1-bit sample of 1 becomes 255. */
        if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) {
            png_set_expand_gray_1_2_4_to_8(png);
        }
        if (hasTrns) {
            png_set_tRNS_to_alpha(png);
        }
        /* Keeps the high byte of each sample, so 0x1234 becomes 0x12. */
        if (bitDepth == 16) {
            png_set_strip_16(png);
        }
        if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
            png_set_gray_to_rgb(png);
        }
        /* Images without transparency get a fourth byte of 255, making them opaque and keeping 4
           bytes per pixel. */
        if (!image->hasAlpha) {
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        }
        png_set_bgr(png);
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        /* Confirms that the conversions gave 4 bytes per pixel, for example 400 bytes for a width
           of 100. The row pointers below depend on it; a longer row would run past its place in
           the buffer. */
        if (png_get_rowbytes(png, info) != (size_t)width * 4) {
            png_error(png, "unsupported PNG layout");
        }
        /* Must come before the rows are set up, because libpng writes straight into the
           destination without knowing its bounds. */
        if (dest && (width > dest->width || height > dest->height)) {
            png_error(png, "image larger than its destination");
        }
        if (!dest) {
            pixels = (unsigned char*)malloc((size_t)width * height * 4);
        }
        /* png_read_image needs the addresses of all rows at once, since an interlaced image visits
           each row in several passes. */
        rows = (png_bytep*)malloc(sizeof(png_bytep) * height);
        if ((!dest && !pixels) || !rows) {
            png_error(png, "out of memory");
        }
        for (png_uint_32 y = 0; y < height; ++y) {
            /* Destination rows are pitch bytes apart and may have padding, while allocated rows
               are packed at width * 4. */
            rows[y] = dest ? dest->pixels + (size_t)y * dest->pitch : pixels + (size_t)y * width * 4;
        }
        png_read_image(png, rows);
        /* Reads the chunks after the pixels up to the end of the file, so data cut off there also
           fails, although the pixels were already complete. */
        png_read_end(png, NULL);
        if (dest) {
            clear_margins(dest, width, height);
        }
    }
    free(rows);
    png_destroy_read_struct(&png, &info, NULL);
    /* Ownership passes to the caller here. With a destination, pixels was not allocated and stays
       null. */
    image->pixels = pixels;
    return 1;
}

int corvane_png_decode(const unsigned char* data, size_t size, int infoOnly, CorvaneImage* image) {
    return png_decode_to(data, size, infoOnly, image, NULL);
}

int corvane_png_decode_into(const unsigned char* data, size_t size, const CorvaneDestination* dest, CorvaneImage* image) {
    return png_decode_to(data, size, 0, image, dest);
}

/* A growing output buffer. All zeroes is a valid empty sink, because realloc of null allocates. */
typedef struct PngSink {
    unsigned char* data;
    size_t size;
    size_t capacity;
} PngSink;

static void png_write_memory(png_structp png, png_bytep bytes, png_size_t count) {
    PngSink* sink = (PngSink*)png_get_io_ptr(png);
    if (count > sink->capacity - sink->size) {
        /* Doubles from 4096 until the new bytes fit: an empty sink asked for 10000 bytes goes to
           8192 and then 16384. Doubling keeps the number of copies low when many small chunks
           arrive. */
        size_t capacity = sink->capacity ? sink->capacity : 4096;
        while (count > capacity - sink->size) {
            capacity *= 2;
        }
        /* The result goes into its own variable so that sink->data still points to the old block
           on failure, and the jump handler can free it. */
        unsigned char* grown = (unsigned char*)realloc(sink->data, capacity);
        if (!grown) {
            png_error(png, "out of memory");
        }
        sink->data = grown;
        sink->capacity = capacity;
    }
    memcpy(sink->data + sink->size, bytes, count);
    sink->size += count;
}

/* Memory output has nothing to flush, but libpng would flush a stdio file by default if no
   function were given. */
static void png_flush_memory(png_structp png) {
    (void)png;
}

/* Writes rows of samples; bgr swaps the colour bytes of 8-bit RGB(A) rows;
   level is zlib's compression level, or -1 for libpng's default. */
static int png_encode_rows(const unsigned char* samples, const CorvanePngLayout* layout, int bgr, int level,
                           unsigned char** out, size_t* outSize, char* message, size_t messageSize) {
    PngErrorState state;
    PngSink* sink = NULL;
    png_structp png = NULL;
    png_infop info = NULL;
    *out = NULL;
    *outSize = 0;
    state.message = message;
    state.messageSize = messageSize;
    if (!samples || layout->width == 0 || layout->height == 0 || layout->width > CORVANE_IMAGE_MAX_SIDE ||
        layout->height > CORVANE_IMAGE_MAX_SIDE) {
        set_message(message, messageSize, "invalid image");
        return 0;
    }
    /* On the heap, so its contents are well defined after a jump back. */
    sink = (PngSink*)calloc(1, sizeof(PngSink));
    png = sink ? png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, png_on_error, png_on_warning) : NULL;
    if (!png) {
        free(sink);
        set_message(message, messageSize, "out of memory");
        return 0;
    }
    info = png_create_info_struct(png);
    /* A null info skips setjmp and goes straight to the cleanup. Otherwise later errors jump here,
       and the partly written output is freed with the sink. */
    if (!info || setjmp(state.jump)) {
        png_destroy_write_struct(&png, &info);
        free(sink->data);
        free(sink);
        /* Without a jump no handler has written a message, so this case needs its own. After a
           jump the library's text is kept. */
        if (!info) {
            set_message(message, messageSize, "out of memory");
        }
        return 0;
    }
    png_set_write_fn(png, sink, png_write_memory, png_flush_memory);
    if (level >= 0) {
        png_set_compression_level(png, level);
        if (level <= 1) {
            /* One cheap filter instead of trying all five on every row. */
            png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        }
    }
    png_set_IHDR(png, info, layout->width, layout->height, layout->bitDepth, layout->colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (layout->colorType == PNG_COLOR_TYPE_PALETTE) {
        png_color entries[256];
        int count = layout->paletteCount;
        /* The count is checked before the copy because entries has room for 256. The error jumps
           back to the cleanup above. */
        if (!layout->palette || count < 1 || count > 256) {
            png_error(png, "a palette PNG needs 1 to 256 palette entries");
        }
        for (int i = 0; i < count; ++i) {
            entries[i].red = layout->palette[i * 3];
            entries[i].green = layout->palette[i * 3 + 1];
            entries[i].blue = layout->palette[i * 3 + 2];
        }
        png_set_PLTE(png, info, entries, count);
        if (layout->trns && layout->trnsCount > 0) {
            png_set_tRNS(png, info, layout->trns, layout->trnsCount, NULL);
        }
    } else if (layout->trnsColor) {
        png_color_16 color;
        memset(&color, 0, sizeof(color));
        /* Gray reads one value from trnsColor, any other type reaching this branch reads three, so
           the array must be long enough for the colour type. */
        if (layout->colorType == PNG_COLOR_TYPE_GRAY) {
            color.gray = layout->trnsColor[0];
        } else {
            color.red = layout->trnsColor[0];
            color.green = layout->trnsColor[1];
            color.blue = layout->trnsColor[2];
        }
        png_set_tRNS(png, info, NULL, 0, &color);
    }
    /* Writes the chunks that precede the pixels, so the palette and tRNS must be set by now. */
    png_write_info(png, info);
    if (bgr) {
        png_set_bgr(png);
    }
    /* rowBytes is the caller's step between rows. libpng works out from the header how many bytes
       of each row it uses. */
    for (unsigned y = 0; y < layout->height; ++y) {
        png_write_row(png, (png_const_bytep)(samples + (size_t)y * layout->rowBytes));
    }
    png_write_end(png, NULL);
    /* libpng does not own the sink, so the finished buffer survives this and passes to the caller.
       The output pointers are set after this, so they stay null on failure. */
    png_destroy_write_struct(&png, &info);
    *out = sink->data;
    *outSize = sink->size;
    free(sink);
    return 1;
}

int corvane_png_encode(const unsigned char* pixels, unsigned width, unsigned height,
                       unsigned char** out, size_t* outSize, char* message, size_t messageSize) {
    return corvane_png_encode_level(pixels, width, height, -1, out, outSize, message, messageSize);
}

int corvane_png_encode_level(const unsigned char* pixels, unsigned width, unsigned height, int level,
                             unsigned char** out, size_t* outSize, char* message, size_t messageSize) {
    CorvanePngLayout layout;
    /* Leaves the palette and transparency fields null, so the file gets neither chunk. */
    memset(&layout, 0, sizeof(layout));
    layout.width = width;
    layout.height = height;
    layout.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    layout.bitDepth = 8;
    layout.rowBytes = (size_t)width * 4;
    /* Declares RGBA in the file while the rows are B, G, R, A; the bgr argument of 1 makes libpng
       swap them while writing. */
    return png_encode_rows(pixels, &layout, 1, level, out, outSize, message, messageSize);
}

int corvane_png_encode_samples(const unsigned char* samples, const CorvanePngLayout* layout,
                               unsigned char** out, size_t* outSize, char* message, size_t messageSize) {
    if (!layout) {
        set_message(message, messageSize, "invalid image");
        return 0;
    }
    return png_encode_rows(samples, layout, 0, -1, out, outSize, message, messageSize);
}

/* Shared worker of the two gray decoders: a null into means allocate, otherwise the rows go to the
   caller's memory. It keeps the file's own header facts in image even when the picture is then
   turned down. */
static int png_decode_gray(const unsigned char* data, size_t size, unsigned maxWidth, unsigned maxHeight,
                           unsigned char* into, CorvaneGrayImage* image) {
    PngSource source = {data, size, 0};
    PngErrorState state;
    png_structp png = NULL;
    png_infop info = NULL;
    /* volatile: it changes between setjmp and a possible longjmp */
    unsigned char* volatile samples = NULL;
    memset(image, 0, sizeof(*image));
    if (!png_open_read(data, size, &state, image->message, sizeof(image->message), &png, &info)) {
        return 0;
    }
    if (setjmp(state.jump)) {
        /* Memory passed in by the caller is not this function's to free. */
        if (!into) {
            free(samples);
        }
        png_destroy_read_struct(&png, &info, NULL);
        image->samples = NULL;
        return 0;
    }
    png_set_user_limits(png, CORVANE_IMAGE_MAX_SIDE, CORVANE_IMAGE_MAX_SIDE);
    png_set_read_fn(png, &source, png_read_memory);
    png_read_info(png, info);
    {
        png_uint_32 width = png_get_image_width(png, info);
        png_uint_32 height = png_get_image_height(png, info);
        int colorType = png_get_color_type(png, info);
        int bitDepth = png_get_bit_depth(png, info);
        int passes;
        image->width = width;
        image->height = height;
        image->colorType = colorType;
        image->bitDepth = bitDepth;
        if (width > maxWidth || height > maxHeight) {
            /* Set before the error, as png_error does not return. image belongs to the caller, so
               the value survives the jump, while other errors leave the 0 from the memset. */
            image->refused = 1;
            png_error(png, "image larger than allowed");
        }
        /* Expansion decides what counts as gray: a 4-bit gray image becomes one 8-bit channel and
           passes, while a palette image becomes three or more, and gray with tRNS gains alpha and
           becomes two. Those fail the channel test below. */
        if (colorType == PNG_COLOR_TYPE_PALETTE || (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) ||
            png_get_valid(png, info, PNG_INFO_tRNS)) {
            png_set_expand(png);
        }
        if (bitDepth == 16) {
            png_set_strip_16(png);
        }
        /* 7 for an interlaced file and 1 otherwise. Each pass must go over the same rows, because
           it adds its pixels to those left by earlier passes. */
        passes = png_set_interlace_handling(png);
        png_read_update_info(png, info);
        image->channels = png_get_channels(png, info);
        /* One byte per pixel is what the packed row addresses below assume. This runs before
           samples is allocated or written. */
        if (image->channels != 1 || png_get_rowbytes(png, info) != (size_t)width) {
            image->refused = 1;
            png_error(png, "not a gray image");
        }
        samples = into ? into : (unsigned char*)malloc((size_t)width * height);
        if (!samples) {
            png_error(png, "out of memory");
        }
        /* Row by row, as png_read_image does, without a table of rows. */
        for (int pass = 0; pass < passes; ++pass) {
            for (png_uint_32 y = 0; y < height; ++y) {
                png_read_row(png, samples + (size_t)y * width, NULL);
            }
        }
        png_read_end(png, NULL);
    }
    png_destroy_read_struct(&png, &info, NULL);
    /* Null for caller memory, so that nobody frees it through the image. */
    image->samples = into ? NULL : samples;
    return 1;
}

int corvane_png_decode_gray(const unsigned char* data, size_t size, unsigned maxWidth, unsigned maxHeight,
                            CorvaneGrayImage* image) {
    return png_decode_gray(data, size, maxWidth, maxHeight, NULL, image);
}

int corvane_png_decode_gray_into(const unsigned char* data, size_t size, unsigned maxWidth, unsigned maxHeight,
                                 unsigned char* into, CorvaneGrayImage* image) {
    /* A null into would make the worker allocate and return its own buffer, which is not what
       callers of this function expect, so it is turned away here. */
    if (!into) {
        memset(image, 0, sizeof(*image));
        return 0;
    }
    return png_decode_gray(data, size, maxWidth, maxHeight, into, image);
}

/* ---- JPEG ---- */

typedef struct JpegErrorState {
    /* Must stay the first member: libjpeg knows just this part, and jpeg_on_error casts its
       address back to the whole state. */
    struct jpeg_error_mgr manager;
    jmp_buf jump;
    char* message;
    size_t messageSize;
} JpegErrorState;

/* Stands in for the default handler, which exits the process. It must not return, since libjpeg
   cannot go on after an error. */
static void jpeg_on_error(j_common_ptr cinfo) {
    JpegErrorState* state = (JpegErrorState*)cinfo->err;
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    set_message(state->message, state->messageSize, text);
    longjmp(state->jump, 1);
}

/* The default prints to stderr; messages that matter reach the caller through jpeg_on_error. */
static void jpeg_on_message(j_common_ptr cinfo) {
    (void)cinfo;
}

/* The library only warns when the data runs out or breaks off, and fills the
   rest of the picture with gray: such a file fails like any undecodable one. */
static void jpeg_on_emit(j_common_ptr cinfo, int level) {
    /* Levels from 0 up are trace messages; warnings about damaged data come as -1. */
    if (level >= 0) {
        return;
    }
    switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
        jpeg_on_error(cinfo);
        break;
    default:
        /* Other warnings are counted, as the default handler does, and decoding goes on. */
        cinfo->err->num_warnings++;
        break;
    }
}

static int jpeg_decode_to(const unsigned char* data, size_t size, int infoOnly, CorvaneImage* image,
                          const CorvaneDestination* dest) {
    struct jpeg_decompress_struct cinfo;
    JpegErrorState state;
    unsigned char* volatile pixels = NULL;
    memset(image, 0, sizeof(*image));
    if (!data || size < 3 || data[0] != 0xFF || data[1] != 0xD8) {
        set_message(image->message, sizeof(image->message), "not a JPEG file");
        return 0;
    }
    /* jpeg_std_error fills the whole manager with defaults, so the replacements have to come after
       it. */
    cinfo.err = jpeg_std_error(&state.manager);
    state.manager.error_exit = jpeg_on_error;
    state.manager.output_message = jpeg_on_message;
    state.manager.emit_message = jpeg_on_emit;
    state.message = image->message;
    state.messageSize = sizeof(image->message);
    /* The jump point must be set before any libjpeg call that can fail, jpeg_create_decompress
       included. */
    if (setjmp(state.jump)) {
        jpeg_destroy_decompress(&cinfo);
        free(pixels);
        image->pixels = NULL;
        return 0;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, (unsigned long)size);
    jpeg_read_header(&cinfo, TRUE);
    image->width = cinfo.image_width;
    image->height = cinfo.image_height;
    image->hasAlpha = 0;
    if (cinfo.image_width == 0 || cinfo.image_height == 0 ||
        cinfo.image_width > CORVANE_IMAGE_MAX_SIDE || cinfo.image_height > CORVANE_IMAGE_MAX_SIDE) {
        set_message(image->message, sizeof(image->message), "JPEG image too large");
        /* This failure is returned directly and not through the jump, so it has to destroy the
           decoder itself. */
        jpeg_destroy_decompress(&cinfo);
        return 0;
    }
    if (infoOnly) {
        jpeg_destroy_decompress(&cinfo);
        return 1;
    }
    /* Must follow jpeg_read_header, which picks a default output colour space, and precede
       jpeg_start_decompress, which fixes it. This libjpeg-turbo format gives the B, G, R, A order
       directly, with alpha at 255. */
    cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 4) {
        ERREXIT(&cinfo, JERR_CONVERSION_NOTIMPL);
    }
    /* The output size is known once decompression has started, and no scanline has been written
       yet. */
    if (dest && (cinfo.output_width > dest->width || cinfo.output_height > dest->height)) {
        set_message(image->message, sizeof(image->message), "image larger than its destination");
        jpeg_destroy_decompress(&cinfo);
        return 0;
    }
    if (!dest) {
        pixels = (unsigned char*)malloc((size_t)cinfo.output_width * cinfo.output_height * 4);
        if (!pixels) {
            ERREXIT1(&cinfo, JERR_OUT_OF_MEMORY, 0);
        }
    }
    /* The library advances output_scanline with each row read. For a packed image 100 pixels wide,
       scanline 3 starts at byte 1200. Data that ends early jumps out of this loop through
       jpeg_on_emit. */
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = dest ? dest->pixels + (size_t)cinfo.output_scanline * dest->pitch
                            : pixels + (size_t)cinfo.output_scanline * cinfo.output_width * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    image->width = cinfo.output_width;
    image->height = cinfo.output_height;
    image->pixels = pixels;
    if (dest) {
        clear_margins(dest, image->width, image->height);
    }
    return 1;
}

int corvane_jpeg_decode(const unsigned char* data, size_t size, int infoOnly, CorvaneImage* image) {
    return jpeg_decode_to(data, size, infoOnly, image, NULL);
}

int corvane_jpeg_decode_into(const unsigned char* data, size_t size, const CorvaneDestination* dest, CorvaneImage* image) {
    return jpeg_decode_to(data, size, 0, image, dest);
}

/* Compresses one scanline at a time into memory that libjpeg allocates and grows. The output
   pointers are set to null first and filled in only after the compressor has finished, so a
   failure leaves them null. */
int corvane_jpeg_encode(const unsigned char* pixels, unsigned width, unsigned height, int quality,
                        unsigned char** out, size_t* outSize, char* message, size_t messageSize) {
    struct jpeg_compress_struct cinfo;
    JpegErrorState state;
    /* jpeg_mem_dest owns the buffer until the end; freed on a jump back */
    unsigned char* volatile buffer = NULL;
    unsigned long bufferSize = 0;
    *out = NULL;
    *outSize = 0;
    if (!pixels || width == 0 || height == 0 || width > CORVANE_IMAGE_MAX_SIDE || height > CORVANE_IMAGE_MAX_SIDE ||
        quality < 1 || quality > 100) {
        set_message(message, messageSize, "invalid image");
        return 0;
    }
    cinfo.err = jpeg_std_error(&state.manager);
    state.manager.error_exit = jpeg_on_error;
    state.manager.output_message = jpeg_on_message;
    state.message = message;
    state.messageSize = messageSize;
    if (setjmp(state.jump)) {
        jpeg_destroy_compress(&cinfo);
        free(buffer);
        return 0;
    }
    jpeg_create_compress(&cinfo);
    /* A null buffer and size 0 tell libjpeg to allocate the output itself. */
    jpeg_mem_dest(&cinfo, (unsigned char**)&buffer, &bufferSize);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRA;
    jpeg_set_defaults(&cinfo);
    /* TRUE limits the quantization values to 8 bits, which baseline decoders require even at low
       quality. */
    jpeg_set_quality(&cinfo, quality, TRUE);
    /* Must follow jpeg_set_defaults, which gives brightness 2 x 2 sampling against 1 x 1 for the
       two colour components. Lowering brightness to 1 x 1 makes them equal, so colour is no longer
       averaged over 2 x 2 pixels. */
    if (quality >= 90) {
        /* full-resolution colour: texture edges stay sharp */
        cinfo.comp_info[0].h_samp_factor = 1;
        cinfo.comp_info[0].v_samp_factor = 1;
    }
    /* TRUE writes the full set of tables, so the result can be decoded on its own. */
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = (JSAMPROW)(pixels + (size_t)cinfo.next_scanline * width * 4);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    /* Writes out the remaining data and stores the final address and length in buffer and
       bufferSize, so both may be read only after this. */
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    *out = buffer;
    *outSize = bufferSize;
    return 1;
}
