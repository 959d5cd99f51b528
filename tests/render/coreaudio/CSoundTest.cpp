/*
 * Drives sounds through an open DirectSoundServer on the recording sound system and checks buffer
 * sizes, errors, playback and the recovery of lost buffers. Sounds come from the server's sound
 * manager, mostly through Make, so the window, sound list and files must be in place first. Tests
 * inject failures as scripted results and read the outcome from return codes, the call journal and
 * the printed reports.
 */
#include "render/coreaudio/CSound.h"

#include "AudioTestSupport.h"
#include "platform/audio/RecordingSoundBuffer.h"
#include "render/coreaudio/CSoundManager.h"
#include "render/coreaudio/DirectSoundServer.h"
#include "support/ReportRecorder.h"

namespace {

namespace DS = Platform::Audio;

// Sounds made by the open server's sound manager, with a sound list.
class CSoundTest : public AudioTest::AudioEnvironment {
protected:
    // The window must be open first, as the server stays closed without one. The four names hold
    // the same audio, so a difference in buffer size comes from the sound list alone.
    void SetUp() override {
        AudioEnvironment::SetUp();
        OpenWindow();
        PutText("export/soundlist_out", "listed_small 100\nlisted_zero 0\nnegative -7\n");
        for (const char* name : {"listed_small", "listed_zero", "negative", "unlisted"}) {
            PutFixture("short_mono", std::string("snd/") + name + ".ogg");
        }
        PutFixture("three_channels", "snd/three.ogg");
        _server = DirectSoundServer::Create();
        ASSERT_TRUE(_server->Open());
    }
    // The server closes before the base class takes away the sound system and window it works on.
    void TearDown() override {
        _server->Close();
        _server = nullptr;
        AudioEnvironment::TearDown();
    }
    // Hands back Create's result unasserted, so tests can also ask for failures.
    DS::Result Make(const std::string& name, Ptr<CSound>& sound, uint32_t buffers = 5) {
        return _server->GetSoundManager()->Create(sound, ("root:snd/" + name).c_str(), 0x40080, DS::GUID_NULL,
                                                  buffers);
    }

    TestSupport::ReportRecorder _reports;
    Ptr<DirectSoundServer> _server;
};

TEST_F(CSoundTest, BufferSizes) {
    struct Case {
        const char* file;
        uint32_t bytes;
    };
    // Each file decodes to 2205 mono frames of 2 bytes, 4410 bytes. A listed 100 or -7 is raised
    // to 150, while a listed 0 counts as no entry.
    const Case cases[] = {
        {"listed_small.ogg", 150},  // the floor
        {"negative.ogg", 150},      // never a huge unsigned size
        {"listed_zero.ogg", 4410},  // no entry: decoded whole
        {"unlisted.ogg", 4410},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Ptr<CSound> sound;
        ASSERT_EQ(Make(c.file, sound), DS::S_OK);
        EXPECT_EQ(sound->GetBufferBytes(), c.bytes);
        EXPECT_EQ(sound->GetBufferCount(), 5u);
    }
    EXPECT_NE(_reports.Printed().find("no sound-list entry for 'root:snd/unlisted.ogg'; decoded it whole: 4410 bytes"), std::string::npos);
}

TEST_F(CSoundTest, ArgumentsAndBadFiles) {
    Ptr<CSound> sound;
    EXPECT_EQ(_server->GetSoundManager()->Create(sound, "", 0x40080, DS::GUID_NULL, 5), DS::E_INVALIDARG);
    EXPECT_EQ(Make("unlisted.ogg", sound, 0), DS::E_INVALIDARG);
    EXPECT_EQ(Make("missing.ogg", sound), DS::E_INVALIDARG);
    _reports.Clear();
    EXPECT_TRUE(DS::Failed(Make("three.ogg", sound)));
    EXPECT_NE(_reports.Printed().find("CSoundManager::Create(): CreateSoundBuffer for 'root:snd/three.ogg' failed!"), std::string::npos);
    EXPECT_NE(_reports.Printed().find("Failed to open wav file"), std::string::npos);
    EXPECT_FALSE(sound.IsValid());
}

TEST_F(CSoundTest, AFailedDuplicateIsTracedAndReleasesTheBuffers) {
    // The first buffer is made and copying it fails, so Create has to release what it already
    // holds.
    _sounds.ScriptResult("DuplicateSoundBuffer", DS::E_OUTOFMEMORY);
    Ptr<CSound> sound;
    _reports.Clear();
    EXPECT_EQ(Make("unlisted.ogg", sound), DS::E_OUTOFMEMORY);
    EXPECT_NE(_reports.Printed().find("E_OUTOFMEMORY"), std::string::npos) << _reports.Printed();
    EXPECT_NE(_reports.Printed().find("CSoundManager::Create(): DuplicateSoundBuffer"), std::string::npos);
    EXPECT_EQ(_sounds.FindBuffer("buffer3"), nullptr);  // buffer 0 of the failed sound is gone
}

using CSoundDeathTest = CSoundTest;

// Neither file exists, yet the process exits instead of returning E_INVALIDARG as for missing.ogg:
// the extension is judged first, and its case counts.
TEST_F(CSoundDeathTest, OnlyOggIsSupported) {
    Ptr<CSound> sound;
    EXPECT_EXIT(Make("x.wav", sound), ::testing::ExitedWithCode(3), "Bad format!");
    EXPECT_EXIT(Make("x.OGG", sound), ::testing::ExitedWithCode(3), "Audio file format not supported: root:snd/x.OGG");
}

TEST_F(CSoundTest, PlayStopPauseResume) {
    Ptr<CSound> sound;
    ASSERT_EQ(Make("unlisted.ogg", sound, 2), DS::S_OK);
    uint32_t index = 9;
    EXPECT_EQ(sound->Play(0, 0, -500, 0, 0, &index), DS::S_OK);
    EXPECT_EQ(index, 0u);
    EXPECT_TRUE(sound->IsPlaying(0));
    EXPECT_FALSE(sound->IsPlaying(7));  // past the buffers: false, not an error
    // Moves the play position off 0; otherwise a Resume that restarted the sound would pass the
    // comparison below.
    _sounds.Advance(441);
    EXPECT_EQ(sound->Pause(0), DS::S_OK);
    EXPECT_TRUE(sound->IsPaused());
    uint32_t play = 0, write = 0;
    sound->GetBuffer(0)->GetCurrentPosition(&play, &write);
    EXPECT_GT(play, 0u);
    EXPECT_EQ(sound->Resume(0, 0, 0), DS::S_OK);
    uint32_t resumed = 0;
    sound->GetBuffer(0)->GetCurrentPosition(&resumed, &write);
    EXPECT_EQ(resumed, play);  // resume goes on from the stop position
    EXPECT_FALSE(sound->IsPaused());
    EXPECT_EQ(sound->Pause(5), DS::E_INVALIDARG);
    EXPECT_EQ(sound->StopAll(), DS::S_OK);
    EXPECT_FALSE(sound->IsAnyPlaying());
}

TEST_F(CSoundTest, LostBuffersAreRestoredAndRefilledOrGivenUp) {
    Ptr<CSound> sound;
    ASSERT_EQ(Make("unlisted.ogg", sound, 1), DS::S_OK);
    // Starts true to show that RestoreLost clears it even when nothing was lost.
    bool restored = true;
    EXPECT_EQ(sound->RestoreLost(sound->GetBuffer(0), &restored), DS::S_FALSE);
    EXPECT_FALSE(restored);

    _sounds.LoseAllBuffers();
    // Drops the calls made while the sound was created, so the one Lock and Unlock counted below
    // are the refill inside Play.
    _sounds.ClearCalls();
    uint32_t index = 0;
    EXPECT_EQ(sound->Play(0, 0, 0, 0, 0, &index), DS::S_OK);
    // Refilled from the file again: the decoder reopens after its first fill.
    EXPECT_EQ(CallsWith(".Lock(").size(), 1u);
    EXPECT_EQ(CallsWith(".Unlock(").size(), 1u);

    _sounds.LoseAllBuffers();
    // One failure for each attempt allowed, so RestoreLost runs out of tries and returns the
    // error.
    for (int i = 0; i < CSound::kRestoreAttempts; ++i) {
        _sounds.ScriptResult("Restore", DS::DSERR_BUFFERLOST);
    }
    EXPECT_EQ(sound->RestoreLost(sound->GetBuffer(0), &restored), DS::DSERR_BUFFERLOST);
    EXPECT_FALSE(restored);
}

} // namespace
