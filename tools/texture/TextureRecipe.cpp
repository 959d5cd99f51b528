/*
 * Runs a recipe from top to bottom, one command per line, on a picture stored as four bytes per
 * pixel in blue, green, red, alpha order. RecipeRunner carries the picture, its sprites and the
 * bytes of saved files from one command to the next. Drawing goes through Paint, which clips an
 * area and asks a small function for each pixel's colour. A write command saves the picture as it
 * stands at that line, so order matters. The first bad line ends the run, and files saved before
 * it remain.
 */
#include "texture/TextureRecipe.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/gfx/ImageCodec.h"

namespace TextureTool {

namespace {

namespace Gfx = Platform::Gfx;

struct RecipeColour {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Takes "#" with six or eight hex digits; without the last pair alpha is 255. The colour is
// changed only on success.
bool ParseRecipeColour(const std::string& text, RecipeColour& colour) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return false;
    }
    unsigned value[4] = {0, 0, 0, 255};
    // One pass per digit pair: "#ff8000" gives 255, 128 and 0, and the fourth value keeps its
    // preset 255.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        if (std::sscanf(text.c_str() + 1 + i * 2, "%2x", &value[i]) != 1) {
            return false;
        }
    }
    colour = {static_cast<uint8_t>(value[0]), static_cast<uint8_t>(value[1]), static_cast<uint8_t>(value[2]),
              static_cast<uint8_t>(value[3])};
    return true;
}

// Serves a single recipe. With write off, commands that would save a file check only their own
// arguments and then count as done.
class RecipeRunner {
public:
    RecipeRunner(const std::string& outDir, bool write) : _outDir(outDir), _write(write) {}

    // Splits each line at white space, so names cannot hold spaces and a trailing carriage return
    // disappears. Only a "#" at the start of the first word makes a comment, which leaves colours
    // in later words alone.
    bool Run(const std::string& text, std::string& error) {
        std::istringstream lines(text);
        std::string line;
        int number = 0;
        while (std::getline(lines, line)) {
            ++number;
            std::istringstream words(line);
            std::vector<std::string> w;
            for (std::string word; words >> word;) {
                w.push_back(word);
            }
            if (w.empty() || w[0][0] == '#') {
                continue;
            }
            std::string why;
            if (!Command(w, why)) {
                error = "line " + std::to_string(number) + ": " + why;
                return false;
            }
        }
        return true;
    }

    // Public so that Draw can move it out after a successful run.
    TextureRecipe::Picture picture;

private:
    // Checks a drawing command's arguments before it touches a pixel, so a refused one leaves the
    // picture as it was. The message is mostly the command's expected form.
    bool Command(const std::vector<std::string>& w, std::string& why) {
        const std::string& c = w[0];
        if (c == "size") {
            int width = 0, height = 0;
            if (w.size() != 3 || !Int(w[1], width) || !Int(w[2], height) || width < 1 || height < 1 || width > 16384 ||
                height > 16384) {
                return Fail(why, "size W H, 1 to 16384 each");
            }
            picture.width = width;
            picture.height = height;
            // Starts as transparent black. A second "size" begins a new picture and drops the
            // sprites, whose bounds were checked against the old one.
            picture.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
            picture.sprites.clear();
            return true;
        }
        // A width of zero means no "size" has run yet. Stopping here keeps the commands below from
        // indexing an empty buffer or dividing by zero.
        if (picture.width == 0) {
            return Fail(why, "the recipe starts with size");
        }
        if (c == "fill") {
            RecipeColour colour;
            if (w.size() != 2 || !ParseRecipeColour(w[1], colour)) {
                return Fail(why, "fill COLOUR");
            }
            Paint(0, 0, picture.width, picture.height, [&](int, int) { return colour; });
            return true;
        }
        if (c == "gradient") {
            RecipeColour from, to;
            bool horizontal = w.size() == 4 && w[1] == "horizontal";
            if (w.size() != 4 || (!horizontal && w[1] != "vertical") || !ParseRecipeColour(w[2], from) ||
                !ParseRecipeColour(w[3], to)) {
                return Fail(why, "gradient horizontal|vertical FROM TO");
            }
            // The span is the last index, so the last row or column gets exactly the end colour.
            // The minimum of 1 avoids dividing by zero when the picture is one pixel long in that
            // direction.
            int span = std::max(1, static_cast<int>(horizontal ? picture.width : picture.height) - 1);
            Paint(0, 0, picture.width, picture.height, [&](int x, int y) {
                int t = horizontal ? x : y;
                // Half the span is added to round to nearest. From 0 to 255 over five pixels the
                // span is 4, so t = 1 gives (255 + 2) / 4 = 64 and t = 4 gives 255.
                auto mix = [&](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * (span - t) + b * t + span / 2) / span); };
                return RecipeColour{mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
            });
            return true;
        }
        if (c == "rect" || c == "outline") {
            bool outline = c == "outline";
            int x = 0, y = 0, width = 0, height = 0, thickness = 0;
            RecipeColour colour;
            // An outline has one word more for its thickness; in both forms the colour is the last
            // word.
            size_t n = outline ? 7 : 6;
            if (w.size() != n || !Int(w[1], x) || !Int(w[2], y) || !Int(w[3], width) || !Int(w[4], height) ||
                (outline && !Int(w[5], thickness)) || !ParseRecipeColour(w[n - 1], colour)) {
                return Fail(why, outline ? "outline X Y W H THICKNESS COLOUR" : "rect X Y W H COLOUR");
            }
            Paint(x, y, x + width, y + height, [&](int px, int py) {
                // With x = 10, width 20 and thickness 2, the edge columns are 10, 11, 28 and 29.
                // Pixels inside an outline are given back their own colour, so they stay
                // unchanged.
                bool edge = px < x + thickness || py < y + thickness || px >= x + width - thickness ||
                            py >= y + height - thickness;
                // The colour replaces the old pixel, alpha included; nothing is blended.
                return (!outline || edge) ? colour : Get(px, py);
            });
            return true;
        }
        if (c == "circle") {
            int cx = 0, cy = 0, r = 0;
            RecipeColour colour;
            if (w.size() != 5 || !Int(w[1], cx) || !Int(w[2], cy) || !Int(w[3], r) || !ParseRecipeColour(w[4], colour)) {
                return Fail(why, "circle CX CY R COLOUR");
            }
            // Paint's right and bottom bounds are exclusive, hence the + 1. A radius of 0 colours
            // one pixel, and a negative one leaves an empty area.
            Paint(cx - r, cy - r, cx + r + 1, cy + r + 1, [&](int px, int py) {
                long dx = px - cx, dy = py - cy;
                // With radius 2, the offset (1, 1) gives 2 <= 4 and is inside, while (2, 1) gives
                // 5 and is outside.
                return dx * dx + dy * dy <= static_cast<long>(r) * r ? colour : Get(px, py);
            });
            return true;
        }
        if (c == "ellipse") {
            int cx = 0, cy = 0, rx = 0, ry = 0;
            RecipeColour colour;
            if (w.size() != 6 || !Int(w[1], cx) || !Int(w[2], cy) || !Int(w[3], rx) || !Int(w[4], ry) || rx < 1 ||
                ry < 1 || !ParseRecipeColour(w[5], colour)) {
                return Fail(why, "ellipse CX CY RX RY COLOUR");
            }
            Paint(cx - rx, cy - ry, cx + rx + 1, cy + ry + 1, [&](int px, int py) {
                // Integer form of (dx / rx)^2 + (dy / ry)^2 <= 1, so every build agrees.
                long long dx = px - cx, dy = py - cy, a = rx, b = ry;
                // With radii 3 and 1, the offset (3, 0) gives 9 <= 9 and is inside, while (2, 1)
                // gives 4 + 9 = 13 and is outside.
                return dx * dx * b * b + dy * dy * a * a <= a * a * b * b ? colour : Get(px, py);
            });
            return true;
        }
        if (c == "polygon") {
            return Polygon(w, why);
        }
        if (c == "noise") {
            return Noise(w, why);
        }
        if (c == "sprite") {
            TextureRecipe::Sprite sprite;
            if (w.size() != 6 || !Int(w[2], sprite.x) || !Int(w[3], sprite.y) || !Int(w[4], sprite.width) ||
                !Int(w[5], sprite.height)) {
                return Fail(why, "sprite NAME X Y W H");
            }
            sprite.name = w[1];
            // A sprite has to lie wholly inside the picture, edges included. Int's limits keep
            // these sums far from overflow.
            if (sprite.x < 0 || sprite.y < 0 || sprite.width < 1 || sprite.height < 1 ||
                sprite.x + sprite.width > static_cast<int>(picture.width) ||
                sprite.y + sprite.height > static_cast<int>(picture.height)) {
                return Fail(why, "sprite '" + sprite.name + "' lies outside the picture");
            }
            // Names are unique within a picture, and the order of the commands becomes the order
            // of the list.
            for (const TextureRecipe::Sprite& other : picture.sprites) {
                if (other.name == sprite.name) {
                    return Fail(why, "sprite '" + sprite.name + "' is named twice");
                }
            }
            picture.sprites.push_back(sprite);
            return true;
        }
        if (c == "sprites") {
            // The conditional makes a temporary string whose life the reference extends. A wrong
            // word count therefore gives an empty name, which fails the length test below.
            const std::string& name = w.size() == 2 ? w[1] : std::string();
            if (name.size() <= 8 || name.compare(name.size() - 8, 8, ".sprites") != 0) {
                return Fail(why, "sprites NAME.sprites");
            }
            if (!_write) {
                return true;
            }
            // Lists the sprites named up to this line; later ones are not in the file.
            const std::string text = TextureRecipe::ListSprites(picture);
            return Save(name, std::vector<uint8_t>(text.begin(), text.end()), why);
        }
        if (c == "write") {
            return w.size() >= 2 ? Write(w, why) : Fail(why, "write NAME ...");
        }
        if (c == "truncate") {
            int bytes = 0;
            if (w.size() != 3 || !Int(w[2], bytes) || bytes < 0) {
                return Fail(why, "truncate NAME BYTES");
            }
            if (!_write) {
                return true;
            }
            // Works from the bytes remembered by Save, not from the disk, so the file must have
            // been written earlier in the same recipe.
            auto found = _written.find(w[1]);
            if (found == _written.end()) {
                return Fail(why, "truncate names a file the recipe wrote");
            }
            std::vector<uint8_t> data = found->second;
            // A count beyond the size leaves the data whole. Save then remembers the shortened
            // bytes, so a later truncate starts from those.
            data.resize(std::min(data.size(), static_cast<size_t>(bytes)));
            return Save(w[1], data, why);
        }
        return Fail(why, "unknown command '" + c + "'");
    }

    // Fills by the even-odd rule, so regions that overlap themselves an even number of times stay
    // unpainted.
    bool Polygon(const std::vector<std::string>& w, std::string& why) {
        RecipeColour colour;
        std::vector<int> xs, ys;
        // The command, the colour and at least three pairs make eight words, and whole pairs keep
        // the count even.
        bool ok = w.size() >= 8 && w.size() % 2 == 0 && ParseRecipeColour(w[1], colour);
        for (size_t i = 2; ok && i + 1 < w.size(); i += 2) {
            int x = 0, y = 0;
            ok = Int(w[i], x) && Int(w[i + 1], y);
            xs.push_back(x);
            ys.push_back(y);
        }
        if (!ok) {
            return Fail(why, "polygon COLOUR X0 Y0 X1 Y1 X2 Y2 ...");
        }
        const int left = *std::min_element(xs.begin(), xs.end());
        const int right = *std::max_element(xs.begin(), xs.end());
        const int top = *std::min_element(ys.begin(), ys.end());
        const int bottom = *std::max_element(ys.begin(), ys.end());
        const size_t n = xs.size();
        // The box includes the far corners, but the centre test decides: a square from 0 to 4
        // covers pixels 0 to 3, as the centre of pixel 4 is 9 in doubled units, past the edge at
        // 8.
        Paint(left, top, right + 1, bottom + 1, [&](int px, int py) {
            // Pixel centres in doubled units keep the test in integers.
            const long long cx = 2LL * px + 1, cy = 2LL * py + 1;
            bool inside = false;
            // Starting j at the last corner closes the shape without repeating the first.
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                const long long xi = 2LL * xs[i], yi = 2LL * ys[i], xj = 2LL * xs[j], yj = 2LL * ys[j];
                // True when the edge crosses this pixel's row. Doubled corners are even and
                // centres odd, so they never tie, and a horizontal edge never gets through.
                if ((yi > cy) != (yj > cy)) {
                    // cx < xi + (cy - yi) * (xj - xi) / (yj - yi), with the sign of (yj - yi) taken out.
                    const long long lhs = (cx - xi) * (yj - yi);
                    const long long rhs = (cy - yi) * (xj - xi);
                    // Flips for each edge to the right of the centre; a falling edge reverses the
                    // comparison. From (4, 0) to (0, 4) at pixel (0, 0), lhs is -7 * 8 = -56 and
                    // rhs is 1 * -8 = -8, so the edge counts.
                    if (yj > yi ? lhs < rhs : lhs > rhs) {
                        inside = !inside;
                    }
                }
            }
            return inside ? colour : Get(px, py);
        });
        return true;
    }

    // Shifts red, green and blue by separate random amounts and leaves alpha alone. Without an
    // area it covers the whole picture.
    bool Noise(const std::vector<std::string>& w, std::string& why) {
        int seed = 0, amount = 0, x = 0, y = 0;
        int width = static_cast<int>(picture.width), height = static_cast<int>(picture.height);
        if ((w.size() != 3 && w.size() != 7) || !Int(w[1], seed) || !Int(w[2], amount) || amount < 0 || amount > 255 ||
            (w.size() == 7 && (!Int(w[3], x) || !Int(w[4], y) || !Int(w[5], width) || !Int(w[6], height)))) {
            return Fail(why, "noise SEED AMOUNT [X Y W H]");
        }
        // A fixed generator (not the standard library's) so the bytes never change.
        uint32_t state = static_cast<uint32_t>(seed) * 2654435761u + 0x9E3779B9u;
        // A xorshift step. It can never leave a state of zero, which is why seed 0 starts from a
        // non-zero constant.
        auto next = [&state]() {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            return state;
        };
        // An amount of 8 gives 17 possible shifts, -8 to 8; an amount of 0 gives just 0 and
        // changes nothing.
        const int span = 2 * amount + 1;
        Paint(x, y, x + width, y + height, [&](int px, int py) {
            RecipeColour c = Get(px, py);
            auto shift = [&](uint8_t v) {
                const int delta = static_cast<int>(next() % static_cast<uint32_t>(span)) - amount;
                return static_cast<uint8_t>(std::clamp(v + delta, 0, 255));
            };
            // Each painted pixel draws three numbers in this order. Changing the order, or the way
            // Paint walks the area, would change the bytes for a given seed.
            c.r = shift(c.r);
            c.g = shift(c.g);
            c.b = shift(c.b);
            return c;
        });
        return true;
    }

    // The ending picks the format, in lower case only, and a bare ".jpg" or ".png" is refused.
    bool Write(const std::vector<std::string>& w, std::string& why) {
        const std::string& name = w[1];
        bool jpeg = name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0;
        bool png = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
        if (jpeg) {
            int quality = 90;
            std::string alpha;
            for (size_t i = 2; i < w.size(); i += 2) {
                // Options come in pairs. The first test catches a missing value before w[i + 1] is
                // read, and a repeated option keeps its last value.
                if (i + 1 >= w.size() || (w[i] != "quality" && w[i] != "alpha") ||
                    (w[i] == "quality" && (!Int(w[i + 1], quality) || quality < 1 || quality > 100))) {
                    return Fail(why, "write NAME.jpg [quality Q] [alpha NAME.png]");
                }
                if (w[i] == "alpha") {
                    alpha = w[i + 1];
                }
            }
            if (!_write) {
                return true;
            }
            std::vector<uint8_t> data;
            if (Gfx::Failed(Gfx::ImageCodec::EncodeJpeg(picture.pixels.data(), picture.width, picture.height, quality, data))) {
                return Fail(why, "the JPEG encoder refused the picture");
            }
            if (!Save(name, data, why)) {
                return false;
            }
            // The alpha channel goes into its own grey PNG after the JPEG is saved, so the JPEG
            // stays if this step fails.
            return alpha.empty() || WritePng(alpha, "alpha", why);
        }
        if (png && w.size() == 3) {
            // With write off the type word is not looked at, since only WritePng knows the types.
            return !_write || WritePng(name, w[2], why);
        }
        return Fail(why, "write NAME.jpg [quality Q] [alpha NAME.png] | write NAME.png TYPE");
    }

    // Rearranges the pixels into the sample layout of the chosen type. Each branch has to fill
    // rows and rowBytes so that they agree.
    bool WritePng(const std::string& name, const std::string& type, std::string& why) {
        Gfx::PngSamples png;
        png.width = picture.width;
        png.height = picture.height;
        const size_t count = static_cast<size_t>(picture.width) * picture.height;
        // Channels count as stored: 0 blue, 1 green, 2 red, 3 alpha. PNG wants red first, so the
        // colour types read 2, 1, 0.
        auto at = [&](size_t i, int channel) { return picture.pixels[i * 4 + channel]; };
        if (type == "rgba" || type == "rgb") {
            int channels = type == "rgba" ? 4 : 3;
            png.colorType = channels == 4 ? Gfx::PngSamples::Rgba : Gfx::PngSamples::Rgb;
            for (size_t i = 0; i < count; ++i) {
                png.rows.insert(png.rows.end(), {at(i, 2), at(i, 1), at(i, 0)});
                if (channels == 4) {
                    png.rows.push_back(at(i, 3));
                }
            }
            png.rowBytes = static_cast<size_t>(picture.width) * channels;
        } else if (type == "gray" || type == "alpha" || type == "gray16") {
            // Grey is the red channel as it is, not a weighted mix of the three.
            int channel = type == "alpha" ? 3 : 2;
            png.bitDepth = type == "gray16" ? 16 : 8;
            for (size_t i = 0; i < count; ++i) {
                png.rows.push_back(at(i, channel));
                if (png.bitDepth == 16) {
                    png.rows.push_back(at(i, channel));  // v * 257: the high byte is v
                }
            }
            png.rowBytes = static_cast<size_t>(picture.width) * (png.bitDepth / 8);
        } else if (type == "gray1") {
            png.bitDepth = 1;
            // Rows are padded to whole bytes: 10 pixels take 2 bytes.
            png.rowBytes = (picture.width + 7) / 8;
            png.rows.assign(png.rowBytes * picture.height, 0);
            for (size_t i = 0; i < count; ++i) {
                size_t x = i % picture.width, y = i / picture.width;
                if (at(i, 2) >= 128) {
                    // The leftmost pixel is the highest bit, so x = 10 sets 0x20 in the row's
                    // second byte. Padding bits keep the zero they were assigned.
                    png.rows[y * png.rowBytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
                }
            }
        } else if (type == "palette") {
            png.colorType = Gfx::PngSamples::Palette;
            png.rowBytes = picture.width;
            std::map<uint32_t, uint8_t> index;
            for (size_t i = 0; i < count; ++i) {
                // Alpha is part of the key, so one colour with two alphas takes two palette
                // entries. Red is widened first, because shifting it by 24 as an int could
                // overflow.
                uint32_t key = static_cast<uint32_t>(at(i, 2)) << 24 | at(i, 1) << 16 | at(i, 0) << 8 | at(i, 3);
                auto found = index.find(key);
                if (found == index.end()) {
                    // Checked before adding, because an index has to fit in one byte; the 257th
                    // colour fails.
                    if (index.size() == 256) {
                        return Fail(why, "a palette PNG holds at most 256 colours");
                    }
                    // The size is read before the insertion, so entries are numbered from 0 in
                    // order of first appearance. The palette and trns grow together to match.
                    found = index.emplace(key, static_cast<uint8_t>(index.size())).first;
                    png.palette.insert(png.palette.end(), {at(i, 2), at(i, 1), at(i, 0)});
                    png.trns.push_back(at(i, 3));
                }
                png.rows.push_back(found->second);
            }
        } else {
            return Fail(why, "PNG type rgba, rgb, gray, gray1, gray16 or palette");
        }
        std::vector<uint8_t> data;
        std::string error;
        if (Gfx::Failed(Gfx::ImageCodec::EncodePng(png, data, &error))) {
            return Fail(why, "the PNG encoder refused the picture: " + error);
        }
        return Save(name, data, why);
    }

    // The way to disk for pictures, sprite lists and truncated files alike. An existing file of
    // the same name is overwritten.
    bool Save(const std::string& name, const std::vector<uint8_t>& data, std::string& why) {
        if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
            return Fail(why, "file names stay in the output folder");
        }
        std::ofstream out(_outDir + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        // Also catches a file that could not be opened, since writing to such a stream leaves it
        // failed.
        if (!out) {
            return Fail(why, "cannot write " + _outDir + "/" + name);
        }
        // Remembered only after the stream check, so truncate finds nothing for a name whose first
        // write failed.
        _written[name] = data;
        return true;
    }

    // Clips the half-open area to the picture, then goes row by row from the top, left to right.
    // The shade function runs before its pixel is overwritten, so Get still returns the old colour
    // there. An area that is empty or wholly outside paints nothing.
    template <class Shade>
    void Paint(int left, int top, int right, int bottom, Shade shade) {
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, static_cast<int>(picture.width));
        bottom = std::min(bottom, static_cast<int>(picture.height));
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                RecipeColour c = shade(x, y);
                uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
                p[0] = c.b;
                p[1] = c.g;
                p[2] = c.r;
                p[3] = c.a;
            }
        }
    }

    // Does no range check; the coordinates have to be ones that Paint has already clipped.
    RecipeColour Get(int x, int y) const {
        const uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
        return RecipeColour{p[2], p[1], p[0], p[3]};
    }

    // Accepts a whole decimal word from -100000 to 100000, which leaves room for sums such as x +
    // width. Numbers too long for strtol come back as its extreme values and fail the range test.
    // The target is changed only on success, so defaults survive a bad word.
    static bool Int(const std::string& text, int& value) {
        char* end = nullptr;
        long v = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end != 0 || v < -100000 || v > 100000) {
            return false;
        }
        value = static_cast<int>(v);
        return true;
    }
    static bool Fail(std::string& why, const std::string& text) {
        why = text;
        return false;
    }

    std::string _outDir;
    bool _write;
    // Holds a full copy of each saved file's latest bytes for as long as the runner lives.
    std::map<std::string, std::vector<uint8_t>> _written;
};

} // namespace

// Gives each sprite's pixel rectangle, then its left, top, right and bottom edges as fractions of
// the picture. A 32 x 32 sprite at (64, 0) in a 256 x 128 picture ends in "0.25 0 0.375 0.25".
// Without sprites the text is empty.
std::string TextureRecipe::ListSprites(const Picture& picture) {
    std::string text;
    char line[512];
    for (const Sprite& sprite : picture.sprites) {
        // Nine significant digits give back the same float in the model writer.
        std::snprintf(line, sizeof(line), "sprite %s %d %d %d %d %.9g %.9g %.9g %.9g\n", sprite.name.c_str(), sprite.x,
                      sprite.y, sprite.width, sprite.height, static_cast<double>(sprite.x) / picture.width,
                      static_cast<double>(sprite.y) / picture.height,
                      static_cast<double>(sprite.x + sprite.width) / picture.width,
                      static_cast<double>(sprite.y + sprite.height) / picture.height);
        text += line;
    }
    return text;
}

// Works through the files that the recipe names; the picture itself is dropped with the runner.
bool TextureRecipe::Run(const std::string& recipeText, const std::string& outDir, std::string& error) {
    RecipeRunner runner(outDir, true);
    return runner.Run(recipeText, error);
}

// Draws without saving, so the folder passed to the runner is never used. The caller's picture is
// replaced only when the whole recipe succeeds.
bool TextureRecipe::Draw(const std::string& recipeText, Picture& picture, std::string& error) {
    RecipeRunner runner("", false);
    if (!runner.Run(recipeText, error)) {
        return false;
    }
    picture = std::move(runner.picture);
    return true;
}

} // namespace TextureTool
