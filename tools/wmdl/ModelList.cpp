/*
 * Turns a text list of models into binary model files. ParseModelList walks the list line by line,
 * filling one ModelSource at a time and handing it to FinishModel when the next "model" line or
 * the end of the text closes it. WriteModel then lays one ModelSource out as bytes through
 * LittleEndianOut. The completeness and mask checks run only while parsing, so WriteModel relies
 * on its input having passed through there.
 */
#include "wmdl/ModelList.h"

#include "io/PathComponent.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <sstream>

namespace Wmdl {

namespace {

const char* const kModelListHeader = "corvane-models 1";

// The writer's own little-endian output: the tool does not depend on the
// machine's byte order.
class LittleEndianOut {
public:
    void U16(uint16_t v) {
        _bytes.push_back(static_cast<char>(v & 0xFF));
        _bytes.push_back(static_cast<char>(v >> 8));
    }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; i++) {
            _bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    }
    // The bit pattern is copied, not the value converted: 1.0f becomes 0x3F800000 and goes out as
    // 00 00 80 3F.
    void F32(float f) {
        uint32_t v;
        std::memcpy(&v, &f, sizeof(v));
        U32(v);
    }
    // The first character is the most significant byte of the value.
    void Tag(const char (&code)[5]) {
        // U32 puts the lowest byte first, so a tag appears reversed in the file: "WMDL" is
        // 0x574D444C and is stored as the characters L, D, M, W. The unsigned char casts keep a
        // character above 0x7F from sign-extending over the other bytes.
        U32(static_cast<uint32_t>(static_cast<unsigned char>(code[0])) << 24 |
            static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 16 |
            static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 8 |
            static_cast<uint32_t>(static_cast<unsigned char>(code[3])));
    }
    // A 16-bit byte count followed by the characters, with no terminator.
    void Text(const std::string& text) {
        U16(static_cast<uint16_t>(text.size()));
        _bytes += text;
    }
    const std::string& Bytes() const { return _bytes; }

private:
    std::string _bytes;
};

// Reads exactly count numbers and nothing after them.
bool ReadNumbers(std::istringstream& in, float* values, int count) {
    for (int i = 0; i < count; i++) {
        // The finite test also keeps NaN out, which would slip through callers' range checks
        // because comparisons with it are false.
        if (!(in >> values[i]) || !std::isfinite(values[i])) {
            return false;
        }
    }
    std::string rest;
    // Trailing spaces are fine, but any further word fails the line, even one starting with '#':
    // comments need a line of their own.
    return !(in >> rest);
}

// Masks hold one pixel per screen unit: a clickable model's size on screen
// must be its uv size in texture pixels.
bool MatchesMask(const ModelSource& model, std::string& what) {
    // Both sizes are bounding-box extents, so corner order and mirrored uvs do not matter. Points
    // and uvs must already be set.
    float minX = model.points[0][0], maxX = minX, minY = model.points[0][1], maxY = minY;
    float minU = model.uvs[0][0], maxU = minU, minV = model.uvs[0][1], maxV = minV;
    for (int i = 1; i < 4; i++) {
        minX = std::fmin(minX, model.points[i][0]);
        maxX = std::fmax(maxX, model.points[i][0]);
        minY = std::fmin(minY, model.points[i][1]);
        maxY = std::fmax(maxY, model.points[i][1]);
        minU = std::fmin(minU, model.uvs[i][0]);
        maxU = std::fmax(maxU, model.uvs[i][0]);
        minV = std::fmin(minV, model.uvs[i][1]);
        maxV = std::fmax(maxV, model.uvs[i][1]);
    }
    const float maskWidth = (maxU - minU) * static_cast<float>(model.textureWidth);
    const float maskHeight = (maxV - minV) * static_cast<float>(model.textureHeight);
    // Half a unit of slack absorbs rounding. With uvs 0 to 0.5 on a 256-pixel texture the mask is
    // 128 wide: a model 128.4 wide passes, one 128.5 wide does not.
    if (std::fabs(maskWidth - (maxX - minX)) < 0.5f && std::fabs(maskHeight - (maxY - minY)) < 0.5f) {
        return true;
    }
    std::ostringstream text;
    text << "the model is " << (maxX - minX) << " x " << (maxY - minY) << " on screen but its mask is "
         << maskWidth << " x " << maskHeight << " pixels";
    what = text.str();
    return false;
}

// A model is complete once its list moves on: every required line given.
bool FinishModel(const ModelSource& model, bool hasGeometry, bool hasUVs, std::string& what) {
    if (model.texture.empty()) {
        what = "model '" + model.name + "' has no texture line";
        return false;
    }
    if (!hasGeometry) {
        what = "model '" + model.name + "' has no rect or points line";
        return false;
    }
    if (!hasUVs) {
        what = "model '" + model.name + "' has no uv line";
        return false;
    }
    // Comes last because the measurement means nothing until geometry and uvs have been given.
    if (model.clickable && !MatchesMask(model, what)) {
        what = "model '" + model.name + "': " + what;
        return false;
    }
    return true;
}

} // namespace

// Finished models are appended to the vector, which is not cleared first. Duplicate names are
// looked for within this one text only.
bool ParseModelList(const std::string& text, const std::string& source, std::vector<ModelSource>& models,
                    std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    bool headerSeen = false;
    bool open = false;
    bool hasGeometry = false;
    bool hasUVs = false;
    std::set<std::string> names;
    ModelSource model;
    std::string what;
    // The line is a parameter because an incomplete model is reported at its own "model" line, not
    // at the later line where the gap was noticed.
    auto fail = [&](int at, const std::string& message) {
        error = source + ":" + std::to_string(at) + ": " + message;
        return false;
    };
    while (std::getline(lines, line)) {
        lineNumber++;
        // getline leaves the '\r' of a CRLF ending in place, and the exact header comparison below
        // would fail on it.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::istringstream in(line);
        std::string keyword;
        if (!(in >> keyword) || keyword[0] == '#') {
            continue;
        }
        if (!headerSeen) {
            // The whole line is compared, so indentation or trailing spaces are refused. Blank and
            // '#' lines may come before it.
            if (line != kModelListHeader) {
                return fail(lineNumber, std::string("the list must begin with \"") + kModelListHeader + "\"");
            }
            headerSeen = true;
            continue;
        }
        if (keyword == "model") {
            if (open) {
                if (!FinishModel(model, hasGeometry, hasUVs, what)) {
                    return fail(model.line, what);
                }
                // Stored before the new line is checked, so a bad name here does not lose the
                // model before it.
                models.push_back(model);
            }
            // Resetting everything keeps colour, position or clickable from carrying over to a
            // model that omits them.
            model = ModelSource();
            model.line = lineNumber;
            std::string rest;
            if (!(in >> model.name) || (in >> rest)) {
                return fail(lineNumber, "model needs exactly one name");
            }
            if (!IO::PathComponent::IsSafePath(model.name.c_str())) {
                return fail(lineNumber, "the model name '" + model.name + "' would leave the model folder");
            }
            if (!names.insert(model.name).second) {
                return fail(lineNumber, "the model '" + model.name + "' is listed twice");
            }
            open = true;
            hasGeometry = false;
            hasUVs = false;
            continue;
        }
        if (!open) {
            return fail(lineNumber, "'" + keyword + "' before the first model line");
        }
        if (keyword == "texture") {
            std::string rest;
            if (!(in >> model.texture) || (in >> rest)) {
                return fail(lineNumber, "texture needs exactly one name");
            }
        } else if (keyword == "rect") {
            float r[4];
            if (!ReadNumbers(in, r, 4) || r[2] <= 0.0f || r[3] <= 0.0f) {
                return fail(lineNumber, "rect needs x y w h with a positive size");
            }
            // Y grows downwards: "rect 10 20 30 40" gives (10,20), (40,20), (40,60), (10,60). A
            // later rect or points line in the same model replaces these corners.
            const float corners[4][2] = {{r[0], r[1]}, {r[0] + r[2], r[1]}, {r[0] + r[2], r[1] + r[3]},
                                         {r[0], r[1] + r[3]}};
            for (int i = 0; i < 4; i++) {
                model.points[i][0] = corners[i][0];
                model.points[i][1] = corners[i][1];
                model.points[i][2] = 0.0f;
            }
            hasGeometry = true;
        } else if (keyword == "points") {
            float p[8];
            if (!ReadNumbers(in, p, 8)) {
                return fail(lineNumber, "points needs four corners x y (TL, TR, BR, BL)");
            }
            for (int i = 0; i < 4; i++) {
                model.points[i][0] = p[2 * i];
                model.points[i][1] = p[2 * i + 1];
                model.points[i][2] = 0.0f;
            }
            hasGeometry = true;
        } else if (keyword == "uv") {
            float u[4];
            if (!ReadNumbers(in, u, 4)) {
                return fail(lineNumber, "uv needs u0 v0 u1 v1");
            }
            // The range is checked but not the order: u0 greater than u1 is accepted and mirrors
            // the texture.
            for (float value : u) {
                if (value < 0.0f || value > 1.0f) {
                    return fail(lineNumber, "texture coordinates lie in [0, 1]");
                }
            }
            // Two opposite corners expand to four in the order of the points, so "uv 0 0 0.5 1"
            // gives (0,0), (0.5,0), (0.5,1), (0,1).
            const float corners[4][2] = {{u[0], u[1]}, {u[2], u[1]}, {u[2], u[3]}, {u[0], u[3]}};
            std::memcpy(model.uvs, corners, sizeof(corners));
            hasUVs = true;
        } else if (keyword == "colour") {
            if (!ReadNumbers(in, model.colour, 4)) {
                return fail(lineNumber, "colour needs r g b a");
            }
        } else if (keyword == "position") {
            if (!ReadNumbers(in, model.position, 2)) {
                return fail(lineNumber, "position needs x y");
            }
        } else if (keyword == "clickable") {
            float size[2];
            // The bounds are tested before the casts to int, which then cannot overflow. A
            // fraction is accepted and dropped: 256.9 becomes 256.
            if (!ReadNumbers(in, size, 2) || size[0] < 1.0f || size[1] < 1.0f || size[0] > 16384.0f ||
                size[1] > 16384.0f) {
                return fail(lineNumber, "clickable needs the texture's width and height in pixels");
            }
            model.clickable = true;
            model.textureWidth = static_cast<int>(size[0]);
            model.textureHeight = static_cast<int>(size[1]);
        } else {
            return fail(lineNumber, "unknown line '" + keyword + "'");
        }
    }
    // Empty text ends here with line number 0. A header with no models after it is valid and adds
    // nothing.
    if (!headerSeen) {
        return fail(lineNumber, std::string("the list must begin with \"") + kModelListHeader + "\"");
    }
    // No "model" line follows the last model, so it is checked and stored here.
    if (open) {
        if (!FinishModel(model, hasGeometry, hasUVs, what)) {
            return fail(model.line, what);
        }
        models.push_back(model);
    }
    return true;
}

// The result is 168 bytes plus the lengths of the two names. The clickable flag, texture size and
// list line are not written; they serve only the parser's checks and messages.
std::string WriteModel(const ModelSource& model) {
    LittleEndianOut out;
    out.Tag("WMDL");
    out.U32(1);
    out.Tag(">WMD");
    out.U32(0);
    out.Text(model.name);
    out.Tag("STNM");
    out.Text(model.texture);
    out.Tag("WCLR");
    for (float c : model.colour) {
        out.F32(c);
    }
    out.Tag("WPTS");
    out.U16(4);
    for (const auto& p : model.points) {
        out.F32(p[0]);
        out.F32(p[1]);
        out.F32(p[2]);
        // Points go out as four floats, the last fixed at 1, though ModelSource holds three.
        out.F32(1.0f);
    }
    out.Tag("WUVS");
    out.U16(4);
    for (const auto& uv : model.uvs) {
        out.F32(uv[0]);
        out.F32(uv[1]);
    }
    out.Tag("POSI");
    out.F32(model.position[0]);
    out.F32(model.position[1]);
    out.Tag("<WMD");
    return out.Bytes();
}

} // namespace Wmdl
