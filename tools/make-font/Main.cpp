#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "make-font/FontMaker.h"

// corvane-make-font FACE.ttf LIST OUTDIR: rasterises every font of the list
// (a name and a pixel size a line, '#' starts a comment) from the face into
// OUTDIR/NAME.fnt and OUTDIR/NAME.dds. Exit code 2 on a bad list line, a face
// that does not open or a file not written.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: corvane-make-font FACE.ttf LIST OUTDIR\n");
        return 2;
    }
    std::ifstream list(argv[2]);
    if (!list) {
        std::fprintf(stderr, "corvane-make-font: cannot read '%s'\n", argv[2]);
        return 2;
    }
    std::string line;
    int lineNumber = 0;
    while (std::getline(list, line)) {
        ++lineNumber;
        const size_t comment = line.find('#');
        if (comment != std::string::npos) {
            line.erase(comment);
        }
        std::istringstream words(line);
        std::string name;
        int pixelSize = 0;
        if (!(words >> name)) {
            continue;
        }
        std::string rest;
        if (!(words >> pixelSize) || (words >> rest)) {
            std::fprintf(stderr, "corvane-make-font: %s:%d: want a name and a pixel size\n", argv[2], lineNumber);
            return 2;
        }
        // The name becomes a file name in OUTDIR and the font's "fnt:" name.
        if (name.find_first_of("/\\:") != std::string::npos || name[0] == '.') {
            std::fprintf(stderr, "corvane-make-font: %s:%d: '%s' is no plain file name\n", argv[2], lineNumber,
                         name.c_str());
            return 2;
        }
        FontTool::FontMaker::Font font;
        std::string error;
        if (!FontTool::FontMaker::Make(argv[1], name, pixelSize, font, error) ||
            !FontTool::FontMaker::Write(font, argv[3], error)) {
            std::fprintf(stderr, "corvane-make-font: %s: %s\n", name.c_str(), error.c_str());
            return 2;
        }
    }
    return 0;
}
