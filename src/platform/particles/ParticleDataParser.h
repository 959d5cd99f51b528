#pragma once

#include "platform/particles/EmitterDefinition.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Reads the emitter data text (see FORMAT.md beside this file) into emitter
// definitions. Every value is range-checked against the caps below, so whatever
// the input, the engine never allocates or loops without bound because of it.
class ParticleDataParser {
public:
    static constexpr std::size_t kMaxDataBytes = 1u << 20;
    static constexpr std::size_t kMaxNameBytes = 128;
    static constexpr int kMaxEmitters = 256;
    static constexpr int kMaxTypes = 8;
    static constexpr int kMaxFrames = 256;
    static constexpr int kMaxBurst = 1000;
    static constexpr float kMaxRatePerSec = 10000.0f;
    static constexpr float kMinDurationSec = 0.01f;
    static constexpr float kMaxDurationSec = 3600.0f;
    static constexpr float kMinLifeSec = 0.01f;
    static constexpr float kMaxLifeSec = 600.0f;

    // Data that ends at its first NUL byte; data without one within
    // kMaxDataBytes is rejected. False on any fault, with Error() naming it and
    // no emitters kept.
    bool Parse(const char* data);
    // The same for a text of known size (a NUL inside it is a fault).
    bool Parse(std::string_view text);

    const std::vector<EmitterDefinition>& Emitters() const { return _emitters; }
    const std::string& Error() const { return _error; }

private:
    struct Token {
        std::string_view text;
        bool quoted = false;
        bool valid = false;
    };

    bool ParseAll();
    bool ParseEmitter();
    bool ParseType(EmitterDefinition& emitter);
    bool ParseTypeKey(std::string_view key, EmitterDefinition::Type& type);

    Token NextToken();
    bool ExpectWord(std::string_view& word, const char* what);
    bool ReadFloat(float& value, float lo, float hi, const char* key);
    bool ReadInt(int& value, int lo, int hi, const char* key);
    bool ReadRange(EmitterDefinition::Range& range, float lo, float hi, const char* key);
    bool ReadColour(std::uint32_t& value, const char* key);
    bool MarkSeen(std::vector<std::string_view>& seen, std::string_view key);
    bool Fail(const std::string& message);

    std::string_view _text;
    std::size_t _pos = 0;
    int _line = 1;
    bool _lexError = false;
    std::vector<EmitterDefinition> _emitters;
    std::string _error;
};

} // namespace Platform
