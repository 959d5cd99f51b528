#include "platform/audio/SdlSoundSystem.h"

#include "platform/EnvScope.h"
#include "platform/audio/SoundTestHelpers.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

namespace Platform::Audio {
namespace {

using Testing::IsPlaying;
using Testing::MakeBuffer;
using Testing::MakePrimaryBuffer;
using TestSupport::WaitFor;

const WindowHandle kSdlWindow = reinterpret_cast<WindowHandle>(0x10);

// Runs on SDL's output (the dummy driver under the test harness), which pulls
// frames in real time on its own thread.
TEST(SdlSoundSystemTest, PlaysThroughTheSdlOutputUntilTheSoundEnds) {
    SdlSoundSystem system;
    SoundDevice* device = nullptr;
    ASSERT_EQ(system.CreateDevice(nullptr, &device), DS_OK) << "no SDL audio output (SDL_AUDIODRIVER=dummy expected)";
    ASSERT_EQ(device->SetCooperativeLevel(kSdlWindow, DSSCL_PRIORITY), DS_OK);
    SoundBuffer* primary = MakePrimaryBuffer(device);
    ASSERT_NE(primary, nullptr);
    // Switching the format restarts the output, which must keep going.
    const WaveFormatEx mono = MakePcmFormat(1, 44100, 16);
    ASSERT_EQ(primary->SetFormat(&mono), DS_OK);
    const WaveFormatEx game = MakePcmFormat(2, 22050, 16);
    ASSERT_EQ(primary->SetFormat(&game), DS_OK);
    primary->Release();

    // Half a second of sound: long enough that a busy machine cannot let it end
    // between Play and the status check.
    SoundBuffer* buffer = MakeBuffer(device, std::vector<std::int16_t>(11025, 1000));
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    EXPECT_TRUE(IsPlaying(buffer));
    EXPECT_TRUE(WaitFor([&] { return !IsPlaying(buffer); })) << "the output never pulled the sound";

    // A looping sound keeps playing and its cursor moves.
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    std::uint32_t start = 0;
    ASSERT_EQ(buffer->GetCurrentPosition(&start, nullptr), DS_OK);
    EXPECT_TRUE(WaitFor([&] {
        std::uint32_t now = 0;
        buffer->GetCurrentPosition(&now, nullptr);
        return now != start;
    }));
    EXPECT_TRUE(IsPlaying(buffer));
    buffer->Release();
    device->Release();
}

TEST(SdlSoundSystemTest, FailsWithoutAnAudioDriver) {
    PlatformTest::EnvScope driver("SDL_AUDIODRIVER", "no-such-driver");
    SdlSoundSystem system;
    SoundDevice* device = reinterpret_cast<SoundDevice*>(0x1);
    EXPECT_EQ(system.CreateDevice(nullptr, &device), DSERR_NODRIVER);
    EXPECT_EQ(device, nullptr);
}

TEST(SdlSoundSystemTest, OffersOnlyTheDefaultDevice) {
    SdlSoundSystem system;
    SoundDevice* device = reinterpret_cast<SoundDevice*>(0x1);
    const Guid other{7, 0, 0, {}};
    EXPECT_EQ(system.CreateDevice(&other, &device), DSERR_NODRIVER);
    EXPECT_EQ(device, nullptr);
}

} // namespace
} // namespace Platform::Audio
