/*
 * Renders a fixed set of characters from a font face into one texture and serialises the result as
 * a text description and a DDS image. Make works in two passes: it renders the glyphs and keeps
 * their coverage aside, then chooses the texture size and copies the cells into place. The size
 * search and the placement walk the glyphs in the same order with the same wrap rule, so the two
 * must change together. Description and Dds only read a finished Font, and Write calls both before
 * it opens its files.
 */
#include "make-font/FontMaker.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <fstream>

namespace FontTool {

namespace {

// One pixel between cells, so that filtering never bleeds a neighbour in.
constexpr int kFontMakerPadding = 1;

// Lowest byte first, whatever the host's byte order: 124 is appended as 7C 00 00 00.
void FontMakerPut32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// The smallest power of two that is not below value: 65 gives 128, 64 stays 64, and 1 or less
// gives 1.
int FontMakerPowerOfTwo(int value) {
    int side = 1;
    while (side < value) {
        side *= 2;
    }
    return side;
}

// The rows the cells need on a texture of that width; 0 when one cell is wider.
int FontMakerPackedHeight(const std::vector<FontMaker::Glyph>& glyphs, int width, int lineHeight) {
    int x = 0;
    int y = 0;
    for (const FontMaker::Glyph& glyph : glyphs) {
        if (glyph.width + kFontMakerPadding > width) {
            return 0;
        }
        // Cells 20 wide take 21 with the padding. On a width of 64 three of them reach 63, and the
        // fourth would need 84, so it starts a new row.
        if (x + glyph.width + kFontMakerPadding > width) {
            x = 0;
            y += lineHeight + kFontMakerPadding;
        }
        x += glyph.width + kFontMakerPadding;
    }
    // y is the top of the last row, so that row's own height is still to be added. Without glyphs
    // the result is one row, not 0, which keeps 0 free to mean "too narrow".
    return y + lineHeight + kFontMakerPadding;
}

} // namespace

std::vector<char32_t> FontMaker::Characters() {
    std::vector<char32_t> codes;
    for (char32_t c = 0x20; c <= 0x7E; ++c) {
        if (c != U'"') {
            codes.push_back(c);
        }
    }
    // The gap from 0x7F to 0x9F holds control codes, which have no shape to draw.
    for (char32_t c = 0xA0; c <= 0xFF; ++c) {
        codes.push_back(c);
    }
    for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2026}) {
        codes.push_back(c);
    }
    return codes;
}

std::string FontMaker::Utf8(char32_t code) {
    std::string bytes;
    if (code < 0x80) {
        bytes += static_cast<char>(code);
    } else if (code < 0x800) {
        // U+00E9 becomes C3 A9: the upper bits go into the first byte, the low six into the
        // second.
        bytes += static_cast<char>(0xC0 | (code >> 6));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        // Three bytes reach up to U+FFFF, enough for Characters(), whose highest code is U+2026.
        // U+2013 becomes E2 80 93.
        bytes += static_cast<char>(0xE0 | (code >> 12));
        bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    }
    return bytes;
}

bool FontMaker::Make(const std::string& faceFile, const std::string& name, int pixelSize, Font& out,
                     std::string& error) {
    if (pixelSize < 4 || pixelSize > 256) {
        error = "pixel size " + std::to_string(pixelSize) + " is outside 4 to 256";
        return false;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        error = "FreeType does not start";
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, faceFile.c_str(), 0, &face) != 0) {
        FT_Done_FreeType(library);
        error = "cannot open the face '" + faceFile + "'";
        return false;
    }
    // A width of 0 makes FreeType use the height for both directions.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    // FreeType gives these metrics in 1/64 pixel. The ascender rounds up and the descender,
    // negative below the baseline, rounds down, so the line holds both: 1000 and -270 become 16
    // and -5, a line height of 21.
    const int ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    const int descender = static_cast<int>(face->size->metrics.descender >> 6);
    // The failures above leave out as the caller passed it; from here on its old content is gone.
    out = Font();
    out.name = name;
    out.lineHeight = ascender - descender;

    // Coverage of every glyph, kept until the cells are placed.
    std::vector<std::vector<uint8_t>> coverage;
    std::vector<int> tops;
    for (char32_t code : Characters()) {
        // A character that does not load is left out of the font and the others go on.
        if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) {
            continue;
        }
        // The face has a single slot that the next load overwrites, so the bitmap has to be copied
        // within this pass of the loop.
        const FT_GlyphSlot slot = face->glyph;
        Glyph glyph;
        glyph.code = code;
        glyph.width = static_cast<int>(slot->bitmap.width);
        glyph.height = out.lineHeight;
        glyph.before = slot->bitmap_left;
        // Adding half a pixel, 32/64, rounds to the nearest: 600 gives 9 and 620 gives 10.
        glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        // Keeps before + width + after equal to the advance. It goes negative when the ink reaches
        // past the advance: 9 - 1 - 10 is -2.
        glyph.after = glyph.advance - glyph.before - glyph.width;
        std::vector<uint8_t> cell(static_cast<size_t>(glyph.width) * static_cast<size_t>(out.lineHeight), 0);
        // The baseline lies ascender rows below the cell's top and bitmap_top counts up from it:
        // with 16 and 12 the bitmap starts in row 4.
        const int top = ascender - slot->bitmap_top;
        for (int row = 0; row < static_cast<int>(slot->bitmap.rows); ++row) {
            const int cellRow = top + row;
            // Ink above or below the line is cropped, since the copy would otherwise land outside
            // the cell.
            if (cellRow < 0 || cellRow >= out.lineHeight) {
                continue;
            }
            // Source rows lie pitch bytes apart, which may be more than the width, while the rows
            // of the cell follow each other without a gap.
            const uint8_t* source = slot->bitmap.buffer + row * slot->bitmap.pitch;
            std::copy(source, source + glyph.width, cell.begin() + static_cast<size_t>(cellRow) * glyph.width);
        }
        out.glyphs.push_back(glyph);
        // Pushed in step with the glyph, so that coverage[i] belongs to out.glyphs[i] when the
        // cells are placed.
        coverage.push_back(std::move(cell));
        tops.push_back(top);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    int width = 64;
    while (true) {
        const int height = FontMakerPackedHeight(out.glyphs, width, out.lineHeight);
        // Doubles the width until the rounded height is no larger than it. Twelve cells of 20 by
        // 20 need four rows at width 64, so 84 rounds to 128 and fails; at 128 they need two rows,
        // 42 rounds to 64, and the texture is 128 by 64.
        if (height > 0 && FontMakerPowerOfTwo(height) <= width) {
            out.textureWidth = width;
            out.textureHeight = FontMakerPowerOfTwo(height);
            break;
        }
        width *= 2;
    }
    out.pixels.assign(static_cast<size_t>(out.textureWidth) * out.textureHeight * 4, 0);
    for (size_t i = 0; i < out.pixels.size(); i += 4) {
        // The colour is white even where alpha stays 0, so filtering across a glyph's edge changes
        // only the alpha and mixes in no black.
        out.pixels[i] = out.pixels[i + 1] = out.pixels[i + 2] = 0xFF;
    }
    int x = 0;
    int y = 0;
    for (size_t i = 0; i < out.glyphs.size(); ++i) {
        Glyph& glyph = out.glyphs[i];
        // Must match the wrap in FontMakerPackedHeight: the pixels were sized from its result, and
        // an extra row here would write past their end.
        if (x + glyph.width + kFontMakerPadding > out.textureWidth) {
            x = 0;
            y += out.lineHeight + kFontMakerPadding;
        }
        glyph.x = x;
        glyph.y = y;
        for (int row = 0; row < out.lineHeight; ++row) {
            for (int column = 0; column < glyph.width; ++column) {
                // Four bytes a pixel, alpha last. On a width of 128, row 1, column 2 of a glyph at
                // 21,0 is pixel 151, so its alpha is byte 607.
                const size_t pixel = (static_cast<size_t>(y + row) * out.textureWidth + x + column) * 4;
                out.pixels[pixel + 3] = coverage[i][static_cast<size_t>(row) * glyph.width + column];
            }
        }
        x += glyph.width + kFontMakerPadding;
    }
    return true;
}

std::string FontMaker::Description(const Font& font) {
    std::string text = "Bitmap=" + font.name + ".dds\n";
    text += "width=" + std::to_string(font.textureWidth) + "\n";
    text += "height=" + std::to_string(font.textureHeight) + "\n";
    for (const Glyph& glyph : font.glyphs) {
        // The advance is not written; a reader gets it back as before + width + after.
        text += "Char=\"" + Utf8(glyph.code) + "\";" + std::to_string(glyph.x) + "," + std::to_string(glyph.y) + "," +
                std::to_string(glyph.width) + "," + std::to_string(glyph.height) + "," +
                std::to_string(glyph.before) + "," + std::to_string(glyph.after) + "\n";
    }
    return text;
}

std::vector<uint8_t> FontMaker::Dds(const Font& font) {
    std::vector<uint8_t> out = {'D', 'D', 'S', ' '};
    // Caps, height, width, pitch and pixel format flag that the header is valid.
    FontMakerPut32(out, 124);
    FontMakerPut32(out, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000);
    FontMakerPut32(out, static_cast<uint32_t>(font.textureHeight));
    FontMakerPut32(out, static_cast<uint32_t>(font.textureWidth));
    FontMakerPut32(out, static_cast<uint32_t>(font.textureWidth) * 4);
    FontMakerPut32(out, 0);  // depth
    FontMakerPut32(out, 1);  // mip levels
    // Reserved words. The header's words add up to 7 before these, 11 here, 8 of pixel format and
    // 5 of caps and reserve: 31 words, the 124 bytes announced first.
    for (int i = 0; i < 11; ++i) {
        FontMakerPut32(out, 0);
    }
    // Pixel format: RGB with alpha, 32 bits, A8R8G8B8 masks.
    FontMakerPut32(out, 32);
    FontMakerPut32(out, 0x40 | 0x1);
    FontMakerPut32(out, 0);
    FontMakerPut32(out, 32);
    FontMakerPut32(out, 0x00FF0000);
    FontMakerPut32(out, 0x0000FF00);
    FontMakerPut32(out, 0x000000FF);
    FontMakerPut32(out, 0xFF000000);
    FontMakerPut32(out, 0x1000);  // a plain texture
    for (int i = 0; i < 4; ++i) {
        FontMakerPut32(out, 0);
    }
    out.insert(out.end(), font.pixels.begin(), font.pixels.end());
    return out;
}

bool FontMaker::Write(const Font& font, const std::string& folder, std::string& error) {
    const std::string description = Description(font);
    const std::vector<uint8_t> dds = Dds(font);
    std::ofstream fnt(folder + "/" + font.name + ".fnt", std::ios::binary);
    fnt.write(description.data(), static_cast<std::streamsize>(description.size()));
    std::ofstream texture(folder + "/" + font.name + ".dds", std::ios::binary);
    texture.write(reinterpret_cast<const char*>(dds.data()), static_cast<std::streamsize>(dds.size()));
    // A stream that did not open ignores its write and stays failed, so that case ends here too.
    // If just one of the two fails, the other file remains in the folder.
    if (!fnt || !texture) {
        error = "cannot write '" + font.name + "' into '" + folder + "'";
        return false;
    }
    return true;
}

} // namespace FontTool
