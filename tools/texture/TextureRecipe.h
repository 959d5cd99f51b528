#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TextureTool {

// A picture drawn from a short text recipe, one command a line (a line whose first
// word starts with '#' is a comment; colours are #RRGGBB or #RRGGBBAA):
//
//   size W H                          a new picture, transparent black
//   fill COLOUR
//   gradient horizontal|vertical FROM TO
//   rect X Y W H COLOUR
//   circle CX CY R COLOUR
//   outline X Y W H THICKNESS COLOUR
//   write NAME.jpg [quality Q] [alpha NAME.png]
//                                     the colour as JPEG, the alpha as an
//                                     8-bit gray PNG beside it when asked
//   write NAME.png rgba|rgb|gray|gray1|gray16|alpha|palette
//                                     gray takes the red channel, alpha the
//                                     alpha; a palette keeps each colour's
//                                     alpha in tRNS
//   truncate NAME BYTES               cuts a written file (damaged data)
//
// Shapes paint their colour over the picture, alpha included.
class TextureRecipe {
public:
    struct Picture {
        uint32_t width = 0;
        uint32_t height = 0;
        std::vector<uint8_t> pixels;  // B, G, R, A, top row first
    };

    // Runs the recipe, writing its files into outDir. False with the line and
    // the reason in error on a bad recipe or a file that cannot be written.
    static bool Run(const std::string& recipeText, const std::string& outDir, std::string& error);
    // Only draws: the picture as the recipe leaves it; writes are skipped.
    static bool Draw(const std::string& recipeText, Picture& picture, std::string& error);
};

} // namespace TextureTool
