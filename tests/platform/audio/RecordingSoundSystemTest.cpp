/*
 * Checks a sound system for tests that journals calls as text and can be told to fail calls, have
 * no device, lose its buffers or let time pass. The fixture installs it as the current system,
 * which is how the free function DirectSoundCreate8 reaches it. Devices, buffers and listeners are
 * named by kind and order of creation, such as buffer2, and the journal, scripted results and Find
 * calls share those names. The last test covers installing a system and going back to the default.
 */
#include "platform/audio/RecordingSoundSystem.h"

#include "platform/audio/Listener3D.h"
#include "platform/audio/RecordingSoundBuffer.h"
#include "platform/audio/RecordingSoundDevice.h"
#include "platform/audio/SoundTestHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Platform::Audio {
namespace {

using Strings = std::vector<std::string>;
using Testing::IsPlaying;

// A fixed value, because the journal prints the handle and the expected text contains 0x1234.
const WindowHandle kRecordingWindow = reinterpret_cast<WindowHandle>(0x1234);

class RecordingSoundSystemTest : public ::testing::Test {
protected:
    void SetUp() override { SoundSystem::SetCurrent(&_system); }
    // The current system is a global pointer and _system dies with the fixture, so it has to be
    // taken out first. Null brings back the default.
    void TearDown() override { SoundSystem::SetCurrent(nullptr); }

    SoundDevice* OpenDevice() {
        SoundDevice* device = nullptr;
        // ASSERT_EQ works only in functions that return void, so a failure is recorded here and
        // the pointer is returned all the same. The caller owns the device reference.
        EXPECT_EQ(DirectSoundCreate8(nullptr, &device), DS_OK);
        return device;
    }

    SoundBuffer* MakeSound(SoundDevice* device, std::uint32_t bytes) {
        // A frame is 2 channels * 2 bytes = 4 bytes, so 400 bytes make 100 frames.
        const WaveFormatEx format = MakePcmFormat(2, 22050, 16);
        BufferDesc desc;
        desc.flags = DSBCAPS_LOCDEFER | DSBCAPS_CTRLVOLUME;
        desc.bufferBytes = bytes;
        desc.format = &format;
        SoundBuffer* buffer = nullptr;
        EXPECT_EQ(device->CreateSoundBuffer(&desc, &buffer), DS_OK);
        return buffer;
    }

    RecordingSoundSystem _system;
};

TEST_F(RecordingSoundSystemTest, JournalsEveryCallWithItsArguments) {
    SoundDevice* device = OpenDevice();
    ASSERT_EQ(device->SetCooperativeLevel(kRecordingWindow, DSSCL_PRIORITY), DS_OK);

    BufferDesc primaryDesc;
    primaryDesc.flags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D;
    SoundBuffer* primary = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&primaryDesc, &primary), DS_OK);
    const WaveFormatEx format = MakePcmFormat(2, 22050, 16);
    ASSERT_EQ(primary->SetFormat(&format), DS_OK);
    void* listener = nullptr;
    ASSERT_EQ(primary->QueryInterface(IID_IDirectSound3DListener, &listener), DS_OK);
    // The listener is still held here and is released only near the end, after the sounds.
    primary->Release();

    SoundBuffer* sound = MakeSound(device, 150);
    SoundBuffer* copy = nullptr;
    ASSERT_EQ(device->DuplicateSoundBuffer(sound, &copy), DS_OK);
    void* audio = nullptr;
    std::uint32_t bytes = 0;
    ASSERT_EQ(sound->Lock(0, 150, &audio, &bytes, nullptr, nullptr, 0), DS_OK);
    ASSERT_EQ(sound->Unlock(audio, bytes, nullptr, 0), DS_OK);
    ASSERT_EQ(copy->SetVolume(-1500), DS_OK);
    ASSERT_EQ(copy->SetCurrentPosition(0), DS_OK);
    ASSERT_EQ(copy->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // IsPlaying asks the buffer for its status, which is where the GetStatus line in the journal
    // comes from.
    EXPECT_TRUE(IsPlaying(copy));
    EXPECT_EQ(copy->SetVolume(10), DSERR_INVALIDPARAM);  // refused calls are journalled too
    ASSERT_EQ(copy->Stop(), DS_OK);
    copy->Release();
    sound->Release();
    static_cast<Listener3D*>(listener)->Release();
    device->Release();

    // The order and text must match exactly. Each of the three buffers takes a device reference
    // when made and drops it when released, which gives three AddRef lines; the fourth
    // device1.Release() is the test's own. The listener adds no such pair. Flags print in hex, so
    // primary plus 3D control is 0x11, and calls that hand out an object end in its name.
    EXPECT_EQ(_system.GetCalls(), (Strings{
        "DirectSoundCreate8(null) = device1",
        "device1.SetCooperativeLevel(0x1234, 2)",
        "device1.CreateSoundBuffer({36, 0x11, 0, 0, null, null}) = buffer1",
        "device1.AddRef()",
        "buffer1.SetFormat({1, 2, 22050, 88200, 4, 16, 0})",
        "buffer1.QueryInterface(IID_IDirectSound3DListener) = listener1",
        "buffer1.Release()",
        "device1.Release()",
        "device1.CreateSoundBuffer({36, 0x40080, 150, 0, {1, 2, 22050, 88200, 4, 16, 0}, null}) = buffer2",
        "device1.AddRef()",
        "device1.DuplicateSoundBuffer(buffer2) = buffer3",
        "device1.AddRef()",
        "buffer2.Lock(0, 150, 0x0)",
        "buffer2.Unlock(150, 0)",
        "buffer3.SetVolume(-1500)",
        "buffer3.SetCurrentPosition(0)",
        "buffer3.Play(0, 0, 0x1)",
        "buffer3.GetStatus()",
        "buffer3.SetVolume(10)",
        "buffer3.Stop()",
        "buffer3.Release()",
        "device1.Release()",
        "buffer2.Release()",
        "device1.Release()",
        "listener1.Release()",
        "device1.Release()",
    }));
}

TEST_F(RecordingSoundSystemTest, NoSoundDevice) {
    _system.SetNoDevice(true);
    SoundDevice* device = reinterpret_cast<SoundDevice*>(0x1);
    EXPECT_EQ(DirectSoundCreate8(nullptr, &device), DSERR_NODRIVER);
    EXPECT_EQ(device, nullptr);

    _system.SetNoDevice(false);
    const Guid someDevice{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_EQ(DirectSoundCreate8(&someDevice, &device), DSERR_NODRIVER);  // only the default exists
    // Failed creations are journalled without a name after them. In the GUID text the bytes 4 and
    // 5 form the fourth group and the other six the last, in hex, so 10 and 11 appear as 0A0B.
    EXPECT_EQ(_system.GetCalls(), (Strings{
        "DirectSoundCreate8(null)",
        "DirectSoundCreate8({00000001-0002-0003-0405-060708090A0B})",
    }));
}

TEST_F(RecordingSoundSystemTest, ScriptedResultsReplaceCallsInOrder) {
    // A script names a method and serves one call, so the next creation goes through normally.
    _system.ScriptResult("DirectSoundCreate8", DSERR_ALLOCATED);
    SoundDevice* device = nullptr;
    EXPECT_EQ(DirectSoundCreate8(nullptr, &device), DSERR_ALLOCATED);
    EXPECT_EQ(device, nullptr);
    device = OpenDevice();  // the script is used up

    // A scripted success still does the call.
    _system.ScriptResult("CreateSoundBuffer", DS_NO_VIRTUALIZATION);
    SoundBuffer* first = nullptr;
    const WaveFormatEx format = MakePcmFormat(1, 22050, 16);
    BufferDesc desc;
    desc.flags = DSBCAPS_CTRLVOLUME;
    desc.bufferBytes = 8;
    desc.format = &format;
    EXPECT_EQ(device->CreateSoundBuffer(&desc, &first), DS_NO_VIRTUALIZATION);
    // The caller gets the scripted code and a real buffer, so code that compares with DS_OK
    // instead of using Succeeded can be tested.
    ASSERT_NE(first, nullptr);
    SoundBuffer* second = MakeSound(device, 8);

    // A scripted failure does nothing; failures queue per name, one object before any.
    _system.ScriptResult("Play", E_FAIL);
    // Queued after the general E_FAIL but used before it, because it names the object. The general
    // one then goes to the next Play of whichever buffer comes first, here buffer2 again, and
    // after that both buffers play.
    _system.ScriptResult("buffer2.Play", DSERR_BUFFERLOST);
    EXPECT_EQ(second->Play(0, 0, 0), DSERR_BUFFERLOST);
    // This calls GetStatus, so it does not use up the E_FAIL still waiting for Play.
    EXPECT_FALSE(IsPlaying(second));
    EXPECT_EQ(second->Play(0, 0, 0), E_FAIL);
    EXPECT_EQ(first->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(second->Play(0, 0, 0), DS_OK);
    EXPECT_TRUE(IsPlaying(second));

    _system.ScriptResult("DuplicateSoundBuffer", E_OUTOFMEMORY);
    SoundBuffer* copy = reinterpret_cast<SoundBuffer*>(0x1);
    EXPECT_EQ(device->DuplicateSoundBuffer(first, &copy), E_OUTOFMEMORY);
    EXPECT_EQ(copy, nullptr);
    // The scripted failure made no object, so the name buffer3 is not in use.
    EXPECT_EQ(_system.FindBuffer("buffer3"), nullptr);

    first->Release();
    second->Release();
    device->Release();
}

TEST_F(RecordingSoundSystemTest, LostBuffersRefuseLockAndPlayUntilRestored) {
    SoundDevice* device = OpenDevice();
    SoundBuffer* buffer = MakeSound(device, 16);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    _system.LoseAllBuffers();

    std::uint32_t status = 0;
    ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
    // An exact match: the playing and looping bits must be gone, not just joined by the lost bit.
    EXPECT_EQ(status, DSBSTATUS_BUFFERLOST);  // losing it stopped it
    void* audio = nullptr;
    std::uint32_t bytes = 0;
    EXPECT_EQ(buffer->Lock(0, 16, &audio, &bytes, nullptr, nullptr, 0), DSERR_BUFFERLOST);
    EXPECT_EQ(buffer->Play(0, 0, 0), DSERR_BUFFERLOST);

    _system.ScriptResult("Restore", DSERR_BUFFERLOST);
    EXPECT_EQ(buffer->Restore(), DSERR_BUFFERLOST);
    // A failed Restore leaves the buffer lost, so callers have to try again.
    EXPECT_TRUE(_system.FindBuffer("buffer1")->IsLost());
    EXPECT_EQ(buffer->Restore(), DS_OK);
    ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
    // Restoring clears the lost state but does not resume the loop; the buffer stays stopped until
    // Play.
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(buffer->Play(0, 0, 0), DS_OK);
    buffer->Release();
    device->Release();
}

TEST_F(RecordingSoundSystemTest, AdvanceLetsOutputTimePass) {
    SoundDevice* device = OpenDevice();
    SoundBuffer* once = MakeSound(device, 400);  // 100 stereo frames
    SoundBuffer* loop = MakeSound(device, 400);
    once->Play(0, 0, 0);
    loop->Play(0, 0, DSBPLAY_LOOPING);
    // One of the 100 frames is left, so the next single frame is the exact point where the sound
    // ends.
    _system.Advance(99);
    EXPECT_TRUE(IsPlaying(once));
    _system.Advance(1);
    EXPECT_FALSE(IsPlaying(once));
    _system.Advance(150);
    EXPECT_TRUE(IsPlaying(loop));
    std::uint32_t play = 0;
    ASSERT_EQ(loop->GetCurrentPosition(&play, nullptr), DS_OK);
    // 99 + 1 + 150 = 250 frames have passed. The loop is 100 frames long, so it stands at frame
    // 50, which is byte 200.
    EXPECT_EQ(play, 50u * 4);

    // The buffers of a device are found by name and reached through it.
    RecordingSoundBuffer* found = _system.FindBuffer("buffer2");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, loop);
    ASSERT_NE(_system.FindDevice("device1"), nullptr);
    // Filled with ones so that zeros prove Mix wrote all four values, two frames of two channels.
    std::vector<std::int16_t> out(4, 1);
    _system.FindDevice("device1")->Mix(out.data(), 2);
    EXPECT_EQ(out, std::vector<std::int16_t>(4, 0));  // the buffers hold silence

    once->Release();
    loop->Release();
    device->Release();
    // A device can be found only while something holds it; this was the last reference.
    EXPECT_EQ(_system.FindDevice("device1"), nullptr);
}

TEST_F(RecordingSoundSystemTest, QueriesCanBeLeftOutOfTheJournal) {
    SoundDevice* device = OpenDevice();
    SoundBuffer* buffer = MakeSound(device, 8);
    // Drops the lines for creating the device and buffer, so only what follows is compared.
    _system.ClearCalls();
    _system.SetRecordQueries(false);
    std::uint32_t status = 0;
    std::int32_t volume = 0;
    buffer->GetStatus(&status);
    buffer->GetVolume(&volume);
    // status is merely a place to put the play position here; its value is not used.
    buffer->GetCurrentPosition(&status, nullptr);
    buffer->Play(0, 0, 0);
    EXPECT_EQ(_system.GetCalls(), (Strings{"buffer1.Play(0, 0, 0x0)"}));
    buffer->Release();
    device->Release();
}

// Stands outside the fixture, whose SetUp would already have replaced the default system.
TEST(SoundSystemTest, TheSdlSystemIsTheDefault) {
    SoundSystem* fallback = SoundSystem::GetCurrent();
    ASSERT_NE(fallback, nullptr);
    RecordingSoundSystem fake;
    SoundSystem::SetCurrent(&fake);
    EXPECT_EQ(SoundSystem::GetCurrent(), &fake);
    // fake is a local object, so it must be taken out before the test ends.
    SoundSystem::SetCurrent(nullptr);
    EXPECT_EQ(SoundSystem::GetCurrent(), fallback);
}

} // namespace
} // namespace Platform::Audio
