/*
 * Turns a text source of video descriptions into Ogg files with a Theora picture stream and an
 * optional stream of PNG alpha images. The whole source is parsed into specs before the first
 * picture is drawn. For picture t the draw commands are then expanded into a texture recipe, drawn
 * as BGRA, converted to 4:2:0 planes and encoded. The pages gather in one string, which is cut if
 * the spec asks for it and written beside a small text file with the texture size. Shared texture
 * sizes are collected along the way and written last. A failing step stops the run, with the
 * reason left in error.
 */
#include "video/VideoSource.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>

#include "platform/gfx/ImageCodec.h"
#include "texture/TextureRecipe.h"

namespace VideoTool {

namespace {

// One video block as parsed. Some defaults mean "not given": 0 in the alpha sizes and -1 in the
// texture sizes both select the frame's size, and -1 in truncate keeps the file whole. Width and
// height start at 0 so that a block without a size fails at its end.
struct VideoSpec {
    std::string name;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t rate = 25;
    uint32_t frames = 1;
    bool alpha = false;
    uint32_t alphaWidth = 0;
    uint32_t alphaHeight = 0;
    int textureWidth = -1;
    int textureHeight = -1;
    long truncate = -1;
    // The texture the pictures go to when several videos share one.
    std::string sharedTexture;
    // Kept as raw text in source order, because the words are expanded anew for each picture.
    std::vector<std::string> draws;
};

// The whole text must be a decimal number, sign allowed: strtol has to stop at the terminating
// zero, so "12x" fails. Empty text needs its own test, as strtol stops at the terminating zero
// there too. value is overwritten even on failure.
bool VideoSourceNumber(const std::string& text, long& value) {
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && end && *end == '\0';
}

// "A+Bt" (or "A-Bt") at picture t; plain numbers and words stay as they are.
std::string VideoSourceExpand(const std::string& word, uint32_t t) {
    if (word.size() < 2 || word.back() != 't') {
        return word;
    }
    // Searching from index 1 keeps a leading minus in A: "-8+2t" splits at the plus into -8 and 2.
    // A word such as "rect", which ends in t but has no sign, comes back unchanged.
    size_t sign = word.find_first_of("+-", 1);
    long a = 0;
    long b = 0;
    if (sign == std::string::npos || !VideoSourceNumber(word.substr(0, sign), a) ||
        !VideoSourceNumber(word.substr(sign + 1, word.size() - sign - 2), b)) {
        return word;
    }
    // With t = 5, "10+3t" gives 25 and "100-4t" gives 80.
    long value = word[sign] == '+' ? a + b * static_cast<long>(t) : a - b * static_cast<long>(t);
    return std::to_string(value);
}

// current points at the open block and is null between blocks. On failure, videos keeps the blocks
// read so far.
bool VideoSourceParse(const std::string& text, std::vector<VideoSpec>& videos, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    VideoSpec* current = nullptr;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        std::istringstream words(line);
        std::string command;
        // Blank lines yield no first word and are skipped like comment lines. They are already
        // counted, so reported line numbers match the source.
        if (!(words >> command) || command[0] == '#') {
            continue;
        }
        if (command == "video") {
            std::string name;
            // The name becomes both a folder and a file name under the output directory, hence the
            // ban on '/' and "..".
            if (current || !(words >> name) || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
                return fail("a video needs a plain name and the previous one its end");
            }
            videos.push_back({});
            // The pointer into the vector stays valid because the next push_back can't happen
            // until "end" has reset current to null.
            current = &videos.back();
            current->name = name;
            continue;
        }
        if (!current) {
            return fail("'" + command + "' outside a video");
        }
        long a = 0;
        long b = 0;
        std::string first;
        std::string second;
        // The size is checked here because the "size" command may be missing or repeated. 640 x
        // 360 is refused, as 360 % 16 is 8, while 640 x 368 passes.
        if (command == "end") {
            // The game converts the coded frame in whole blocks of 16 pixels
            // and shows it all: any other size would show the encoder's padding.
            if (current->width == 0 || current->height == 0 || current->width % 16 || current->height % 16) {
                return fail("the video '" + current->name + "' is " + std::to_string(current->width) + " x " +
                            std::to_string(current->height) +
                            ": width and height must be multiples of 16 greater than 0, since the game shows the "
                            "whole coded frame of a Theora video");
            }
            current = nullptr;
        } else if (command == "size" || command == "alphasize" || command == "texturesize") {
            // Zero gets through here: as a frame size it is caught at "end", as an alpha size it
            // selects the frame's size, and as a texture size it is written as it stands.
            if (!(words >> first >> second) || !VideoSourceNumber(first, a) || !VideoSourceNumber(second, b) || a < 0 ||
                b < 0) {
                return fail(command + " needs two sizes");
            }
            if (command == "size") {
                current->width = static_cast<uint32_t>(a);
                current->height = static_cast<uint32_t>(b);
            } else if (command == "alphasize") {
                current->alphaWidth = static_cast<uint32_t>(a);
                current->alphaHeight = static_cast<uint32_t>(b);
            } else {
                current->textureWidth = static_cast<int>(a);
                current->textureHeight = static_cast<int>(b);
            }
        } else if (command == "rate" || command == "frames" || command == "truncate") {
            // For frames, the minimum of 1 guarantees a last picture, which is the one that sets
            // the end-of-stream marks in VideoSourceEncode.
            if (!(words >> first) || !VideoSourceNumber(first, a) || a < 1) {
                return fail(command + " needs a positive number");
            }
            if (command == "rate") {
                current->rate = static_cast<uint32_t>(a);
            } else if (command == "frames") {
                current->frames = static_cast<uint32_t>(a);
            } else {
                current->truncate = a;
            }
        } else if (command == "alpha") {
            if (!(words >> first) || (first != "yes" && first != "no")) {
                return fail("alpha yes|no");
            }
            current->alpha = first == "yes";
        } else if (command == "texture") {
            if (!(words >> first) || first.find('/') != std::string::npos || first.find("..") != std::string::npos) {
                return fail("texture needs a plain name");
            }
            current->sharedTexture = first;
        } else if (command == "draw") {
            // Drawing commands aren't checked while parsing; a mistake in one shows up when a
            // picture is drawn.
            std::string rest;
            std::getline(words, rest);
            current->draws.push_back(rest);
        } else {
            return fail("unknown command '" + command + "'");
        }
    }
    if (current) {
        return fail("the video '" + current->name + "' has no end");
    }
    return true;
}

bool VideoSourceDraw(const VideoSpec& spec, uint32_t t, VideoSource::Frame& frame, std::string& error) {
    std::string recipe = "size " + std::to_string(spec.width) + " " + std::to_string(spec.height) + "\n";
    for (const std::string& draw : spec.draws) {
        std::istringstream words(draw);
        std::string word;
        while (words >> word) {
            recipe += VideoSourceExpand(word, t) + " ";
        }
        recipe += "\n";
    }
    TextureTool::TextureRecipe::Picture picture;
    if (!TextureTool::TextureRecipe::Draw(recipe, picture, error)) {
        return false;
    }
    frame.width = picture.width;
    frame.height = picture.height;
    frame.pixels = std::move(picture.pixels);
    return true;
}

// Adding a half before the cast cuts the fraction rounds to nearest: 127.6 becomes 128. The range
// is tested first because casting a double that doesn't fit the byte is undefined.
uint8_t VideoSourceClamp(double value) {
    return static_cast<uint8_t>(value < 0.0 ? 0.0 : (value > 255.0 ? 255.0 : value + 0.5));
}

// BT.601 video range, chroma averaged over each 2 x 2 block.
void VideoSourceToYCbCr(const VideoSource::Frame& frame, std::vector<uint8_t>& y, std::vector<uint8_t>& cb,
                        std::vector<uint8_t>& cr) {
    const uint32_t w = frame.width;
    const uint32_t h = frame.height;
    y.resize(static_cast<size_t>(w) * h);
    // Halving is exact because the parser accepts multiples of 16 only: a 32 x 16 frame has 512
    // luma samples and 128 in each chroma plane.
    cb.resize(static_cast<size_t>(w / 2) * (h / 2));
    cr.resize(cb.size());
    // Pixels are stored B, G, R, A, so c is 2 for red, 1 for green and 0 for blue. Alpha plays no
    // part in the conversion.
    auto at = [&](uint32_t px, uint32_t py, int c) { return static_cast<double>(frame.pixels[(py * w + px) * 4 + c]); };
    for (uint32_t py = 0; py < h; ++py) {
        for (uint32_t px = 0; px < w; ++px) {
            // The factors are scaled by 256 and sum to 219.859, so black gives 16 and white 16 +
            // 219.859 * 255 / 256, which rounds to 235.
            y[py * w + px] = VideoSourceClamp(16.0 + (65.738 * at(px, py, 2) + 129.057 * at(px, py, 1) + 25.064 * at(px, py, 0)) / 256.0);
        }
    }
    for (uint32_t py = 0; py < h / 2; ++py) {
        for (uint32_t px = 0; px < w / 2; ++px) {
            double r = 0, g = 0, b = 0;
            // k % 2 is the column and k / 2 the row within the block, so k = 3 is the lower right
            // pixel.
            for (uint32_t k = 0; k < 4; ++k) {
                r += at(2 * px + k % 2, 2 * py + k / 2, 2) / 4.0;
                g += at(2 * px + k % 2, 2 * py + k / 2, 1) / 4.0;
                b += at(2 * px + k % 2, 2 * py + k / 2, 0) / 4.0;
            }
            // In both chroma formulas the factors add up to zero, so a gray pixel gives 128. Pure
            // blue gives 240 here.
            cb[py * (w / 2) + px] = VideoSourceClamp(128.0 + (-37.945 * r - 74.494 * g + 112.439 * b) / 256.0);
            cr[py * (w / 2) + px] = VideoSourceClamp(128.0 + (112.439 * r - 94.154 * g - 18.285 * b) / 256.0);
        }
    }
}

// Appends the stream's pages to out. With flush, waiting packets go out even if they don't fill a
// page; without it, libogg holds them back until a page is worth writing. The page points into the
// stream's own buffers, so it is copied before the next call.
void VideoSourceWritePages(ogg_stream_state& stream, std::string& out, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) > 0 : ogg_stream_pageout(&stream, &page) > 0) {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    }
}

// libogg copies the data on packetin, so the caller may reuse its buffer at once; the const_cast
// only satisfies the struct's field type.
void VideoSourcePacket(ogg_stream_state& stream, const void* data, size_t size, bool bos, bool eos, int64_t granule,
                       int64_t number) {
    ogg_packet packet{};
    packet.packet = static_cast<unsigned char*>(const_cast<void*>(data));
    packet.bytes = static_cast<long>(size);
    packet.b_o_s = bos ? 1 : 0;
    packet.e_o_s = eos ? 1 : 0;
    packet.granulepos = granule;
    packet.packetno = number;
    ogg_stream_packetin(&stream, &packet);
}

// Copies alpha from the top left corner without scaling; a smaller image crops and a larger one is
// padded with 255. A 64 x 64 frame with alphasize 32 128 gives the left 32 columns, then 64 opaque
// rows.
bool VideoSourceAlphaPng(const VideoSpec& spec, const VideoSource::Frame& frame, std::vector<uint8_t>& png) {
    Platform::Gfx::PngSamples gray;
    gray.width = spec.alphaWidth ? spec.alphaWidth : frame.width;
    gray.height = spec.alphaHeight ? spec.alphaHeight : frame.height;
    gray.colorType = Platform::Gfx::PngSamples::Gray;
    gray.bitDepth = 8;
    gray.rowBytes = gray.width;
    gray.rows.assign(static_cast<size_t>(gray.width) * gray.height, 0xFF);
    for (uint32_t y = 0; y < gray.height && y < frame.height; ++y) {
        for (uint32_t x = 0; x < gray.width && x < frame.width; ++x) {
            gray.rows[y * gray.width + x] = frame.pixels[(y * frame.width + x) * 4 + 3];
        }
    }
    return Platform::Gfx::Succeeded(Platform::Gfx::ImageCodec::EncodePng(gray, png));
}

// Appends the complete Ogg file to out: headers of both streams first, then the pages picture by
// picture. On failure out may hold a partial file, which Run drops.
bool VideoSourceEncode(const VideoSpec& spec, std::string& out, std::string& error) {
    th_info info;
    th_info_init(&info);
    info.frame_width = spec.width;
    info.frame_height = spec.height;
    info.pic_width = spec.width;
    info.pic_height = spec.height;
    info.pic_x = 0;
    info.pic_y = 0;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    info.fps_numerator = spec.rate;
    info.fps_denominator = 1;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    // Theora's quality scale runs from 0 to 63. It applies because th_info_init leaves the target
    // bitrate at 0.
    info.quality = 48;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    th_info_clear(&info);
    // Nothing else has been set up yet, so this return has nothing to free.
    if (!encoder) {
        error = "the Theora encoder refused the video's settings";
        return false;
    }
    ogg_stream_state theora;
    ogg_stream_state alpha;
    // The serial numbers tell the two streams' pages apart in the one file, so they must differ.
    ogg_stream_init(&theora, 1);
    ogg_stream_init(&alpha, 2);
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    // The Theora identification header alone on the first page, then the
    // alpha stream's first page: every stream begins before any data.
    bool first = true;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&theora, &packet);
        if (first) {
            VideoSourceWritePages(theora, out, true);
            if (spec.alpha) {
                unsigned char header[24] = {0x00, 0x01};
                // The sizes are copied in the machine's byte order. They are the frame's, even
                // when alphasize gives the images another size.
                std::memcpy(header + 4, &spec.width, 4);
                std::memcpy(header + 8, &spec.height, 4);
                VideoSourcePacket(alpha, header, sizeof(header), true, false, 0, 0);
                VideoSourceWritePages(alpha, out, true);
            }
            first = false;
        }
    }
    // Puts the remaining Theora headers on pages of their own, since picture data has to start on
    // a fresh page.
    VideoSourceWritePages(theora, out, true);
    th_comment_clear(&comment);

    bool ok = true;
    std::vector<uint8_t> y, cb, cr, png;
    // Errors leave this loop by break rather than return, so that the encoder and both streams are
    // still released below.
    for (uint32_t t = 0; t < spec.frames && ok; ++t) {
        VideoSource::Frame frame;
        if (!VideoSourceDraw(spec, t, frame, error)) {
            ok = false;
            break;
        }
        VideoSourceToYCbCr(frame, y, cb, cr);
        th_ycbcr_buffer planes;
        // The order is Y, Cb, Cr, and each stride equals the plane's width because the rows are
        // packed without padding.
        planes[0] = {static_cast<int>(spec.width), static_cast<int>(spec.height), static_cast<int>(spec.width), y.data()};
        planes[1] = {static_cast<int>(spec.width / 2), static_cast<int>(spec.height / 2), static_cast<int>(spec.width / 2), cb.data()};
        planes[2] = {static_cast<int>(spec.width / 2), static_cast<int>(spec.height / 2), static_cast<int>(spec.width / 2), cr.data()};
        const bool last = t + 1 == spec.frames;
        if (th_encode_ycbcr_in(encoder, planes) != 0) {
            error = "the Theora encoder refused a picture";
            ok = false;
            break;
        }
        // Passing last makes the encoder mark its final packet as the end of the stream; the alpha
        // stream gets its own mark below.
        while (th_encode_packetout(encoder, last ? 1 : 0, &packet) > 0) {
            ogg_stream_packetin(&theora, &packet);
        }
        if (spec.alpha) {
            if (!VideoSourceAlphaPng(spec, frame, png)) {
                error = "an alpha image could not be written";
                ok = false;
                break;
            }
            // Each picture adds two alpha packets, numbered on from header packet 0: picture 0 has
            // 1 and 2, picture 3 has 7 and 8. The marker carries granule position -1, meaning
            // none, and the PNG after it carries the picture's index.
            VideoSourcePacket(alpha, "VCAA", 4, false, false, -1, 1 + 2 * static_cast<int64_t>(t));
            VideoSourcePacket(alpha, png.data(), png.size(), false, last, t, 2 + 2 * static_cast<int64_t>(t));
        }
        // One picture's pages at a time, so picture and alpha data interleave.
        VideoSourceWritePages(theora, out, true);
        if (spec.alpha) {
            VideoSourceWritePages(alpha, out, true);
        }
    }
    th_encode_free(encoder);
    ogg_stream_clear(&theora);
    ogg_stream_clear(&alpha);
    return ok;
}

bool VideoSourceWriteFile(const std::string& path, const std::string& bytes, std::string& error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // A file that couldn't be opened fails here as well, since writing to a stream in a failed
    // state does nothing.
    if (!file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

} // namespace

// A parse error stops the run before anything is written. A bad drawing command is found later, so
// the files of earlier videos may already be there.
bool VideoSource::Run(const std::string& sourceText, const std::string& outDir, std::string& error) {
    std::vector<VideoSpec> videos;
    if (!VideoSourceParse(sourceText, videos, error)) {
        return false;
    }
    // Shared textures by name: the largest width and height of their videos.
    std::map<std::string, std::pair<int, int>> shared;
    ::mkdir(outDir.c_str(), 0755);
    for (const VideoSpec& spec : videos) {
        std::string ogv;
        if (!VideoSourceEncode(spec, ogv, error)) {
            error = spec.name + ": " + error;
            return false;
        }
        // The sign test comes first, as -1 cast to size_t would be huge. A limit at or beyond the
        // file's length leaves it whole.
        if (spec.truncate >= 0 && static_cast<size_t>(spec.truncate) < ogv.size()) {
            ogv.resize(static_cast<size_t>(spec.truncate));
        }
        const std::string folder = outDir + "/" + spec.name;
        ::mkdir(folder.c_str(), 0755);
        const int textureWidth = spec.textureWidth >= 0 ? spec.textureWidth : static_cast<int>(spec.width);
        const int textureHeight = spec.textureHeight >= 0 ? spec.textureHeight : static_cast<int>(spec.height);
        if (!VideoSourceWriteFile(folder + "/" + spec.name + ".ogv", ogv, error) ||
            !VideoSourceWriteFile(folder + "/" + spec.name,
                                  std::to_string(textureWidth) + "\n" + std::to_string(textureHeight) + "\n", error)) {
            return false;
        }
        if (!spec.sharedTexture.empty()) {
            // A new map entry starts as 0 x 0. Width and height grow separately: 320 x 240 and 256
            // x 256 give 320 x 256.
            std::pair<int, int>& size = shared[spec.sharedTexture];
            size = {std::max(size.first, textureWidth), std::max(size.second, textureHeight)};
        }
    }
    // Runs after the videos because the maxima are known only then. If a texture has the same name
    // as a video, its size file replaces that video's.
    for (const auto& [name, size] : shared) {
        const std::string folder = outDir + "/" + name;
        ::mkdir(folder.c_str(), 0755);
        if (!VideoSourceWriteFile(folder + "/" + name,
                                  std::to_string(size.first) + "\n" + std::to_string(size.second) + "\n", error)) {
            return false;
        }
    }
    return true;
}

// frames is cleared only once the source has parsed and holds a video. If drawing fails midway,
// the earlier pictures stay, followed by an empty frame.
bool VideoSource::DrawFrames(const std::string& sourceText, std::vector<Frame>& frames, std::string& error) {
    std::vector<VideoSpec> videos;
    if (!VideoSourceParse(sourceText, videos, error)) {
        return false;
    }
    if (videos.empty()) {
        error = "no video";
        return false;
    }
    frames.clear();
    for (uint32_t t = 0; t < videos[0].frames; ++t) {
        frames.emplace_back();
        if (!VideoSourceDraw(videos[0], t, frames.back(), error)) {
            return false;
        }
    }
    return true;
}

} // namespace VideoTool
