/*
 * Turns a line-based description into sound specs, renders each spec as a sum of sine tones and
 * packs the samples into Ogg bytes held in memory. ParseSoundSource does the range checks that the
 * later stages rely on, so a spec built by hand has to keep the same limits. EncodeOgg runs last:
 * it picks the Vorbis or the single-packet path, then applies the requested damage and cut.
 * Nothing is kept between calls, and the stream's serial number depends on the sound's name alone.
 */
#include "sound/SoundSource.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

namespace SoundTool {

namespace {

constexpr double kSoundToolPi = 3.14159265358979323846;
// The cap counts frames per channel, 28,800,000 in all, whatever the rate. It bounds the buffer
// that Synthesize allocates.
constexpr uint32_t kSoundToolMaxFrames = 48000u * 600u;

bool SoundToolValidName(const std::string& name) {
    // Folders inside a name stay legal, so "music/theme_a" passes. Two dots in a row are refused
    // anywhere, even in "a..b".
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos ||
        name.find('\\') != std::string::npos) {
        return false;
    }
    return true;
}

// An FNV-1a hash of the name; the 32-bit product is meant to wrap. Clearing the top bit keeps the
// value non-negative when it is cast to the int that libogg takes.
uint32_t SoundToolSerial(const std::string& name) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : name) {
        hash = (hash ^ c) * 16777619u;
    }
    return hash & 0x7fffffff;
}

// libogg keeps a page's header and body in two buffers owned by the stream, which its next call
// may reuse, so both are copied out at once.
void SoundToolAppendPage(const ogg_page& page, std::vector<uint8_t>& out) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

// Works as a small state machine: open is null between sounds and points at the current one inside
// a block. Results are appended without clearing *sounds, and after a failure the entries read so
// far stay there.
bool ParseSoundSource(const std::string& text, const std::string& origin, std::vector<SoundSpec>* sounds,
                      std::string* error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    SoundSpec* open = nullptr;
    // Reads the line number by reference, so each message carries the line being handled at that
    // moment.
    auto fail = [&](const std::string& why) {
        *error = origin + ":" + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        // Word extraction skips a carriage return as white space, but "other" takes the rest of
        // the line as it is and would keep it.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word[0] == '#') {
            continue;
        }
        if (word == "sound") {
            if (open != nullptr) {
                return fail("'sound' before the 'end' of the previous sound");
            }
            SoundSpec sound;
            std::string flag;
            if (!(words >> sound.name >> sound.seconds >> sound.rate >> sound.channels)) {
                return fail("expected: sound NAME SECONDS RATE CHANNELS [loop]");
            }
            if (words >> flag) {
                if (flag != "loop") {
                    return fail("unknown flag '" + flag + "'");
                }
                sound.loop = true;
            }
            if (!SoundToolValidName(sound.name)) {
                return fail("bad sound name '" + sound.name + "'");
            }
            // The negated comparison also turns away NaN. The length is multiplied as a double, so
            // a huge value fails the test instead of wrapping.
            if (sound.rate < 8000 || sound.rate > 48000 || sound.channels < 1 || sound.channels > 8 ||
                !(sound.seconds > 0.0) || sound.seconds * sound.rate > kSoundToolMaxFrames) {
                return fail("rate 8000..48000, 1 to 8 channels, up to 10 minutes");
            }
            sounds->push_back(sound);
            // The pointer holds only while the vector does not grow. That is kept because another
            // "sound" is refused until "end" has cleared it.
            open = &sounds->back();
        } else if (open == nullptr) {
            return fail("'" + word + "' outside a sound");
        } else if (word == "tone") {
            Tone tone;
            if (!(words >> tone.frequency >> tone.amplitude)) {
                return fail("expected: tone FREQUENCY AMPLITUDE [ATTACK RELEASE [PAN]]");
            }
            // Attack and release come as a pair, and a pan can only follow both. Left out, each
            // keeps its default of 0.
            if (words >> tone.attackSec) {
                if (!(words >> tone.releaseSec)) {
                    return fail("a tone's attack needs its release");
                }
                words >> tone.pan;
            }
            // A tone may reach at most half the sample rate, beyond which it would alias: at 22050
            // the limit is 11025 Hz.
            if (!(tone.frequency > 0.0) || tone.frequency * 2 > open->rate || tone.amplitude < 0.0 ||
                tone.amplitude > 1.0 || tone.attackSec < 0.0 || tone.releaseSec < 0.0 || tone.pan < -1.0 ||
                tone.pan > 1.0) {
                return fail("tone out of range");
            }
            open->tones.push_back(tone);
        } else if (word == "cut") {
            // Zero is refused because cutAfter uses 0 to mean the whole file.
            if (!(words >> open->cutAfter) || open->cutAfter == 0) {
                return fail("expected: cut BYTES");
            }
        } else if (word == "damage") {
            uint32_t offset = 0;
            if (!(words >> offset)) {
                return fail("expected: damage OFFSET");
            }
            open->damage.push_back(offset);
        } else if (word == "other") {
            // Drops the spaces before the text, while those inside and after it are kept.
            std::getline(words >> std::ws, open->otherStream);
            if (open->otherStream.empty()) {
                return fail("expected: other TEXT");
            }
        } else if (word == "end") {
            // A block without tones is accepted and gives silence.
            open = nullptr;
        } else {
            return fail("unknown word '" + word + "'");
        }
    }
    if (open != nullptr) {
        return fail("sound '" + open->name + "' has no 'end'");
    }
    return true;
}

// Adds every tone into one interleaved buffer, where channel c of frame i sits at i * channels +
// c. A length that rounds to zero frames gives an empty vector.
std::vector<float> Synthesize(const SoundSpec& sound) {
    const uint32_t frames = static_cast<uint32_t>(std::lround(sound.seconds * sound.rate));
    std::vector<float> samples(static_cast<size_t>(frames) * sound.channels, 0.0f);
    for (const Tone& tone : sound.tones) {
        double frequency = tone.frequency;
        if (sound.loop) {
            // Whole cycles over the length: the last sample runs into the first.
            const double cycles = std::max(1.0, std::round(frequency * frames / sound.rate));
            // Uses the rounded frame count, since that is the length that really repeats. For
            // example, 440.3 Hz over 22050 frames at 22050 Hz becomes 440 cycles, so 440 Hz. The
            // minimum of one cycle keeps a very low tone from becoming silence.
            frequency = cycles * sound.rate / frames;
        }
        // Panning only turns down the far side: 0.5 gives left 0.5 and right 1.0, and the centre
        // leaves both at full level. A mono sound ignores the pan.
        const double left = sound.channels == 2 ? std::min(1.0, 1.0 - tone.pan) : 1.0;
        const double right = std::min(1.0, 1.0 + tone.pan);
        for (uint32_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / sound.rate;
            double level = tone.amplitude;
            if (!sound.loop) {
                if (tone.attackSec > 0.0 && t < tone.attackSec) {
                    level *= t / tone.attackSec;
                }
                // Rise and fall multiply where they overlap. With 0.8 s each in a 1 s sound, the
                // level at 0.5 s is 0.625 * 0.625, about 0.39 of the amplitude.
                const double remaining = sound.seconds - t;
                if (tone.releaseSec > 0.0 && remaining < tone.releaseSec) {
                    level *= std::max(0.0, remaining / tone.releaseSec);
                }
            }
            const double value = level * std::sin(2.0 * kSoundToolPi * frequency * t);
            float* frame = &samples[static_cast<size_t>(i) * sound.channels];
            // Channels past the second (only test fixtures have them) carry the tone unpanned.
            for (uint32_t c = 0; c < sound.channels; ++c) {
                const double gain = c == 0 ? left : (c == 1 ? right : 1.0);
                frame[c] += static_cast<float>(value * gain);
            }
        }
    }
    // Clamps only after all tones are summed: two tones of amplitude 0.7 can peak at 1.4, which is
    // flattened to 1.
    for (float& sample : samples) {
        sample = std::clamp(sample, -1.0f, 1.0f);
    }
    return samples;
}

namespace {

std::vector<uint8_t> SoundToolEncodeOther(const SoundSpec& sound) {
    std::vector<uint8_t> out;
    ogg_stream_state stream;
    ogg_stream_init(&stream, static_cast<int>(SoundToolSerial(sound.name)));
    ogg_packet packet{};
    std::vector<unsigned char> bytes(sound.otherStream.begin(), sound.otherStream.end());
    packet.packet = bytes.data();
    packet.bytes = static_cast<long>(bytes.size());
    // The one packet both begins and ends the stream, so it carries both marks.
    packet.b_o_s = 1;
    packet.e_o_s = 1;
    ogg_stream_packetin(&stream, &packet);
    ogg_page page;
    // Flushing forces the page out however short the packet is; ogg_stream_pageout may wait for
    // more data.
    while (ogg_stream_flush(&stream, &page) != 0) {
        SoundToolAppendPage(page, out);
    }
    ogg_stream_clear(&stream);
    return out;
}

// Runs libvorbis in its required order: settings, comment, analysis state, headers, then audio.
// The result is empty when the encoder rejects the rate and channel count.
std::vector<uint8_t> SoundToolEncodeVorbis(const SoundSpec& sound) {
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, static_cast<long>(sound.channels), static_cast<long>(sound.rate), 0.3f) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "corvane-sound");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, static_cast<int>(SoundToolSerial(sound.name)));

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Vorbis requires audio to start on a fresh page, so the three header packets are flushed out
    // first.
    while (ogg_stream_flush(&stream, &page) != 0) {
        SoundToolAppendPage(page, out);
    }

    const std::vector<float> samples = Synthesize(sound);
    const size_t frames = samples.size() / sound.channels;
    constexpr size_t kChunk = 1024;
    size_t done = 0;
    bool ended = false;
    while (!ended) {
        // Feeds up to 1024 frames per pass and ends with an empty one: 2500 frames go in as 1024,
        // 1024, 452 and 0.
        const size_t n = std::min(kChunk, frames - done);
        if (n == 0) {
            // Zero frames tell the encoder that the input is over, which lets it release its last
            // blocks and mark the final packet.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            // libvorbis wants one array per channel, so the interleaved samples are split here.
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) {
                for (uint32_t c = 0; c < sound.channels; ++c) {
                    buffer[c][i] = samples[(done + i) * sound.channels + c];
                }
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        }
        // The encoder looks ahead, so a chunk may yield no block or several. Each block goes
        // through analysis and bitrate handling before its packets are collected into pages.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    SoundToolAppendPage(page, out);
                    if (ogg_page_eos(&page)) {
                        ended = true;
                    }
                }
            }
        }
        // If the end page has not come out by now, the rest is flushed and the loop stopped, so
        // the end of input is signalled just once.
        if (n == 0 && !ended) {
            while (ogg_stream_flush(&stream, &page) != 0) {
                SoundToolAppendPage(page, out);
            }
            ended = true;
        }
    }
    // Torn down in reverse order, because the block refers to the analysis state and that state to
    // the info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

} // namespace

std::vector<uint8_t> EncodeOgg(const SoundSpec& sound) {
    std::vector<uint8_t> out = sound.otherStream.empty() ? SoundToolEncodeVorbis(sound) : SoundToolEncodeOther(sound);
    // Damage comes before the cut, so offsets count in the whole file. Offsets past its end are
    // ignored, and listing one twice restores the byte: 0x4f becomes 0xb0 and then 0x4f again.
    for (uint32_t offset : sound.damage) {
        if (offset < out.size()) {
            out[offset] = static_cast<uint8_t>(~out[offset]);
        }
    }
    if (sound.cutAfter != 0 && sound.cutAfter < out.size()) {
        out.resize(sound.cutAfter);
    }
    return out;
}

} // namespace SoundTool
