/*
 * Checks what mixer-backed sound buffers accept, refuse and report: creation, locking, volume,
 * pan, frequency, position, duplication and the primary buffer's output format. The fixture gives
 * its tests a fresh device at priority level, and they make buffers from it directly or through
 * the shared helpers. Nothing here mixes audio, so the effects are read back through getters, a
 * further Lock or the settings of the device's mixer. Buffers and devices are reference counted,
 * and a buffer keeps its device alive, so tests release what they make. The last test needs no
 * device and covers only the result codes.
 */
#include "platform/audio/MixerSoundBuffer.h"

#include "platform/audio/Listener3D.h"
#include "platform/audio/MixerSoundDevice.h"
#include "platform/audio/SoundTestHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace Platform::Audio {
namespace {

using Testing::IsPlaying;
using Testing::MakeBuffer;
using Testing::MakePrimaryBuffer;

// No real window is needed. The value only has to be non-null, because SetCooperativeLevel refuses
// a null window.
const WindowHandle kMixerWindow = reinterpret_cast<WindowHandle>(0x10);

class MixerSoundBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so the tests can use _device without
        // checking it.
        ASSERT_EQ(MixerSoundDevice::Create(nullptr, &_device), DS_OK);
        // Setting the primary buffer's format needs this level; PrimaryFormatNeedsPriorityLevel
        // lowers it again to show the refusal.
        ASSERT_EQ(_device->SetCooperativeLevel(kMixerWindow, DSSCL_PRIORITY), DS_OK);
    }

    void TearDown() override {
        // TearDown runs even after SetUp has failed, and one test gives up the device itself. Both
        // leave null here.
        if (_device != nullptr) {
            _device->Release();
        }
    }

    // Holds one reference, which TearDown drops. A test that releases it early must set it back to
    // null, or it would be released twice.
    MixerSoundDevice* _device = nullptr;
};

TEST_F(MixerSoundBufferTest, CreationChecksTheDescription) {
    const WaveFormatEx stereo = MakePcmFormat(2, 22050, 16);
    struct Case {
        const char* name;
        // Takes the format as well as the description, because desc.format points at that same
        // local format: a change to either is what the device sees.
        std::function<void(BufferDesc&, WaveFormatEx&)> change;
        Result expected;
    };
    // Rows vary one valid stereo description. Two channels of 16 bits make a block align of 4 and
    // 22050 * 4 = 88200 bytes per second, so a block align of 2 or a byte rate of 88201
    // contradicts the other fields. A primary buffer must have neither bytes nor a format; each of
    // the last two rows clears one and leaves the other in place.
    const Case cases[] = {
        {"valid", [](BufferDesc&, WaveFormatEx&) {}, DS_OK},
        {"short description", [](BufferDesc& d, WaveFormatEx&) { d.size = kBufferDescSizeWithout3D; }, DS_OK},
        {"mono 8-bit", [](BufferDesc&, WaveFormatEx& f) { f = MakePcmFormat(1, 11025, 8); }, DS_OK},
        {"smallest size", [](BufferDesc& d, WaveFormatEx&) { d.bufferBytes = DSBSIZE_MIN; }, DS_OK},
        {"3D mono", [](BufferDesc& d, WaveFormatEx& f) { d.flags |= DSBCAPS_CTRL3D; f = MakePcmFormat(1, 22050, 16); },
         DS_OK},
        {"unknown description size", [](BufferDesc& d, WaveFormatEx&) { d.size = 40; }, DSERR_INVALIDPARAM},
        {"no format", [](BufferDesc& d, WaveFormatEx&) { d.format = nullptr; }, DSERR_INVALIDPARAM},
        {"too small", [](BufferDesc& d, WaveFormatEx&) { d.bufferBytes = DSBSIZE_MIN - 1; }, DSERR_INVALIDPARAM},
        {"too large", [](BufferDesc& d, WaveFormatEx&) { d.bufferBytes = DSBSIZE_MAX + 1; }, DSERR_INVALIDPARAM},
        {"3D stereo", [](BufferDesc& d, WaveFormatEx&) { d.flags |= DSBCAPS_CTRL3D; }, DSERR_INVALIDPARAM},
        {"not PCM", [](BufferDesc&, WaveFormatEx& f) { f.formatTag = 3; }, DSERR_BADFORMAT},
        {"three channels", [](BufferDesc&, WaveFormatEx& f) { f = MakePcmFormat(3, 22050, 16); }, DSERR_BADFORMAT},
        {"24 bits", [](BufferDesc&, WaveFormatEx& f) { f = MakePcmFormat(2, 22050, 24); }, DSERR_BADFORMAT},
        {"rate too low", [](BufferDesc&, WaveFormatEx& f) { f = MakePcmFormat(2, 99, 16); }, DSERR_BADFORMAT},
        {"wrong block align", [](BufferDesc&, WaveFormatEx& f) { f.blockAlign = 2; }, DSERR_BADFORMAT},
        {"wrong byte rate", [](BufferDesc&, WaveFormatEx& f) { f.avgBytesPerSec += 1; }, DSERR_BADFORMAT},
        {"primary with bytes", [](BufferDesc& d, WaveFormatEx&) { d.flags = DSBCAPS_PRIMARYBUFFER; d.format = nullptr; },
         DSERR_INVALIDPARAM},
        {"primary with format", [](BufferDesc& d, WaveFormatEx&) { d.flags = DSBCAPS_PRIMARYBUFFER; d.bufferBytes = 0; },
         DSERR_INVALIDPARAM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each row, so that one row's change does not leak into the next.
        WaveFormatEx format = stereo;
        BufferDesc desc;
        desc.flags = DSBCAPS_CTRLVOLUME | DSBCAPS_LOCDEFER;
        // 150 bytes is 37.5 frames of 4 bytes. The "valid" row therefore also shows that the size
        // need not be a whole number of frames.
        desc.bufferBytes = 150;
        desc.format = &format;
        c.change(desc, format);
        // Starts non-null so that the check below can tell a refused creation that clears the
        // pointer from one that leaves it alone.
        SoundBuffer* buffer = reinterpret_cast<SoundBuffer*>(0x1);
        EXPECT_EQ(_device->CreateSoundBuffer(&desc, &buffer), c.expected);
        EXPECT_EQ(buffer == nullptr, Failed(c.expected));
        if (buffer != nullptr) {
            buffer->Release();
        }
    }
}

TEST_F(MixerSoundBufferTest, LockShowsSamplesAndUnlockCommitsThem) {
    // Five 16-bit samples take 10 bytes, with sample n (from 0) at byte 2n. The offsets below
    // follow from that.
    SoundBuffer* buffer = MakeBuffer(_device, {1, 2, 3, 4, 5});
    void* audio1 = nullptr;
    void* audio2 = nullptr;
    std::uint32_t bytes1 = 0;
    std::uint32_t bytes2 = 0;

    // 6 bytes from offset 6 run past the end (10 bytes) and wrap round to the start.
    ASSERT_EQ(buffer->Lock(6, 6, &audio1, &bytes1, &audio2, &bytes2, 0), DS_OK);
    // Bytes 6 to 9 hold the samples 4 and 5, and the two bytes left over are the 1 at the start.
    ASSERT_EQ(bytes1, 4u);
    ASSERT_EQ(bytes2, 2u);
    std::int16_t seen[3];
    std::memcpy(seen, audio1, 4);
    std::memcpy(seen + 2, audio2, 2);
    EXPECT_EQ(std::vector<std::int16_t>(seen, seen + 3), (std::vector<std::int16_t>{4, 5, 1}));
    const std::int16_t written[3] = {40, 50, 10};
    std::memcpy(audio1, written, 4);
    std::memcpy(audio2, written + 2, 2);
    // Unlocking other pointers, or more than was locked, is refused and commits nothing.
    EXPECT_EQ(buffer->Unlock(audio2, 2, nullptr, 0), DSERR_INVALIDPARAM);
    // The first part was only 4 bytes long, so 6 is too many even though both pointers are right.
    EXPECT_EQ(buffer->Unlock(audio1, 6, audio2, 2), DSERR_INVALIDPARAM);
    // The second pointer must be the one Lock returned for the wrapped part, not the first one
    // again.
    EXPECT_EQ(buffer->Unlock(audio1, 4, audio1, 2), DSERR_INVALIDPARAM);
    // Only the bytes said to be written count.
    ASSERT_EQ(buffer->Unlock(audio1, 4, audio2, 0), DS_OK);
    EXPECT_EQ(buffer->Unlock(audio1, 4, audio2, 0), DSERR_INVALIDPARAM);  // no longer locked

    // Without a second pointer the lock stops at the end; the whole buffer is one flag away.
    ASSERT_EQ(buffer->Lock(8, 6, &audio1, &bytes1, nullptr, nullptr, 0), DS_OK);
    // Only 10 - 8 = 2 of the 6 bytes asked for lie before the end.
    EXPECT_EQ(bytes1, 2u);
    // Zero bytes written ends the lock without committing anything, which is how a lock used only
    // for reading is closed.
    ASSERT_EQ(buffer->Unlock(audio1, 0, nullptr, 0), DS_OK);
    ASSERT_EQ(buffer->Lock(0, 0, &audio1, &bytes1, &audio2, &bytes2, DSBLOCK_ENTIREBUFFER), DS_OK);
    // The flag overrides the size of 0 passed to Lock, which is refused without it, as the cases
    // further down show.
    ASSERT_EQ(bytes1, 10u);
    EXPECT_EQ(bytes2, 0u);
    EXPECT_EQ(audio2, nullptr);
    std::int16_t all[5];
    std::memcpy(all, audio1, 10);
    // 40 and 50 were committed. The 10 copied into the wrapped part was not, because Unlock was
    // told 0 bytes for it, so the first sample is still 1.
    EXPECT_EQ(std::vector<std::int16_t>(all, all + 5), (std::vector<std::int16_t>{1, 2, 3, 40, 50}));
    ASSERT_EQ(buffer->Unlock(audio1, 0, nullptr, 0), DS_OK);

    // From the write cursor, which is the play cursor.
    ASSERT_EQ(buffer->SetCurrentPosition(4), DS_OK);
    ASSERT_EQ(buffer->Lock(0, 2, &audio1, &bytes1, nullptr, nullptr, DSBLOCK_FROMWRITECURSOR), DS_OK);
    std::memcpy(seen, audio1, 2);
    // The offset of 0 is ignored with this flag: the lock begins at byte 4, the third sample.
    EXPECT_EQ(seen[0], 3);
    ASSERT_EQ(buffer->Unlock(audio1, 0, nullptr, 0), DS_OK);

    struct Case { std::uint32_t offset; std::uint32_t bytes; };
    // In turn: a start exactly at the end, an empty range, one byte more than the buffer holds,
    // and an offset whose sum with the length wraps round to 0x10 in 32 bits.
    for (const Case& c : {Case{10, 2}, Case{0, 0}, Case{0, 11}, Case{0xFFFFFFF0u, 0x20}}) {
        SCOPED_TRACE(testing::Message() << c.offset << ", " << c.bytes);
        EXPECT_EQ(buffer->Lock(c.offset, c.bytes, &audio1, &bytes1, &audio2, &bytes2, 0), DSERR_INVALIDPARAM);
    }
    // The first pointer is required, unlike the second.
    EXPECT_EQ(buffer->Lock(0, 2, nullptr, &bytes1, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
    buffer->Release();
}

TEST_F(MixerSoundBufferTest, ControlsCheckTheirFlagsAndRanges) {
    SoundBuffer* buffer = MakeBuffer(_device, {1, 2}, 1, 11025);
    struct Case { const char* name; std::function<Result()> call; Result expected; };
    // The rows share one buffer and run in order, so the checks after the loop depend on which
    // accepted value came last. The buffer holds 4 bytes: position 4 is already past the end,
    // while 3 is accepted although it falls inside a sample.
    const Case cases[] = {
        {"volume 0", [&] { return buffer->SetVolume(0); }, DS_OK},
        {"volume min", [&] { return buffer->SetVolume(DSBVOLUME_MIN); }, DS_OK},
        {"volume positive", [&] { return buffer->SetVolume(1); }, DSERR_INVALIDPARAM},
        {"volume below min", [&] { return buffer->SetVolume(-10001); }, DSERR_INVALIDPARAM},
        {"pan right", [&] { return buffer->SetPan(DSBPAN_RIGHT); }, DS_OK},
        {"pan beyond", [&] { return buffer->SetPan(10001); }, DSERR_INVALIDPARAM},
        {"frequency max", [&] { return buffer->SetFrequency(DSBFREQUENCY_MAX); }, DS_OK},
        {"frequency low", [&] { return buffer->SetFrequency(99); }, DSERR_INVALIDPARAM},
        {"frequency high", [&] { return buffer->SetFrequency(200001); }, DSERR_INVALIDPARAM},
        {"position end", [&] { return buffer->SetCurrentPosition(4); }, DSERR_INVALIDPARAM},
        {"position last", [&] { return buffer->SetCurrentPosition(3); }, DS_OK},
        {"play reserved", [&] { return buffer->Play(1, 0, 0); }, DSERR_INVALIDPARAM},
        {"play priority without defer", [&] { return buffer->Play(0, 1, 0); }, DSERR_INVALIDPARAM},
        {"format of secondary", [&] { return buffer->SetFormat(nullptr); }, DSERR_INVALIDCALL},
        {"status without out", [&] { return buffer->GetStatus(nullptr); }, DSERR_INVALIDPARAM},
        {"restore", [&] { return buffer->Restore(); }, DS_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.expected);
    }
    // A refused value leaves the last good one.
    std::int32_t volume = 1;
    // The variable starts at 1, which is no valid volume, so a getter that wrote nothing would
    // show up.
    ASSERT_EQ(buffer->GetVolume(&volume), DS_OK);
    EXPECT_EQ(volume, DSBVOLUME_MIN);
    // Frequency 0 returns to the format's own rate.
    ASSERT_EQ(buffer->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
    std::uint32_t frequency = 0;
    ASSERT_EQ(buffer->GetFrequency(&frequency), DS_OK);
    // The table left the frequency at DSBFREQUENCY_MAX, so reading 11025 proves that the reset
    // took effect.
    EXPECT_EQ(frequency, 11025u);
    buffer->Release();

    // Controls the buffer was not made with are unavailable; priorities need deferred location.
    SoundBuffer* plain = MakeBuffer(_device, {1, 2}, 1, 22050, DSBCAPS_LOCDEFER);
    std::int32_t value = 0;
    // This buffer has only DSBCAPS_LOCDEFER. The getter is refused like the setters, and so are
    // values that would change nothing, such as pan 0.
    EXPECT_EQ(plain->SetVolume(-100), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->GetVolume(&value), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->SetPan(0), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->SetFrequency(0), DSERR_CONTROLUNAVAIL);
    // The table's buffer refused priority 1; here the deferred location flag makes a priority
    // acceptable.
    EXPECT_EQ(plain->Play(0, 7, 0), DS_OK);
    EXPECT_TRUE(IsPlaying(plain));
    plain->Release();
}

TEST_F(MixerSoundBufferTest, PrimaryBufferSetsTheOutputFormatAndGivesTheListener) {
    SoundBuffer* primary = MakePrimaryBuffer(_device);
    ASSERT_NE(primary, nullptr);

    // Two formats that differ in both rate and channel count are set in turn, so a SetFormat that
    // changed nothing could not pass both sets of checks.
    const WaveFormatEx mono = MakePcmFormat(1, 44100, 16);
    ASSERT_EQ(primary->SetFormat(&mono), DS_OK);
    EXPECT_EQ(_device->GetMixer().GetOutputRate(), 44100u);
    EXPECT_EQ(_device->GetMixer().GetOutputChannels(), 1);
    const WaveFormatEx game = MakePcmFormat(2, 22050, 16);
    ASSERT_EQ(primary->SetFormat(&game), DS_OK);
    EXPECT_EQ(_device->GetMixer().GetOutputRate(), 22050u);
    EXPECT_EQ(_device->GetMixer().GetOutputChannels(), 2);
    WaveFormatEx bad = game;
    // Two 16-bit channels need a block align of 4.
    bad.blockAlign = 3;
    EXPECT_EQ(primary->SetFormat(&bad), DSERR_BADFORMAT);

    // A primary buffer does not play, lock or duplicate; without 3D control it has no listener.
    void* object = reinterpret_cast<void*>(0x1);
    // The pointer starts non-null to show that a failed query clears it.
    EXPECT_EQ(primary->QueryInterface(IID_IDirectSound3DListener, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    std::uint32_t status = 0;
    EXPECT_EQ(primary->Play(0, 0, 0), DSERR_INVALIDCALL);
    EXPECT_EQ(primary->GetStatus(&status), DSERR_INVALIDCALL);
    SoundBuffer* duplicate = nullptr;
    EXPECT_EQ(_device->DuplicateSoundBuffer(primary, &duplicate), DSERR_INVALIDCALL);
    EXPECT_EQ(duplicate, nullptr);
    primary->Release();

    primary = MakePrimaryBuffer(_device, DSBCAPS_CTRL3D);
    ASSERT_NE(primary, nullptr);
    ASSERT_EQ(primary->QueryInterface(IID_IDirectSound3DListener, &object), DS_OK);
    ASSERT_NE(object, nullptr);
    void* other = nullptr;
    // 3D control adds the listener only; an unknown interface is still refused.
    EXPECT_EQ(primary->QueryInterface(GUID_NULL, &other), E_NOINTERFACE);
    primary->Release();
    // The listener outlives the buffer it came from.
    static_cast<Listener3D*>(object)->Release();
}

TEST_F(MixerSoundBufferTest, PrimaryFormatNeedsPriorityLevel) {
    // The level can be lowered after SetUp raised it. Creating the primary buffer still works at
    // this level, and only SetFormat is refused.
    ASSERT_EQ(_device->SetCooperativeLevel(kMixerWindow, DSSCL_NORMAL), DS_OK);
    SoundBuffer* primary = MakePrimaryBuffer(_device);
    ASSERT_NE(primary, nullptr);
    const WaveFormatEx format = MakePcmFormat(1, 44100, 16);
    EXPECT_EQ(primary->SetFormat(&format), DSERR_PRIOLEVELNEEDED);
    // The refused 44100 must not have reached the mixer.
    EXPECT_EQ(_device->GetMixer().GetOutputRate(), MixerSoundDevice::kDefaultRate);
    primary->Release();

    // Each of these three calls has one bad argument: a null window with a valid level, then
    // levels 0 and 5 with a valid window.
    EXPECT_EQ(_device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DSERR_INVALIDPARAM);
    EXPECT_EQ(_device->SetCooperativeLevel(kMixerWindow, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(_device->SetCooperativeLevel(kMixerWindow, 5), DSERR_INVALIDPARAM);
}

TEST_F(MixerSoundBufferTest, DuplicationNeedsABufferOfTheSameDevice) {
    MixerSoundDevice* other = nullptr;
    ASSERT_EQ(MixerSoundDevice::Create(nullptr, &other), DS_OK);
    // A perfectly good buffer, so belonging to another device is the only reason to refuse it.
    SoundBuffer* foreign = MakeBuffer(other, {1, 2});
    SoundBuffer* duplicate = reinterpret_cast<SoundBuffer*>(0x1);
    EXPECT_EQ(_device->DuplicateSoundBuffer(foreign, &duplicate), DSERR_INVALIDPARAM);
    EXPECT_EQ(duplicate, nullptr);
    EXPECT_EQ(_device->DuplicateSoundBuffer(nullptr, &duplicate), DSERR_INVALIDPARAM);
    foreign->Release();
    other->Release();
}

TEST_F(MixerSoundBufferTest, BuffersMayOutliveTheirDevice) {
    SoundBuffer* buffer = MakeBuffer(_device, {1, 2, 3});
    SoundBuffer* duplicate = nullptr;
    ASSERT_EQ(_device->DuplicateSoundBuffer(buffer, &duplicate), DS_OK);
    // Release returns the references that remain, here one for each buffer.
    EXPECT_EQ(_device->Release(), 0u + 2);  // the two buffers hold it
    // The fixture's reference is spent, so TearDown must find null.
    _device = nullptr;
    EXPECT_EQ(buffer->Play(0, 0, 0), DS_OK);
    // The original goes first on purpose: the duplicate has to play on without it.
    buffer->Release();
    EXPECT_EQ(duplicate->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_TRUE(IsPlaying(duplicate));
    // This is the duplicate's own count, not the device's.
    EXPECT_EQ(duplicate->Release(), 0u);
}

TEST(DirectSoundTest, ResultNames) {
    struct Case { Result result; const char* name; };
    // DSERR_INVALIDPARAM has the same value as the general COM code E_INVALIDARG, so a lookup by
    // value can give only one name, the COM one. A code that is not known gives "UNKNOWN" rather
    // than null.
    const Case cases[] = {
        {DS_OK, "S_OK"},
        {DSERR_BUFFERLOST, "DSERR_BUFFERLOST"},
        {DSERR_INVALIDPARAM, "E_INVALIDARG"},
        {DSERR_NODRIVER, "DSERR_NODRIVER"},
        {DS_NO_VIRTUALIZATION, "DS_NO_VIRTUALIZATION"},
        {static_cast<Result>(0x88781234u), "UNKNOWN"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(GetResultName(c.result), c.name);
    }
    EXPECT_TRUE(Failed(DSERR_BUFFERLOST));
    // Success has more than one code, so callers must use Succeeded or Failed rather than compare
    // with DS_OK.
    EXPECT_TRUE(Succeeded(DS_NO_VIRTUALIZATION));
}

} // namespace
} // namespace Platform::Audio
