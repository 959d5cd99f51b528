#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "video/VideoSource.h"

// corvane-video SOURCE... OUTDIR: encodes every video of each source into
// OUTDIR/NAME/. Exit code 2 on a bad source or a file not written.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: corvane-video SOURCE... OUTDIR\n");
        return 2;
    }
    const std::string outDir = argv[argc - 1];
    for (int i = 1; i < argc - 1; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "corvane-video: cannot read '%s'\n", argv[i]);
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (!VideoTool::VideoSource::Run(text.str(), outDir, error)) {
            std::fprintf(stderr, "corvane-video: %s: %s\n", argv[i], error.c_str());
            return 2;
        }
    }
    return 0;
}
