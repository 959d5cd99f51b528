/*
 * Builds in memory the bytes of a small model file, a tagged header followed by tagged blocks for
 * points, texture coordinates, position and texture name, and writes them out in one go. The small
 * lambdas append to one shared string, so the order of calls is the file's layout.
 */
#pragma once

#include "platform/FileSystem.h"
#include "support/FileContents.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace MiniGamesTest {

// Writes a ".wmdl" file of one quad x y w h lying at its position, with the
// whole texture on it.
inline void WritePuzzleModel(const std::string& path, float x, float y, float w, float h, const std::string& texture) {
    std::string bytes;
    // Puts the lowest byte first: 1 becomes 01 00 00 00.
    const auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; i++) {
            bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    const auto u16 = [&](uint16_t v) {
        bytes.push_back(static_cast<char>(v & 0xFF));
        bytes.push_back(static_cast<char>(v >> 8));
    };
    const auto f32 = [&](float f) {
        uint32_t v;
        std::memcpy(&v, &f, sizeof(v));
        u32(v);
    };
    // The first letter is the highest byte, so "WMDL" lies in the file as "LDMW".
    const auto tag = [&](const char* code) { u32(static_cast<uint32_t>(code[0]) << 24 | static_cast<uint32_t>(code[1]) << 16 |
                                                 static_cast<uint32_t>(code[2]) << 8 | static_cast<uint32_t>(code[3])); };
    tag("WMDL");
    u32(1);
    tag("WPTS");
    u16(4);
    const float corners[4][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    for (const auto& c : corners) {
        f32(c[0]);
        f32(c[1]);
        f32(0.0f);
        f32(1.0f);
    }
    tag("WUVS");
    u16(4);
    for (const float uv : {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f}) {
        f32(uv);
    }
    tag("POSI");
    f32(x);
    f32(y);
    tag("STNM");
    u16(static_cast<uint16_t>(texture.size()));
    bytes += texture;
    tag("<WMD");
    // The path must contain a slash; without one the whole path would be taken for the folder.
    const std::string folder = path.substr(0, path.rfind('/'));
    Platform::FileSystem::CreateDirectories(folder.c_str());
    TestSupport::WriteFile(path, bytes);
}

} // namespace MiniGamesTest
