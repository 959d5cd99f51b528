#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SoundTool {

// One partial of a sound: a sine at a frequency with a peak amplitude, a
// linear rise over attackSec and fall over releaseSec, and a place between the
// left (-1) and right (1) channel.
struct Tone {
    double frequency = 440.0;
    double amplitude = 0.5;
    double attackSec = 0.0;
    double releaseSec = 0.0;
    double pan = 0.0;
};

// A sound as its text source describes it. A looping sound joins its end to
// its start without a click: every tone is tuned to whole cycles over the
// length and keeps its full level throughout.
struct SoundSpec {
    std::string name;  // may hold a folder: "music/theme_a"
    double seconds = 1.0;
    uint32_t rate = 22050;
    uint32_t channels = 1;
    bool loop = false;
    std::vector<Tone> tones;
    // Damage done to the written file, for test fixtures: cut it after this
    // many bytes (0: whole), and invert the byte at each offset.
    uint32_t cutAfter = 0;
    std::vector<uint32_t> damage;
    // Instead of Vorbis, an Ogg stream of one packet holding this text.
    std::string otherStream;
};

// Reads a text source:
//   # comment
//   sound NAME SECONDS RATE CHANNELS [loop]      (1 to 8 channels; the game plays 1 or 2)
//   tone FREQUENCY AMPLITUDE [ATTACK RELEASE [PAN]]
//   cut BYTES | damage OFFSET | other TEXT
//   end
// False with *error set ("file:line: why") on the first fault.
bool ParseSoundSource(const std::string& text, const std::string& origin, std::vector<SoundSpec>* sounds,
                      std::string* error);

// The frames of the sound, interleaved 16-bit samples scaled into -1..1.
std::vector<float> Synthesize(const SoundSpec& sound);

// The sound as an Ogg Vorbis file (or its damaged or foreign variant), with a
// serial number from its name so that builds repeat byte for byte.
std::vector<uint8_t> EncodeOgg(const SoundSpec& sound);

} // namespace SoundTool
