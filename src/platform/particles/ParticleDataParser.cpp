/*
 * Turns emitter text into a list of checked definitions by recursive descent: a header and
 * version, then emitter blocks that hold particle type blocks. The block parsers pull words from
 * NextToken, which walks _text with _pos and _line, and the Read helpers turn value words into
 * range-checked numbers. A fault travels up as false, with its first message kept in _error. A
 * definition joins _emitters once its block is closed, and a failed parse empties the list, so a
 * caller gets a whole result or none.
 */
#include "platform/particles/ParticleDataParser.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace Platform {

namespace {

constexpr std::string_view kHeader = "corvane-particles";
constexpr int kVersion = 1;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Control bytes other than whitespace never belong in the text; refusing them
// keeps binary garbage from being read as names.
bool IsControl(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u < 0x20 && !IsSpace(c)) || u == 0x7F;
}

// FNV-1a in 64 bits over the bytes of the name. It is the seed of an emitter that gives none, so
// the same name leads to the same seed from run to run.
std::uint64_t HashName(std::string_view name) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001B3ull;
    }
    return h;
}

} // namespace

bool ParticleDataParser::Parse(const char* data) {
    if (data == nullptr) {
        _emitters.clear();
        return Fail("no data");
    }
    // Looks one byte past the cap, so 1048576 bytes followed by a NUL still pass, while a result
    // of 1048577 means that no NUL was found in time.
    std::size_t size = strnlen(data, kMaxDataBytes + 1);
    if (size > kMaxDataBytes) {
        _emitters.clear();
        return Fail("data is not NUL-terminated within 1 MiB");
    }
    return Parse(std::string_view(data, size));
}

// Tokens are views into the caller's text, which must stay in place until this returns. Names are
// copied into the definitions, so the emitters do not depend on it afterwards.
bool ParticleDataParser::Parse(std::string_view text) {
    _emitters.clear();
    _error.clear();
    _pos = 0;
    _line = 1;
    _lexError = false;
    if (text.size() > kMaxDataBytes) {
        return Fail("data larger than 1 MiB");
    }
    _text = text;
    if (!ParseAll()) {
        _emitters.clear();
        return false;
    }
    return true;
}

bool ParticleDataParser::ParseAll() {
    std::string_view word;
    if (!ExpectWord(word, "header") || word != kHeader) {
        return _lexError ? false : Fail("missing header 'corvane-particles'");
    }
    int version = 0;
    if (!ReadInt(version, 0, 1000000, "version")) {
        return false;
    }
    if (version != kVersion) {
        return Fail("unsupported version " + std::to_string(version));
    }
    for (;;) {
        // The text may end here, between blocks, so a header and version alone parse into an empty
        // list. After a lexical fault the invalid token ends the loop too, but as a failure.
        Token token = NextToken();
        if (!token.valid) {
            return !_lexError;
        }
        if (token.quoted || token.text != "emitter") {
            return Fail("unknown key '" + std::string(token.text) + "'");
        }
        if (!ParseEmitter()) {
            return false;
        }
    }
}

bool ParticleDataParser::ParseEmitter() {
    if (static_cast<int>(_emitters.size()) >= kMaxEmitters) {
        return Fail("more than 256 emitters");
    }
    Token name = NextToken();
    if (!name.valid) {
        return _lexError ? false : Fail("emitter without a name");
    }
    if (name.text.empty() || name.text.size() > kMaxNameBytes) {
        return Fail("emitter name empty or longer than 128 bytes");
    }
    for (const EmitterDefinition& other : _emitters) {
        if (other.name == name.text) {
            return Fail("emitter '" + other.name + "' defined twice");
        }
    }
    EmitterDefinition emitter;
    emitter.name = std::string(name.text);
    emitter.seed = HashName(name.text);
    std::vector<std::string_view> seen;
    for (;;) {
        Token token = NextToken();
        if (!token.valid) {
            return _lexError ? false : Fail("emitter '" + emitter.name + "' has no 'end'");
        }
        // A quoted word becomes the empty key, which matches no keyword, so 'end' in quotes does
        // not close the block but fails below as an unknown key.
        std::string_view key = token.quoted ? std::string_view() : token.text;
        if (key != "type" && !MarkSeen(seen, key)) {
            return false;
        }
        if (key == "end") {
            break;
        } else if (key == "type") {
            // Reads through the type's own 'end', so the next 'end' met in this loop closes the
            // emitter.
            if (!ParseType(emitter)) {
                return false;
            }
            continue;
        } else if (key == "duration") {
            if (!ReadFloat(emitter.durationSec, kMinDurationSec, kMaxDurationSec, "duration")) {
                return false;
            }
        } else if (key == "seed") {
            int seed = 0;
            if (!ReadInt(seed, 0, 2147483647, "seed")) {
                return false;
            }
            emitter.seed = static_cast<std::uint64_t>(seed);
        } else if (key == "shape") {
            std::string_view kind;
            if (!ExpectWord(kind, "shape")) {
                return false;
            }
            if (kind == "point") {
                emitter.shape = EmitterDefinition::Shape::Point;
            } else if (kind == "rect") {
                emitter.shape = EmitterDefinition::Shape::Rectangle;
                // A rectangle takes two numbers, width then height; a circle takes one and a point
                // none. A surplus number would be read as the next key and refused.
                if (!ReadFloat(emitter.shapeWidth, 0.0f, 4096.0f, "shape") ||
                    !ReadFloat(emitter.shapeHeight, 0.0f, 4096.0f, "shape")) {
                    return false;
                }
            } else if (kind == "circle") {
                emitter.shape = EmitterDefinition::Shape::Circle;
                if (!ReadFloat(emitter.shapeWidth, 0.0f, 4096.0f, "shape")) {
                    return false;
                }
            } else {
                return Fail("unknown shape '" + std::string(kind) + "'");
            }
        } else {
            return Fail("unknown key '" + std::string(token.text) + "'");
        }
    }
    if (emitter.types.empty()) {
        return Fail("emitter '" + emitter.name + "' has no particle type");
    }
    _emitters.push_back(std::move(emitter));
    return true;
}

bool ParticleDataParser::ParseType(EmitterDefinition& emitter) {
    if (static_cast<int>(emitter.types.size()) >= kMaxTypes) {
        return Fail("more than 8 particle types");
    }
    // Starts from the defaults of the struct, which stand for the keys the block leaves out.
    EmitterDefinition::Type type;
    std::vector<std::string_view> seen;
    for (;;) {
        Token token = NextToken();
        if (!token.valid) {
            return _lexError ? false : Fail("particle type has no 'end'");
        }
        if (token.quoted) {
            return Fail("unknown key '" + std::string(token.text) + "'");
        }
        if (token.text == "end") {
            break;
        }
        if (!MarkSeen(seen, token.text) || !ParseTypeKey(token.text, type)) {
            return false;
        }
    }
    // Built after the block is closed because 'frames' and 'aspect' may come in either order.
    type.frames.resize(static_cast<std::size_t>(type.frameCount));
    for (int i = 0; i < type.frameCount; ++i) {
        EmitterDefinition::TextureFrame& frame = type.frames[static_cast<std::size_t>(i)];
        frame.index = i;
        // The longer side of the quad is the particle size.
        frame.width = type.aspect >= 1.0f ? 1.0f : type.aspect;
        // Aspect 2 gives a frame 1 wide and 0.5 high; aspect 0.5 gives one 0.5 wide and 1 high.
        frame.height = type.aspect >= 1.0f ? 1.0f / type.aspect : 1.0f;
    }
    emitter.types.push_back(std::move(type));
    return true;
}

bool ParticleDataParser::ParseTypeKey(std::string_view key, EmitterDefinition::Type& type) {
    if (key == "intensive") {
        int flag = 0;
        if (!ReadInt(flag, 0, 1, "intensive")) {
            return false;
        }
        type.intensive = flag != 0;
        return true;
    }
    if (key == "frames") {
        if (!ReadInt(type.frameCount, 1, kMaxFrames, "frames")) {
            return false;
        }
        std::string_view mode;
        if (!ExpectWord(mode, "frames")) {
            return false;
        }
        if (mode == "fixed") {
            type.frameMode = EmitterDefinition::FrameMode::Fixed;
        } else if (mode == "random") {
            type.frameMode = EmitterDefinition::FrameMode::Random;
        } else if (mode == "cycle") {
            type.frameMode = EmitterDefinition::FrameMode::Cycle;
            // This mode takes a third value, as in 'frames 8 cycle 0.05'. The lower bound limits
            // the emitter's division of age by period: 600 s of life at 0.001 s make about 600000
            // steps.
            return ReadFloat(type.framePeriodSec, 0.001f, 3600.0f, "frames");
        } else {
            return Fail("unknown frame mode '" + std::string(mode) + "'");
        }
        return true;
    }
    if (key == "aspect") {
        return ReadFloat(type.aspect, 0.01f, 100.0f, "aspect");
    }
    if (key == "burst") {
        return ReadInt(type.burst, 0, kMaxBurst, "burst");
    }
    if (key == "rate") {
        return ReadFloat(type.ratePerSec, 0.0f, kMaxRatePerSec, "rate");
    }
    if (key == "life") {
        // The lower bound is above zero because the emitter divides the age by the life.
        return ReadRange(type.lifeSec, kMinLifeSec, kMaxLifeSec, "life");
    }
    if (key == "speed") {
        return ReadRange(type.speed, -10000.0f, 10000.0f, "speed");
    }
    if (key == "direction") {
        return ReadRange(type.directionDeg, -3600.0f, 3600.0f, "direction");
    }
    if (key == "gravity") {
        return ReadFloat(type.gravityX, -100000.0f, 100000.0f, "gravity") &&
               ReadFloat(type.gravityY, -100000.0f, 100000.0f, "gravity");
    }
    if (key == "size") {
        return ReadFloat(type.sizeStart, 0.0f, 4096.0f, "size") &&
               ReadFloat(type.sizeEnd, 0.0f, 4096.0f, "size");
    }
    if (key == "spin") {
        return ReadRange(type.spinDegPerSec, -36000.0f, 36000.0f, "spin");
    }
    if (key == "angle") {
        return ReadRange(type.angleDeg, -3600.0f, 3600.0f, "angle");
    }
    if (key == "color") {
        return ReadColour(type.colourStart, "color") && ReadColour(type.colourEnd, "color");
    }
    return Fail("unknown key '" + std::string(key) + "'");
}

// Returns an invalid token both at the end of the text and after a lexical fault; _lexError tells
// the two apart. The fault sticks, so later calls yield nothing more until Parse resets it.
ParticleDataParser::Token ParticleDataParser::NextToken() {
    Token token;
    if (_lexError) {
        return token;
    }
    while (_pos < _text.size()) {
        char c = _text[_pos];
        // Lines are counted here alone: a bare word stops before the newline and a quoted name may
        // not contain one. A comment also leaves its newline for the next turn of the loop.
        if (c == '\n') {
            ++_line;
            ++_pos;
        } else if (IsSpace(c)) {
            ++_pos;
        } else if (c == '#') {
            while (_pos < _text.size() && _text[_pos] != '\n') {
                ++_pos;
            }
        } else {
            break;
        }
    }
    if (_pos >= _text.size()) {
        return token;
    }
    std::size_t start = _pos;
    if (_text[_pos] == '"') {
        ++_pos;
        start = _pos;
        while (_pos < _text.size() && _text[_pos] != '"') {
            // The newline needs its own test because IsControl lets whitespace through; spaces and
            // tabs are therefore part of the name.
            if (_text[_pos] == '\n' || IsControl(_text[_pos]) || _text[_pos] == '\0') {
                _lexError = true;
                Fail("unterminated or broken quoted name");
                return token;
            }
            ++_pos;
        }
        if (_pos >= _text.size()) {
            _lexError = true;
            Fail("unterminated quoted name");
            return token;
        }
        token.text = _text.substr(start, _pos - start);
        token.quoted = true;
        ++_pos;
    } else {
        // A quote or '#' ends a bare word even without a space before it: a"b" gives the word a,
        // then the quoted b.
        while (_pos < _text.size() && !IsSpace(_text[_pos]) && _text[_pos] != '#' &&
               _text[_pos] != '"') {
            if (IsControl(_text[_pos]) || _text[_pos] == '\0') {
                _lexError = true;
                Fail("control character in the text");
                return token;
            }
            ++_pos;
        }
        token.text = _text.substr(start, _pos - start);
    }
    token.valid = true;
    return token;
}

// The quoted flag is dropped, so a value may stand in quotes. On failure the caller's word stays
// as it was.
bool ParticleDataParser::ExpectWord(std::string_view& word, const char* what) {
    Token token = NextToken();
    if (!token.valid) {
        return _lexError ? false : Fail(std::string("missing value for '") + what + "'");
    }
    word = token.text;
    return true;
}

bool ParticleDataParser::ReadFloat(float& value, float lo, float hi, const char* key) {
    std::string_view word;
    if (!ExpectWord(word, key)) {
        return false;
    }
    float parsed = 0.0f;
    const char* end = word.data() + word.size();
    // The fixed format refuses exponents: in '1e3' the scan stops at the 'e', before the end of
    // the word. from_chars does accept 'nan', which would pass both range comparisons, hence the
    // test for a finite number.
    auto [ptr, ec] = std::from_chars(word.data(), end, parsed, std::chars_format::fixed);
    if (ec != std::errc() || ptr != end || !std::isfinite(parsed) || parsed < lo || parsed > hi) {
        return Fail(std::string("bad number '") + std::string(word) + "' for '" + key + "'");
    }
    value = parsed;
    return true;
}

bool ParticleDataParser::ReadInt(int& value, int lo, int hi, const char* key) {
    std::string_view word;
    if (!ExpectWord(word, key)) {
        return false;
    }
    long long parsed = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, parsed);
    if (ec != std::errc() || ptr != end || parsed < lo || parsed > hi) {
        return Fail(std::string("bad number '") + std::string(word) + "' for '" + key + "'");
    }
    value = static_cast<int>(parsed);
    return true;
}

bool ParticleDataParser::ReadRange(EmitterDefinition::Range& range, float lo, float hi,
                                   const char* key) {
    // Read into a copy, so the caller's range keeps its old values on failure. Equal ends are
    // allowed and fix the value.
    EmitterDefinition::Range parsed;
    if (!ReadFloat(parsed.min, lo, hi, key) || !ReadFloat(parsed.max, lo, hi, key)) {
        return false;
    }
    if (parsed.min > parsed.max) {
        return Fail(std::string("range of '") + key + "' runs backwards");
    }
    range = parsed;
    return true;
}

bool ParticleDataParser::ReadColour(std::uint32_t& value, const char* key) {
    std::string_view word;
    if (!ExpectWord(word, key)) {
        return false;
    }
    std::uint32_t parsed = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, parsed, 16);
    // Eight digits are required, so the alpha cannot be left out: FF8000 fails, while 80FF0000 is
    // red at alpha 0x80. A '0x' prefix stops the scan at the 'x' and fails too.
    if (word.size() != 8 || ec != std::errc() || ptr != end) {
        return Fail(std::string("bad colour '") + std::string(word) + "' for '" + key +
                    "' (eight hex digits, AARRGGBB)");
    }
    value = parsed;
    return true;
}

// A key given twice in one block is almost always a slip in hand-written data.
bool ParticleDataParser::MarkSeen(std::vector<std::string_view>& seen, std::string_view key) {
    for (std::string_view other : seen) {
        if (other == key) {
            return Fail("key '" + std::string(key) + "' given twice");
        }
    }
    seen.push_back(key);
    return true;
}

// Returns false so that callers can pass it straight on. The first message wins, so callers
// further out cannot cover the cause. The line is where scanning stands: a missing 'end' is
// reported on the last line of the text.
bool ParticleDataParser::Fail(const std::string& message) {
    if (_error.empty()) {
        _error = "line " + std::to_string(_line) + ": " + message;
    }
    return false;
}

} // namespace Platform
