#include "platform/audio/Mixer.h"

#include "platform/audio/MixerSoundDevice.h"
#include "platform/audio/SoundBuffer.h"
#include "platform/audio/SoundTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Platform::Audio {
namespace {

using Testing::IsPlaying;
using Testing::MakeBuffer;
using Testing::PlayCursor;

// A device without a sound card, whose time passes only as the test mixes.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(MixerSoundDevice::Create(nullptr, &_device), DS_OK);
        ASSERT_EQ(_device->SetCooperativeLevel(reinterpret_cast<WindowHandle>(0x10), DSSCL_PRIORITY), DS_OK);
    }

    void TearDown() override {
        for (SoundBuffer* buffer : _buffers) {
            buffer->Release();
        }
        _device->Release();
    }

    SoundBuffer* Buffer(const std::vector<std::int16_t>& samples, std::uint16_t channels = 1,
                        std::uint32_t rate = 22050) {
        SoundBuffer* buffer = MakeBuffer(_device, samples, channels, rate);
        _buffers.push_back(buffer);
        return buffer;
    }

    std::vector<std::int16_t> Mix(std::uint32_t frames) {
        std::vector<std::int16_t> out(frames * _device->GetMixer().GetOutputChannels(), 0x5555);
        _device->Mix(out.data(), frames);
        return out;
    }

    MixerSoundDevice* _device = nullptr;
    std::vector<SoundBuffer*> _buffers;
};

TEST_F(MixerTest, SumsVoicesAndSaturatesAtSixteenBits) {
    struct Case { std::int16_t a; std::int16_t b; std::int16_t expected; };
    const Case cases[] = {
        {1000, 2000, 3000},
        {-1200, 200, -1000},
        {20000, 20000, 32767},     // clipped, not wrapped round
        {-20000, -20000, -32768},
        {32767, -32768, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " + " << c.b);
        SoundBuffer* first = Buffer({c.a, c.a});
        SoundBuffer* second = Buffer({c.b, c.b});
        first->Play(0, 0, 0);
        second->Play(0, 0, 0);
        EXPECT_EQ(Mix(2), (std::vector<std::int16_t>{c.expected, c.expected, c.expected, c.expected}));
    }
}

TEST_F(MixerTest, SilenceWhenNothingPlays) {
    Buffer({1000, 1000});  // made, never played
    EXPECT_EQ(Mix(3), std::vector<std::int16_t>(6, 0));
}

TEST_F(MixerTest, MapsSourceChannelsOntoTheOutput) {
    SoundBuffer* mono = Buffer({100, -200}, 1);
    SoundBuffer* stereo = Buffer({1000, 3000, 0, 0}, 2);  // left 1000, right 3000, then silence
    mono->Play(0, 0, 0);
    stereo->Play(0, 0, 0);
    EXPECT_EQ(Mix(1), (std::vector<std::int16_t>{1100, 3100}));
    mono->Stop();
    stereo->Stop();

    // A mono output averages the two sides of a stereo sound.
    _device->GetMixer().SetOutputFormat(22050, 1);
    Buffer({1000, 3000, 1000, 3000}, 2)->Play(0, 0, 0);
    EXPECT_EQ(Mix(2), (std::vector<std::int16_t>{2000, 2000}));
}

TEST_F(MixerTest, EightBitSamplesAreUnsignedAroundTheMiddle) {
    const WaveFormatEx format = MakePcmFormat(1, 22050, 8);
    BufferDesc desc;
    desc.bufferBytes = 4;
    desc.format = &format;
    SoundBuffer* buffer = nullptr;
    ASSERT_EQ(_device->CreateSoundBuffer(&desc, &buffer), DS_OK);
    _buffers.push_back(buffer);
    void* audio = nullptr;
    std::uint32_t bytes = 0;
    ASSERT_EQ(buffer->Lock(0, 0, &audio, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    // A new 8-bit buffer holds silence, which is 128.
    EXPECT_EQ(static_cast<std::uint8_t*>(audio)[0], 0x80);
    const std::uint8_t samples[] = {0x80, 0xFF, 0x00, 0x90};
    std::memcpy(audio, samples, 4);
    ASSERT_EQ(buffer->Unlock(audio, 4, nullptr, 0), DS_OK);
    buffer->Play(0, 0, 0);
    EXPECT_EQ(Mix(4), (std::vector<std::int16_t>{0, 0, 32512, 32512, -32768, -32768, 4096, 4096}));
}

TEST_F(MixerTest, ResamplesEachVoiceByLinearInterpolation) {
    // 11025 Hz into 22050 Hz: every source frame spans two output frames, the
    // second halfway to the next one; the last frame is held, then the voice ends.
    SoundBuffer* slow = Buffer({0, 1000, 2000, 3000}, 1, 11025);
    slow->Play(0, 0, 0);
    EXPECT_EQ(Mix(10), (std::vector<std::int16_t>{0, 0, 500, 500, 1000, 1000, 1500, 1500, 2000, 2000, 2500, 2500,
                                                  3000, 3000, 3000, 3000, 0, 0, 0, 0}));
    EXPECT_FALSE(IsPlaying(slow));

    // A looping voice interpolates across its seam.
    SoundBuffer* loop = Buffer({0, 1000}, 1, 11025);
    loop->Play(0, 0, DSBPLAY_LOOPING);
    const std::vector<std::int16_t> looped = Mix(5);
    EXPECT_EQ(looped, (std::vector<std::int16_t>{0, 0, 500, 500, 1000, 1000, 500, 500, 0, 0}));
    loop->Stop();

    // Raising the frequency skips frames: twice the output rate takes every second one.
    SoundBuffer* fast = Buffer({10, 20, 30, 40, 50, 60});
    ASSERT_EQ(fast->SetFrequency(44100), DS_OK);
    fast->Play(0, 0, 0);
    EXPECT_EQ(Mix(4), (std::vector<std::int16_t>{10, 10, 30, 30, 50, 50, 0, 0}));
}

TEST_F(MixerTest, FollowsTheOutputRateWhenItChanges) {
    SoundBuffer* buffer = Buffer({0, 1000, 2000, 3000});
    _device->GetMixer().SetOutputFormat(44100, 2);
    buffer->Play(0, 0, 0);
    EXPECT_EQ(Mix(3), (std::vector<std::int16_t>{0, 0, 500, 500, 1000, 1000}));
    EXPECT_EQ(PlayCursor(buffer), 2u * 1);  // 1.5 frames in, reported as whole frame 1 (2 bytes)
}

TEST_F(MixerTest, VolumeFollowsTheDecibelCurve) {
    struct Case { std::int32_t volume; double gain; };
    const Case cases[] = {
        {0, 1.0},
        {-600, 0.501187},   // -6 dB: about half
        {-2000, 0.1},       // -20 dB
        {-6000, 0.001},
        {-9999, 0.00001001152},
        {-10000, 0.0},      // the bottom of the scale is silence
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        EXPECT_NEAR(Mixer::VolumeToGain(c.volume), c.gain, c.gain * 1e-4 + 1e-9);
        SoundBuffer* buffer = Buffer({20000, 20000});
        ASSERT_EQ(buffer->SetVolume(c.volume), DS_OK);
        buffer->Play(0, 0, 0);
        const std::vector<std::int16_t> out = Mix(1);
        buffer->Stop();
        EXPECT_NEAR(out[0], 20000 * c.gain, 0.5);
        EXPECT_EQ(out[1], out[0]);
    }
}

TEST_F(MixerTest, PanAttenuatesTheOppositeSide) {
    struct Case { std::int32_t volume; std::int32_t pan; std::int16_t left; std::int16_t right; };
    const Case cases[] = {
        {0, 0, 10000, 10000},
        {0, 2000, 1000, 10000},             // right: the left side loses 20 dB
        {0, -2000, 10000, 1000},
        {0, DSBPAN_RIGHT, 0, 10000},
        {-2000, -2000, 1000, 100},          // pan adds to the volume
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " / " << c.pan);
        SoundBuffer* buffer = Buffer({10000, 10000});
        ASSERT_EQ(buffer->SetVolume(c.volume), DS_OK);
        ASSERT_EQ(buffer->SetPan(c.pan), DS_OK);
        buffer->Play(0, 0, 0);
        EXPECT_EQ(Mix(1), (std::vector<std::int16_t>{c.left, c.right}));
        buffer->Stop();
    }
}

TEST_F(MixerTest, OneShotEndsAfterItsLastFrameAndLoopsWrap) {
    SoundBuffer* once = Buffer({1, 2, 3, 4});
    once->Play(0, 0, 0);
    EXPECT_TRUE(IsPlaying(once));  // from the moment Play returns
    EXPECT_EQ(Mix(2), (std::vector<std::int16_t>{1, 1, 2, 2}));
    EXPECT_TRUE(IsPlaying(once));
    EXPECT_EQ(PlayCursor(once), 4u);
    EXPECT_EQ(Mix(2), (std::vector<std::int16_t>{3, 3, 4, 4}));
    EXPECT_FALSE(IsPlaying(once));  // its data is used up: it ends now, not one mix later
    EXPECT_EQ(PlayCursor(once), 0u);
    EXPECT_EQ(Mix(1), (std::vector<std::int16_t>{0, 0}));

    SoundBuffer* loop = Buffer({1, 2, 3});
    loop->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_EQ(Mix(7), (std::vector<std::int16_t>{1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3, 1, 1}));
    EXPECT_TRUE(IsPlaying(loop));
    EXPECT_EQ(PlayCursor(loop), 2u);

    // Playing a playing buffer again changes only its looping: it runs out from where it is.
    loop->Play(0, 0, 0);
    EXPECT_EQ(Mix(3), (std::vector<std::int16_t>{2, 2, 3, 3, 0, 0}));
    EXPECT_FALSE(IsPlaying(loop));
}

TEST_F(MixerTest, StopKeepsTheCursorSoPlayResumes) {
    SoundBuffer* buffer = Buffer({1, 2, 3, 4});
    buffer->Play(0, 0, 0);
    Mix(2);
    ASSERT_EQ(buffer->Stop(), DS_OK);
    EXPECT_FALSE(IsPlaying(buffer));
    EXPECT_EQ(Mix(1), (std::vector<std::int16_t>{0, 0}));
    EXPECT_EQ(PlayCursor(buffer), 4u);
    buffer->Play(0, 0, 0);
    EXPECT_EQ(Mix(2), (std::vector<std::int16_t>{3, 3, 4, 4}));

    ASSERT_EQ(buffer->SetCurrentPosition(2), DS_OK);
    buffer->Play(0, 0, 0);
    EXPECT_EQ(Mix(1), (std::vector<std::int16_t>{2, 2}));
}

TEST_F(MixerTest, DuplicatesShareSamplesButNotCursorVolumeOrStatus) {
    SoundBuffer* original = Buffer({100, 200, 300, 400});
    ASSERT_EQ(original->SetVolume(-2000), DS_OK);
    SoundBuffer* duplicate = nullptr;
    ASSERT_EQ(_device->DuplicateSoundBuffer(original, &duplicate), DS_OK);
    _buffers.push_back(duplicate);

    // The duplicate starts with the original's volume, stopped, at the start.
    std::int32_t volume = 0;
    ASSERT_EQ(duplicate->GetVolume(&volume), DS_OK);
    EXPECT_EQ(volume, -2000);
    EXPECT_FALSE(IsPlaying(duplicate));
    ASSERT_EQ(duplicate->SetVolume(0), DS_OK);

    // Samples written through the original are what the duplicate plays.
    void* audio = nullptr;
    std::uint32_t bytes = 0;
    ASSERT_EQ(original->Lock(2, 2, &audio, &bytes, nullptr, nullptr, 0), DS_OK);
    const std::int16_t changed = 2000;
    std::memcpy(audio, &changed, 2);
    ASSERT_EQ(original->Unlock(audio, 2, nullptr, 0), DS_OK);

    original->SetCurrentPosition(4);
    original->Play(0, 0, 0);
    duplicate->Play(0, 0, 0);
    // original at -20 dB from frame 2 (300, 400); duplicate at 0 dB from frame 0 (100, 2000).
    EXPECT_EQ(Mix(2), (std::vector<std::int16_t>{130, 130, 2040, 2040}));
    EXPECT_FALSE(IsPlaying(original));
    EXPECT_TRUE(IsPlaying(duplicate));
    duplicate->Stop();
    EXPECT_EQ(PlayCursor(duplicate), 4u);
    EXPECT_EQ(PlayCursor(original), 0u);
}

} // namespace
} // namespace Platform::Audio
