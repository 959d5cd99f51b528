#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "texture/TextureRecipe.h"

// corvane-texture RECIPE... OUTDIR: draws each recipe and writes the files it
// names into OUTDIR. Exit code 2 on a bad recipe or a file not written.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: corvane-texture RECIPE... OUTDIR\n");
        return 2;
    }
    const std::string outDir = argv[argc - 1];
    for (int i = 1; i < argc - 1; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "corvane-texture: cannot read '%s'\n", argv[i]);
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (!TextureTool::TextureRecipe::Run(text.str(), outDir, error)) {
            std::fprintf(stderr, "corvane-texture: %s: %s\n", argv[i], error.c_str());
            return 2;
        }
    }
    return 0;
}
