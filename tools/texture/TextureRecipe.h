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
//   ellipse CX CY RX RY COLOUR
//   polygon COLOUR X0 Y0 X1 Y1 X2 Y2 ...
//                                     three or more corners; a pixel is inside
//                                     when its centre is (even-odd rule)
//   noise SEED AMOUNT [X Y W H]       adds a seeded value in [-AMOUNT, AMOUNT]
//                                     to red, green and blue (alpha stays), over
//                                     the picture or the rectangle
//   sprite NAME X Y W H               names a rectangle of the picture (inside
//                                     it; each name once); draws nothing
//   sprites NAME.sprites              lists the named rectangles for the model
//                                     writer, one a line:
//                                     "sprite NAME X Y W H U0 V0 U1 V1"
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
// Shapes paint their colour over the picture, alpha included. The same recipe
// always gives the same bytes.
class TextureRecipe {
public:
    // A named rectangle, in pixels.
    struct Sprite {
        std::string name;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    struct Picture {
        uint32_t width = 0;
        uint32_t height = 0;
        std::vector<uint8_t> pixels;  // B, G, R, A, top row first
        std::vector<Sprite> sprites;  // in recipe order
    };

    // The sprite list's text for the picture (what "sprites" writes).
    static std::string ListSprites(const Picture& picture);

    // Runs the recipe, writing its files into outDir. False with the line and
    // the reason in error on a bad recipe or a file that cannot be written.
    static bool Run(const std::string& recipeText, const std::string& outDir, std::string& error);
    // Only draws: the picture as the recipe leaves it; writes are skipped.
    static bool Draw(const std::string& recipeText, Picture& picture, std::string& error);
};

} // namespace TextureTool
