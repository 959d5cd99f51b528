// corvane-wmdl LIST... OUTDIR
// Writes every model of the text lists as OUTDIR/<name>.wmdl (FORMAT.md).
// Exit codes: 0 written; 2 bad arguments or a bad list; 3 a file not written.

#include "wmdl/ModelList.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

// Works in two passes: the lists are parsed first, then the models are written. A bad list
// therefore ends the run before any file is touched, while a failed write leaves the models
// written before it in place.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: corvane-wmdl LIST... OUTDIR\n");
        return 2;
    }
    const std::filesystem::path outDir = argv[argc - 1];
    // Shared by the parse calls for all lists, so the second loop needs no knowledge of which list
    // a model came from.
    std::vector<Wmdl::ModelSource> models;
    for (int i = 1; i < argc - 1; i++) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "corvane-wmdl: can't read '%s'\n", argv[i]);
            return 2;
        }
        std::ostringstream text;
        text << in.rdbuf();
        std::string error;
        if (!Wmdl::ParseModelList(text.str(), argv[i], models, error)) {
            std::fprintf(stderr, "corvane-wmdl: %s\n", error.c_str());
            return 2;
        }
    }
    for (const Wmdl::ModelSource& model : models) {
        const std::filesystem::path file = outDir / (model.name + ".wmdl");
        std::error_code ignored;
        // A name containing '/' gets its subfolders here. The error code is ignored because a
        // missing folder makes the write below fail.
        std::filesystem::create_directories(file.parent_path(), ignored);
        const std::string bytes = Wmdl::WriteModel(model);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Catches a failed open as well as a failed write.
        if (!out) {
            std::fprintf(stderr, "corvane-wmdl: can't write '%s'\n", file.c_str());
            return 3;
        }
    }
    return 0;
}
