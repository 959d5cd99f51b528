/*
 * Turns emitter texts into packed particle files, one source after the other. For each it reads
 * the text and its frame list whole, lets MptPacker::Pack check and join them, and writes the
 * resulting bytes below the output folder. The first failure ends the run, so files of earlier
 * sources stay and later sources are not tried.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mpt/MptPacker.h"

namespace {

bool MptMainRead(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::stringstream bytes;
    // An empty file puts only the string stream into a failed state; text comes out empty and the
    // read still counts as a success.
    bytes << in.rdbuf();
    text = bytes.str();
    return true;
}

} // namespace

// corvane-mpt-pack SOURCE.particles... OUTDIR: packs each emitter text with
// the frame list beside it (SOURCE.frames) into OUTDIR/N/N.mpt, N being the
// source's name. Exit code 2 on a bad source or a file not written.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: corvane-mpt-pack SOURCE.particles... OUTDIR\n");
        return 2;
    }
    const std::filesystem::path outDir = argv[argc - 1];
    for (int i = 1; i < argc - 1; ++i) {
        const std::filesystem::path source = argv[i];
        std::filesystem::path frameList = source;
        frameList.replace_extension(".frames");
        std::string text;
        std::string frames;
        if (!MptMainRead(source, text) || !MptMainRead(frameList, frames)) {
            std::fprintf(stderr, "corvane-mpt-pack: cannot read '%s' or its frame list\n", argv[i]);
            return 2;
        }
        // The stem serves as effect name, folder and file name: fx/sparks.particles goes to
        // OUTDIR/sparks/sparks.mpt.
        const std::string name = source.stem().string();
        std::vector<uint8_t> bytes;
        std::string error;
        if (!MptTool::MptPacker::Pack(name, text, frames, bytes, error)) {
            std::fprintf(stderr, "corvane-mpt-pack: %s: %s\n", argv[i], error.c_str());
            return 2;
        }
        const std::filesystem::path target = outDir / name / (name + ".mpt");
        // The error is not looked at because a missing folder makes the open below fail, which is
        // reported.
        std::error_code ignored;
        std::filesystem::create_directories(target.parent_path(), ignored);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "corvane-mpt-pack: cannot write '%s'\n", target.string().c_str());
            return 2;
        }
    }
    return 0;
}
