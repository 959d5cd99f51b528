#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace MptTool {

// Packs one emitter text (the particle engine's format) and its frame list
// into a particle file (".mpt"): "LTPM", version 1, a start block with the
// effect's name, the texture table ("TCTM") sized from the text's first
// emitter, one texture frame ("RTTP") per frame, the text with its closing
// NUL ("RBTP"), then the end block "TPM<". All numbers little-endian.
//
// The frame list holds one frame a line: type index, frame index, texture
// name without extension ("particles/star"); '#' starts a comment. It must
// name every frame of every type of that emitter once, and nothing else.
class MptPacker {
public:
    struct Frame {
        uint32_t type = 0;
        uint32_t frame = 0;
        std::string texture;
    };

    // False with the reason in error when the text does not parse, holds no
    // emitter, or the frame list does not cover its types and frames exactly.
    static bool Pack(const std::string& effectName, const std::string& emitterText, const std::string& frameList,
                     std::vector<uint8_t>& out, std::string& error);

    // The raw pieces, for tests that build damaged files on purpose.
    static void PutUInt(std::vector<uint8_t>& out, uint32_t value);
    static void PutString(std::vector<uint8_t>& out, const std::string& text);
    static void PutBlob(std::vector<uint8_t>& out, const void* data, uint32_t size);
    static void PutHeader(std::vector<uint8_t>& out, uint32_t magic = 0x4D50544C, uint32_t version = 1);
    static void PutStart(std::vector<uint8_t>& out, uint32_t value, const std::string& name);
    static void PutTable(std::vector<uint8_t>& out, const std::vector<uint32_t>& frameCounts);
    static void PutFrame(std::vector<uint8_t>& out, uint32_t type, uint32_t frame, const std::string& texture);
    // The text and the NUL after it, unless withNul is false.
    static void PutEmitterData(std::vector<uint8_t>& out, const std::string& text, bool withNul = true);
    static void PutEnd(std::vector<uint8_t>& out);
};

} // namespace MptTool
