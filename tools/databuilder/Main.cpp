// Builds the game's data tree from the text sources:
//   corvane-data DATA_FOLDER OUT_FOLDER [--check-profile FILE]...
// Exit code 0 when everything was built and checked, 1 after the first
// failure (its message on stderr), 2 for a bad command line.
#include "tools/databuilder/DataBuilder.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: corvane-data DATA_FOLDER OUT_FOLDER [--check-profile FILE]...\n");
        return 2;
    }
    DataTool::DataBuilder builder;
    bool ok = true;
    for (int i = 3; ok && i < argc; i++) {
        if (std::strcmp(argv[i], "--check-profile") != 0 || i + 1 >= argc) {
            std::fprintf(stderr, "corvane-data: unknown option '%s'\n", argv[i]);
            return 2;
        }
        ok = builder.CheckProfile(argv[++i]);
    }
    ok = ok && builder.BuildTree(argv[1], argv[2]);
    if (!ok) {
        std::fprintf(stderr, "corvane-data: %s\n", builder.GetError().c_str());
        return 1;
    }
    return 0;
}
