/*
 * Checks an emitter text against its frame list and joins both into the bytes of one particle
 * file. Pack parses the text, reads the list, proves that the two name the same frames, and only
 * then emits the blocks in file order. The Put functions share no state: they append to the
 * caller's vector, so the order of calls is the layout of the file.
 */
#include "mpt/MptPacker.h"

#include "platform/particles/ParticleDataParser.h"

#include <set>
#include <sstream>
#include <utility>

namespace MptTool {

namespace {

// PutUInt writes the low byte first, so a tag's characters stand in reverse in its number:
// kMptTagEnd, 0x3C4D5054, reaches the file as 54 50 4D 3C, "TPM<".
constexpr uint32_t kMptTagStart = 0x3E4D5054;
constexpr uint32_t kMptTagEnd = 0x3C4D5054;
constexpr uint32_t kMptTagTable = 0x4D544354;
constexpr uint32_t kMptTagFrame = 0x50545452;
constexpr uint32_t kMptTagEmitter = 0x50544252;

// Appends the frames in the order of the list. On failure the frames read so far stay in the
// vector, and error names the line, counted from 1 with blank lines and comments included.
bool MptPackerReadFrames(const std::string& list, std::vector<MptPacker::Frame>& frames, std::string& error) {
    std::istringstream lines(list);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream words(line);
        long long type = 0;
        long long frame = 0;
        std::string texture;
        std::string extra;
        if (!(words >> type)) {
            continue;  // blank or comment
        }
        // Reading one word more catches a texture name with a blank in it: "0 1 particles/star"
        // passes, "0 1 my star" does not.
        if (!(words >> frame >> texture) || (words >> extra)) {
            error = "frame list line " + std::to_string(number) + ": expected TYPE FRAME TEXTURE";
            return false;
        }
        // The numbers were read as long long so that -1 or 70000 still shows here, before the
        // casts to 32 bits below. The limit on the name is what the 16-bit length in PutString can
        // hold.
        if (type < 0 || frame < 0 || type > 0xFFFF || frame > 0xFFFF || texture.size() > 0xFFFF) {
            error = "frame list line " + std::to_string(number) + ": index or name out of range";
            return false;
        }
        frames.push_back({static_cast<uint32_t>(type), static_cast<uint32_t>(frame), texture});
    }
    return true;
}

} // namespace

void MptPacker::PutUInt(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

void MptPacker::PutString(std::vector<uint8_t>& out, const std::string& text) {
    // The length is 16 bits and the copy is cut to that same number, so the prefix matches the
    // bytes behind it. "star" becomes 04 00 73 74 61 72.
    const uint16_t size = static_cast<uint16_t>(text.size());
    out.push_back(static_cast<uint8_t>(size));
    out.push_back(static_cast<uint8_t>(size >> 8));
    out.insert(out.end(), text.begin(), text.begin() + size);
}

// Unlike PutString the length takes 32 bits. data must hold at least size bytes.
void MptPacker::PutBlob(std::vector<uint8_t>& out, const void* data, uint32_t size) {
    PutUInt(out, size);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

void MptPacker::PutHeader(std::vector<uint8_t>& out, uint32_t magic, uint32_t version) {
    PutUInt(out, magic);
    PutUInt(out, version);
}

void MptPacker::PutStart(std::vector<uint8_t>& out, uint32_t value, const std::string& name) {
    PutUInt(out, kMptTagStart);
    PutUInt(out, value);
    PutString(out, name);
}

// The number of types comes first, then one count for each: {3, 1} is written as the tag, 2, 3, 1,
// 16 bytes in all.
void MptPacker::PutTable(std::vector<uint8_t>& out, const std::vector<uint32_t>& frameCounts) {
    PutUInt(out, kMptTagTable);
    PutUInt(out, static_cast<uint32_t>(frameCounts.size()));
    for (uint32_t count : frameCounts) {
        PutUInt(out, count);
    }
}

void MptPacker::PutFrame(std::vector<uint8_t>& out, uint32_t type, uint32_t frame, const std::string& texture) {
    PutUInt(out, kMptTagFrame);
    PutUInt(out, type);
    PutUInt(out, frame);
    PutString(out, texture);
}

void MptPacker::PutEmitterData(std::vector<uint8_t>& out, const std::string& text, bool withNul) {
    PutUInt(out, kMptTagEmitter);
    // Works on a copy, so that the NUL can be added and is counted in the size: a text of 10
    // characters gives a blob of 11 bytes.
    std::string blob = text;
    if (withNul) {
        blob.push_back('\0');
    }
    PutBlob(out, blob.data(), static_cast<uint32_t>(blob.size()));
}

void MptPacker::PutEnd(std::vector<uint8_t>& out) {
    PutUInt(out, kMptTagEnd);
}

bool MptPacker::Pack(const std::string& effectName, const std::string& emitterText, const std::string& frameList,
                     std::vector<uint8_t>& out, std::string& error) {
    // The engine's own parser: what it refuses, the game could never load.
    Platform::ParticleDataParser parser;
    if (!parser.Parse(std::string_view(emitterText))) {
        error = "emitter text: " + parser.Error();
        return false;
    }
    if (parser.Emitters().empty()) {
        error = "emitter text: no emitter";
        return false;
    }
    std::vector<Frame> frames;
    if (!MptPackerReadFrames(frameList, frames, error)) {
        return false;
    }
    // The loader takes the first emitter: the table is sized for it.
    const auto& types = parser.Emitters().front().types;
    std::vector<uint32_t> frameCounts;
    for (const auto& type : types) {
        // The position in frameCounts is the type index that the frame list and the frame blocks
        // use.
        frameCounts.push_back(static_cast<uint32_t>(type.frameCount));
    }
    std::set<std::pair<uint32_t, uint32_t>> named;
    for (const Frame& frame : frames) {
        // The type is tested first, since it indexes frameCounts in the second test. With counts
        // {3, 1}, type 1 has only frame 0, so type 1 frame 1 is refused.
        if (frame.type >= frameCounts.size() || frame.frame >= frameCounts[frame.type]) {
            error = "frame list names type " + std::to_string(frame.type) + " frame " + std::to_string(frame.frame) +
                    ", which the emitter does not have";
            return false;
        }
        // insert reports false when the pair is already in the set.
        if (!named.insert({frame.type, frame.frame}).second) {
            error = "frame list names type " + std::to_string(frame.type) + " frame " + std::to_string(frame.frame) +
                    " twice";
            return false;
        }
    }
    // Every named pair is valid and unique by now, so only gaps remain to be found. Counts {3, 1}
    // ask for 0/0, 0/1, 0/2 and 1/0; a type with no frames asks for none.
    for (uint32_t type = 0; type < frameCounts.size(); ++type) {
        for (uint32_t frame = 0; frame < frameCounts[type]; ++frame) {
            if (named.count({type, frame}) == 0) {
                error = "frame list misses type " + std::to_string(type) + " frame " + std::to_string(frame);
                return false;
            }
        }
    }
    // Cleared only after the last check, so a refused input leaves out unchanged. The frame blocks
    // follow the order of the frame list, not that of the indices.
    out.clear();
    PutHeader(out);
    PutStart(out, 0, effectName);
    PutTable(out, frameCounts);
    for (const Frame& frame : frames) {
        PutFrame(out, frame.type, frame.frame, frame.texture);
    }
    PutEmitterData(out, emitterText);
    PutEnd(out);
    return true;
}

} // namespace MptTool
