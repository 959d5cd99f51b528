/*
 * Mix clears a float sum, lets MixVoice add each playing voice to it, and then saturates the total
 * to 16 bits, so loud voices can cancel out before anything is clipped. The control calls only
 * change fields of a voice, and MixVoice picks them up at the next Mix. Mix holds the mutex for
 * its whole block; MixVoice relies on that and must not lock again, because std::mutex is not
 * recursive.
 */
#include "platform/audio/Mixer.h"

#include "platform/audio/DirectSound.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace Platform::Audio {

namespace {

// 2^-32: turns the low half of a 32.32 position into a fraction, so 0x80000000 becomes 0.5.
constexpr float kFractionScale = 1.0f / 4294967296.0f;

// One frame of a voice's samples as left and right; a mono frame feeds both.
inline void ReadFrame(const Mixer::Samples& samples, std::uint32_t frame, float& left, float& right) {
    // The frame must be below FrameCount(), or this points past the samples.
    const std::uint8_t* p = samples.bytes.data() + std::size_t(frame) * samples.blockAlign;
    if (samples.bitsPerSample == 16) {
        std::int16_t l;
        // memcpy reads the 16-bit value out of byte storage without alignment or aliasing trouble.
        std::memcpy(&l, p, 2);
        left = l;
        if (samples.channels == 2) {
            std::int16_t r;
            std::memcpy(&r, p + 2, 2);
            right = r;
        } else {
            right = left;
        }
        return;
    }
    // 8-bit PCM is unsigned around 128.
    left = float((int(p[0]) - 128) * 256);
    // The factor 256 brings 8-bit samples to the 16-bit scale: 0 gives -32768, 128 gives 0 and 255
    // gives 32512.
    right = samples.channels == 2 ? float((int(p[1]) - 128) * 256) : left;
}

// The limits are tested before rounding, so the cast only sees values that fit: a sum of 40000
// becomes 32767 instead of wrapping negative.
inline std::int16_t Saturate(float value) {
    if (value >= 32767.0f) {
        return 32767;
    }
    if (value <= -32768.0f) {
        return -32768;
    }
    return static_cast<std::int16_t>(std::lrintf(value));
}

} // namespace

Mixer::Mixer(std::uint32_t rate, std::uint16_t channels) : _rate(rate), _channels(channels) {
    assert(rate > 0 && (channels == 1 || channels == 2));
}

// Voices keep their positions in frames of their own samples, so a new rate only changes the step
// MixVoice computes and no voice has to be adjusted.
void Mixer::SetOutputFormat(std::uint32_t rate, std::uint16_t channels) {
    assert(rate > 0 && (channels == 1 || channels == 2));
    std::lock_guard lock(_mutex);
    _rate = rate;
    _channels = channels;
}

std::uint32_t Mixer::GetOutputRate() const {
    std::lock_guard lock(_mutex);
    return _rate;
}

std::uint16_t Mixer::GetOutputChannels() const {
    std::lock_guard lock(_mutex);
    return _channels;
}

// Each voice is its own allocation, so the returned pointer survives growth of _voices. It starts
// stopped at frame 0 with full gain.
Mixer::Voice* Mixer::AddVoice(std::shared_ptr<Samples> samples, std::uint32_t frequency) {
    auto voice = std::make_unique<Voice>();
    voice->samples = std::move(samples);
    voice->frequency = frequency;
    std::lock_guard lock(_mutex);
    _voices.push_back(std::move(voice));
    return _voices.back().get();
}

// Taking the lock means no Mix is still using the voice when it is destroyed. Its share of the
// samples goes with it; duplicates keep theirs.
void Mixer::RemoveVoice(Voice* voice) {
    std::lock_guard lock(_mutex);
    auto it = std::find_if(_voices.begin(), _voices.end(), [voice](const auto& v) { return v.get() == voice; });
    assert(it != _voices.end());
    if (it != _voices.end()) {
        _voices.erase(it);
    }
}

// The position is left alone: a stopped voice resumes where it was, and a playing one only changes
// its looping.
void Mixer::Play(Voice* voice, bool looping) {
    std::lock_guard lock(_mutex);
    voice->playing = true;
    voice->looping = looping;
}

void Mixer::Stop(Voice* voice) {
    std::lock_guard lock(_mutex);
    voice->playing = false;
}

bool Mixer::IsPlaying(const Voice* voice) const {
    std::lock_guard lock(_mutex);
    return voice->playing;
}

void Mixer::SetPosition(Voice* voice, std::uint32_t frame) {
    std::lock_guard lock(_mutex);
    // The frame goes into the high 32 bits and the fraction is cleared.
    voice->position = std::uint64_t(frame) << 32;
}

std::uint32_t Mixer::GetPosition(const Voice* voice) const {
    std::lock_guard lock(_mutex);
    return static_cast<std::uint32_t>(voice->position >> 32);
}

void Mixer::SetFrequency(Voice* voice, std::uint32_t frequency) {
    std::lock_guard lock(_mutex);
    voice->frequency = frequency;
}

// Volume -600 with pan 1000 gives left VolumeToGain(-1600), about 0.16, and right
// VolumeToGain(-600), about 0.5. The gains are worked out before locking, to keep the mixer
// waiting as briefly as possible.
void Mixer::SetVolumeAndPan(Voice* voice, std::int32_t volume, std::int32_t pan) {
    // Pan takes its attenuation off the opposite channel only.
    const float left = VolumeToGain(volume - std::max(pan, 0));
    const float right = VolumeToGain(volume + std::min(pan, 0));
    std::lock_guard lock(_mutex);
    voice->gain[0] = left;
    voice->gain[1] = right;
}

void Mixer::WriteSamples(Samples& samples, std::uint32_t offset, const void* source, std::uint32_t bytes) {
    // Widening to size_t keeps offset + bytes from wrapping at 32 bits.
    assert(std::size_t(offset) + bytes <= samples.bytes.size());
    std::lock_guard lock(_mutex);
    std::memcpy(samples.bytes.data() + offset, source, bytes);
}

void Mixer::ReadSamples(const Samples& samples, std::uint32_t offset, void* destination, std::uint32_t bytes) const {
    assert(std::size_t(offset) + bytes <= samples.bytes.size());
    std::lock_guard lock(_mutex);
    std::memcpy(destination, samples.bytes.data() + offset, bytes);
}

float Mixer::VolumeToGain(std::int32_t volume) {
    if (volume <= DSBVOLUME_MIN) {
        return 0.0f;
    }
    if (volume >= 0) {
        return 1.0f;
    }
    // -2000, which is -20 dB, gives 0.1.
    return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

void Mixer::Mix(std::int16_t* out, std::uint32_t frames) {
    std::lock_guard lock(_mutex);
    const std::size_t count = std::size_t(frames) * _channels;
    // _sum is a member so that its memory is reused from one block to the next.
    _sum.assign(count, 0.0f);
    for (const auto& voice : _voices) {
        if (voice->playing) {
            MixVoice(*voice, _sum.data(), frames);
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = Saturate(_sum[i]);
    }
}

void Mixer::MixVoice(Voice& voice, float* sum, std::uint32_t frames) const {
    const Samples& samples = *voice.samples;
    const std::uint32_t frameCount = samples.FrameCount();
    // Without this, a looping voice would reach the modulo below with an end of zero.
    if (frameCount == 0) {
        voice.playing = false;
        return;
    }
    const std::uint64_t end = std::uint64_t(frameCount) << 32;
    // Source frames per output frame in 32.32: 22050 Hz into 44100 Hz gives 0x80000000, half a
    // frame.
    const std::uint64_t step = (std::uint64_t(voice.frequency) << 32) / _rate;
    const float gainLeft = voice.gain[0];
    const float gainRight = voice.gain[1];
    for (std::uint32_t i = 0; i < frames; ++i) {
        if (voice.position >= end) {
            if (!voice.looping) {
                break;
            }
            // A modulo, not one subtraction, because a step can be longer than the whole sound:
            // one frame at 200000 Hz into 44100 Hz advances more than four frames.
            voice.position %= end;
        }
        const std::uint32_t frame = static_cast<std::uint32_t>(voice.position >> 32);
        float left0;
        float right0;
        ReadFrame(samples, frame, left0, right0);
        float left = left0;
        float right = right0;
        const std::uint32_t fraction = static_cast<std::uint32_t>(voice.position);
        // On a whole frame there is nothing to blend, so a voice at the output's own rate reads
        // each frame once.
        if (fraction != 0) {
            // A looping sound interpolates across its seam; a one-shot holds its last frame.
            std::uint32_t next = frame + 1;
            if (next == frameCount) {
                next = voice.looping ? 0 : frame;
            }
            float left1;
            float right1;
            ReadFrame(samples, next, left1, right1);
            const float t = fraction * kFractionScale;
            left += (left1 - left0) * t;
            right += (right1 - right0) * t;
        }
        if (_channels == 2) {
            sum[2 * i] += left * gainLeft;
            sum[2 * i + 1] += right * gainRight;
        } else {
            // Mono output takes the average of both sides, after volume and pan.
            sum[i] += (left * gainLeft + right * gainRight) * 0.5f;
        }
        voice.position += step;
    }
    // A one-shot stops as soon as its last frame is mixed, and its cursor returns
    // to the start as a circular buffer's does.
    if (voice.position >= end && !voice.looping) {
        // The break above also ends here, so a one-shot found already past its end stops without
        // adding a sample.
        voice.playing = false;
        voice.position = 0;
    }
}

} // namespace Platform::Audio
