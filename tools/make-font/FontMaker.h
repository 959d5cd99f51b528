#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace FontTool {

// Rasterises a bitmap font with FreeType: one glyph cell per character, every
// cell the line height tall so that all glyphs share one baseline, packed in
// rows on a texture of power-of-two sides. Writes the description
// ("Bitmap=NAME.dds", "width=", "height=", then one line per glyph
// Char="c";x,y,w,h,before,after) and the texture as an uncompressed A8R8G8B8
// DDS, white with the coverage as alpha.
//
// Characters: printable ASCII with the blank and without the double quote
// (the description cannot declare it), U+00A0 to U+00FF, the typographic
// quotes, the en and em dash and the ellipsis.
class FontMaker {
public:
    struct Glyph {
        char32_t code = 0;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        int before = 0;  // the left bearing
        int after = 0;   // the advance less bearing and width
        int advance = 0; // as FreeType gave it, whole pixels
    };
    struct Font {
        std::string name;
        int lineHeight = 0;
        int textureWidth = 0;
        int textureHeight = 0;
        std::vector<Glyph> glyphs;
        // Rows of A8R8G8B8 pixels as the DDS holds them (B, G, R, A bytes).
        std::vector<uint8_t> pixels;
    };

    static std::vector<char32_t> Characters();
    // False with the reason in error when FreeType cannot open the face or
    // the size is outside 4 to 256 pixels.
    static bool Make(const std::string& faceFile, const std::string& name, int pixelSize, Font& out,
                     std::string& error);
    static std::string Description(const Font& font);
    static std::vector<uint8_t> Dds(const Font& font);
    // Writes NAME.fnt and NAME.dds into the folder.
    static bool Write(const Font& font, const std::string& folder, std::string& error);
    // The UTF-8 bytes of a code point.
    static std::string Utf8(char32_t code);
};

} // namespace FontTool
