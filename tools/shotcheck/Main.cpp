// corvane-shot-check FOLDER NAME...: every NAME.png in FOLDER exists, decodes
// and shows a picture, not one flat colour. A play-through's shots are
// checked this way after it ends; exit code 0 when all of them pass, else 1
// with a line on stderr for each one that does not.

#include "platform/gfx/ImageCodec.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Empty when the shot passes, else why not.
std::string CheckShot(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return "missing";
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Platform::Gfx::DecodedImage image;
    std::string error;
    if (Platform::Gfx::Failed(Platform::Gfx::ImageCodec::Decode(bytes.data(), bytes.size(), image, &error))) {
        return "not a picture (" + error + ")";
    }
    if (image.width == 0 || image.height == 0 || image.pixels.size() < 4) {
        return "empty";
    }
    // B, G, R only: the back buffer's alpha says nothing about what is seen.
    for (size_t i = 4; i + 3 < image.pixels.size(); i += 4) {
        if (std::memcmp(&image.pixels[i], &image.pixels[0], 3) != 0) {
            return std::string();
        }
    }
    return "one flat colour";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: corvane-shot-check FOLDER NAME...\n");
        return 2;
    }
    int failed = 0;
    for (int i = 2; i < argc; i++) {
        const std::string path = std::string(argv[1]) + "/" + argv[i] + ".png";
        const std::string why = CheckShot(path);
        if (!why.empty()) {
            std::fprintf(stderr, "corvane-shot-check: %s: %s\n", path.c_str(), why.c_str());
            failed++;
        }
    }
    return failed == 0 ? 0 : 1;
}
