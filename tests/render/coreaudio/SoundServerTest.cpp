/*
 * Drives a DirectSoundServer with wave messages, volume calls and frames, and checks it through
 * its getters, the call log of a recording sound layer and the captured reports. The fixture puts
 * four sound files in place and opens the server before each test; a test that needs another start
 * state closes that server and creates its own. Music has a current and an incoming slot, and a
 * cross-fade moves the incoming one into the current slot as frames pass. Fades measure time from
 * a service stamp, so many tests run a first frame before they play music. The last test swaps the
 * recording layer for real SDL output and polls until the effect is gone.
 */
#include "render/coreaudio/DirectSoundServer.h"

#include "AudioTestSupport.h"
#include "platform/audio/RecordingSoundBuffer.h"
#include "render/coreaudio/CSound.h"
#include "render/coreaudio/DirectSoundResource.h"
#include "render/coreaudio/PlayWave.h"
#include "support/ReportRecorder.h"
#include "support/WaitFor.h"

namespace {

// The sound server on the test thread, as the audio handler drives it there.
class SoundServerTest : public AudioTest::AudioEnvironment {
protected:
    void SetUp() override {
        AudioEnvironment::SetUp();
        // The window has to exist before Open, which fails without a graphics interface.
        OpenWindow();
        // The folder follows from the id's prefix: "music:theme_a" is looked up as
        // audio/music/theme_a.ogg, while "sound:click" goes to audio/effects/click.ogg.
        PutFixture("loop_stereo", "export_win32/audio/music/theme_a.ogg");
        PutFixture("loop_stereo", "export_win32/audio/music/theme_b.ogg");
        PutFixture("loop_stereo", "export_win32/audio/ambient/wind.ogg");
        PutFixture("short_mono", "export_win32/audio/effects/click.ogg");
        _server = DirectSoundServer::Create();
        ASSERT_TRUE(_server->Open());
    }
    void TearDown() override {
        // Some tests close the server themselves, so Close runs here only when it is still open.
        if (_server->IsOpen()) {
            _server->Close();
        }
        // The reference is dropped before the base class takes down the environment the server was
        // opened in.
        _server = nullptr;
        AudioEnvironment::TearDown();
    }
    // Hands the server a message directly and returns once PlayWave has run, so a test can check
    // the result without running a frame.
    void Play(const char* id, int32_t code, bool looping) {
        Ptr<Audio::PlayWave> message = Audio::PlayWave::Create();
        message->SetFileName(id);
        message->SetCategory(code);
        message->SetLooping(looping);
        _server->PlayWave(message);
    }
    void Frame(int64_t ms) {
        // The clock moves first, so that the server frame sees the ms as time already passed.
        Step(ms);
        _server->OnFrame();
    }

    // As a member it exists before SetUp runs, so reports made while the server opens are captured
    // too.
    TestSupport::ReportRecorder _reports;
    Ptr<DirectSoundServer> _server;
};

TEST_F(SoundServerTest, OpensTheDeviceOnTheMainWindowWithTheStartVolumes) {
    const std::vector<std::string> calls = _sounds.GetCalls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "DirectSoundCreate8(null) = device1");
    EXPECT_NE(calls[1].find("device1.SetCooperativeLevel("), std::string::npos);
    // The format is consistent in itself: 2 channels of 16 bits make 4 bytes a frame, and 22050
    // frames a second times 4 gives 88200 bytes a second.
    EXPECT_EQ(CallsWith("SetFormat").at(0), "buffer1.SetFormat({1, 2, 22050, 88200, 4, 16, 0})");
    EXPECT_EQ(_server->GetCategoryVolume(SoundServerBase::Effect), 0.0f);
    // Music and ambient start at the level that a volume of 0.5 gives: 0.5 * 3000 - 3000 = -1500.
    // The reference volume is kept apart from it and starts at 0.
    EXPECT_EQ(_server->GetCategoryVolume(SoundServerBase::Music), -1500.0f);
    EXPECT_EQ(_server->GetCategoryVolume(SoundServerBase::Ambient), -1500.0f);
    EXPECT_EQ(_server->GetReferenceVolume(SoundServerBase::Music), 0.0f);
}

// Without a device the game plays silent, and the player is told why once
// (standard error and the log): it used to say nothing.
TEST_F(SoundServerTest, WithoutADeviceOrWindowTheServerStaysClosed) {
    _server->Close();
    _sounds.SetNoDevice(true);
    // Drops what the fixture's own Open reported, so that the count of one below covers this Open
    // alone.
    _reports.Clear();
    Ptr<DirectSoundServer> noDevice = DirectSoundServer::Create();
    EXPECT_FALSE(noDevice->Open());
    EXPECT_TRUE(noDevice->HasNoDevice());
    ASSERT_EQ(_reports.GetReports().size(), 1u);
    EXPECT_EQ(_reports.GetReports()[0].kind, Core::ReportKind::Warning);
    EXPECT_EQ(_reports.GetReports()[0].text, "No sound device could be opened: the game plays without sound.\n");
    // The device is back, so the next Open can fail only for want of a window.
    _sounds.SetNoDevice(false);
    noDevice = nullptr;

    // No graphics interface counts as no window.
    _graphics->Close();
    _graphics = nullptr;
    Ptr<DirectSoundServer> noWindow = DirectSoundServer::Create();
    EXPECT_FALSE(noWindow->Open());
    EXPECT_FALSE(noWindow->IsOpen());
}

TEST_F(SoundServerTest, SoundsLoadFromTheirResolvedPathWithTheDeviceFlags) {
    Play("sound:click", Audio::EffectCode, false);
    const std::string printed = _reports.Printed();
    const size_t line = printed.find("SoundLoader::OnLoadRequested(): ResourceId 'sound:click' resolved to 'file:///");
    ASSERT_NE(line, std::string::npos) << printed;
    // The searched text has 38 characters before its line feed. Its start must therefore lie 38
    // before the first line feed after the match above, which proves that the path ends this very
    // line and not a later one.
    EXPECT_EQ(printed.find("/export_win32/audio/effects/click.ogg'\n", line) + 1, printed.find('\n', line) - 38 + 1);
    const std::vector<std::string> creates = CallsWith("CreateSoundBuffer({36, 0x40080,");
    ASSERT_EQ(creates.size(), 1u);
    // Five voices: one buffer and four duplicates.
    EXPECT_EQ(CallsWith("DuplicateSoundBuffer").size(), 4u);
    // All five voices are made at load, but one play starts just one of them, with zero flags
    // because it does not loop.
    EXPECT_EQ(CallsWith(".Play(0, 0, 0x0)").size(), 1u);
}

using SoundServerDeathTest = SoundServerTest;

// The id alone does not say which file of the install is broken: a sound or
// music that cannot be built stops the game naming its file and the reason.
TEST_F(SoundServerDeathTest, AMissingOrDamagedSoundIsFatalNamingItsFileAndReason) {
    // The message is a regular expression matched against standard error, hence the escaped
    // brackets.
    struct Case { const char* id; int32_t code; const char* message; };
    const Case cases[] = {
        {"sound:gone", Audio::EffectCode,
         "OnLoadRequested\\('sound:gone'\\) failed! \\(.*/export_win32/audio/effects/gone.ogg: no such file\\)"},
        {"music:gone", Audio::MusicCode,
         "OnLoadRequested\\('music:gone'\\) failed! \\(.*/export_win32/audio/music/gone.ogg: no such file\\)"},
        {"sound:junk", Audio::EffectCode,
         "OnLoadRequested\\('sound:junk'\\) failed! \\(.*/audio/effects/junk.ogg: Input does not appear to be an Ogg "
         "bitstream.\\)"},
    };
    // This file exists, so the junk case gets past the file check and fails in the decoder, unlike
    // the two missing files.
    PutText("export_win32/audio/effects/junk.ogg", "random bytes, not a sound");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // EXPECT_EXIT runs the play in a child process. The exit with code 3 ends that child, and
        // the server here stays as it was for the next case.
        EXPECT_EXIT(Play(c.id, c.code, false), ::testing::ExitedWithCode(3), c.message);
    }
}

TEST_F(SoundServerTest, MusicSlotsAndCrossFade) {
    Frame(1000);  // a frame before any music: the service stamp is renewed
    Play("music:theme_a", Audio::MusicCode, true);
    EXPECT_EQ(_server->GetCurrentMusicName(), "music:theme_a");
    EXPECT_FALSE(_server->IsCrossFading());

    // Clearing the log lets the empty result below speak for the repeated play alone.
    _sounds.ClearCalls();
    Play("music:theme_a", Audio::MusicCode, true);  // the current music again: nothing
    EXPECT_TRUE(CallsWith(".Play(").empty());

    Play("music:theme_b", Audio::MusicCode, true);
    EXPECT_TRUE(_server->IsCrossFading());
    EXPECT_EQ(_server->GetNextMusicName(), "music:theme_b");
    // The incoming music starts at -3000, the level that volume 0 gives, and rises from there.
    EXPECT_EQ(_server->GetIncomingMusic()->GetVolume(), -3000.0f);
    Play("sound:click", Audio::MusicCode, false);  // dropped while a cross-fade runs
    EXPECT_EQ(_server->GetNextMusicName(), "music:theme_b");

    // Both are held here because the end of the fade moves the incoming music into the current
    // slot and drops the old one from it.
    Ptr<DirectSoundResource> oldMusic = _server->GetCurrentMusic();
    Ptr<DirectSoundResource> newMusic = _server->GetIncomingMusic();
    // Half of the four-second fade. With m at its start value of -1500 both sounds stand at (-1500
    // + 3000) * 0.5 - 3000 = -2250, one rising and the other falling.
    Frame(2000);
    const float m = _server->GetCategoryVolume(SoundServerBase::Music);
    EXPECT_NEAR(_server->GetCrossFadeTime(), 2.0f, 1e-4);
    EXPECT_NEAR(newMusic->GetVolume(), (m + 3000) * 0.5f - 3000, 0.01);
    EXPECT_NEAR(oldMusic->GetVolume(), (m + 3000) * 0.5f - 3000, 0.01);
    // The fade time reaches 4 seconds: the slots change over, and the new music gets exactly the
    // category level, which is why the check has no tolerance.
    Frame(2000);
    EXPECT_FALSE(_server->IsCrossFading());
    EXPECT_EQ(_server->GetCurrentMusic(), newMusic);
    EXPECT_EQ(_server->GetCurrentMusicName(), "music:theme_b");
    EXPECT_EQ(newMusic->GetVolume(), m);
    EXPECT_FALSE(oldMusic->IsPlaying());
}

TEST_F(SoundServerTest, StopMusicDuringACrossFadeLetsTheIncomingMusicComplete) {
    // Renews the service stamp. Otherwise the first fade step would be measured from zero and
    // could end the fade at once.
    Frame(1000);
    Play("music:theme_a", Audio::MusicCode, true);
    Play("music:theme_b", Audio::MusicCode, true);
    Ptr<DirectSoundResource> oldMusic = _server->GetCurrentMusic();
    // Stops the outgoing music and empties the current name, but leaves the incoming music and its
    // fade running.
    _server->StopMusic();
    EXPECT_FALSE(oldMusic->IsPlaying());
    EXPECT_TRUE(_server->GetCurrentMusicName().IsEmpty());
    // One frame longer than the four-second fade, so the incoming music takes the current slot in
    // a single step.
    Frame(4100);
    EXPECT_EQ(_server->GetCurrentMusicName(), "music:theme_b");
    EXPECT_TRUE(_server->GetCurrentMusic()->IsPlaying());
}

// Frames closer than 20 ms advance the cross-fade by overlapping steps.
TEST_F(SoundServerTest, CrossFadeStepsFromTheServiceStamp) {
    Frame(1000);
    Play("music:theme_a", Audio::MusicCode, true);
    Play("music:theme_b", Audio::MusicCode, true);
    Frame(30);  // renews the stamp after its step
    const float before = _server->GetCrossFadeTime();
    // The stamp is 10 ms old, so the fade gains 0.01 s. Being closer than 20 ms, this frame leaves
    // the stamp where it is.
    Frame(10);
    EXPECT_NEAR(_server->GetCrossFadeTime() - before, 0.01f, 1e-4);
    // The stamp is now 20 ms old and the whole span is added again: 0.01 + 0.02 = 0.03 s of fade
    // for 20 ms of clock time.
    Frame(10);
    EXPECT_NEAR(_server->GetCrossFadeTime() - before, 0.03f, 1e-4);
}

TEST_F(SoundServerTest, TheStampStartsAtZeroSoAnEarlyCrossFadeEndsAtOnce) {
    Play("music:theme_a", Audio::MusicCode, true);
    Play("music:theme_b", Audio::MusicCode, true);
    // OnFrame is called without moving the clock. The step is measured from the zero stamp and
    // already covers the whole fade, so the new music is in the current slot after one frame.
    _server->OnFrame();
    EXPECT_FALSE(_server->IsCrossFading());
    EXPECT_EQ(_server->GetCurrentMusicName(), "music:theme_b");
}

TEST_F(SoundServerTest, VolumeByCategory) {
    // A message code and a server category are separate numberings: the setter takes the code, the
    // getters take the category.
    struct Case {
        int32_t code;
        float volume;
        int32_t category;
        float level;
    };
    const Case cases[] = {
        {Audio::MusicCode, 0.5f, SoundServerBase::Music, -1500.0f},
        {Audio::MusicCode, 0.0f, SoundServerBase::Music, -3000.0f},
        {Audio::MusicCode, 1.5f, SoundServerBase::Music, 1500.0f},  // not clamped
        {Audio::AmbientCode, 1.0f, SoundServerBase::Ambient, 0.0f},
        {Audio::EffectCode, 0.25f, SoundServerBase::Effect, -2250.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The level is volume * 3000 - 3000, so 0.25 gives 750 - 3000 = -2250 and 1.5 gives 1500.
        // One call sets both the category level and the reference level.
        _server->SetVolumeByCategory(c.code, c.volume, false);
        EXPECT_EQ(_server->GetCategoryVolume(c.category), c.level);
        EXPECT_EQ(_server->GetReferenceVolume(c.category), c.level);
    }
    _server->SetVolumeByCategory(7, 0.0f, true);  // no such code: nothing
    EXPECT_FALSE(_server->IsCategoryMuted(SoundServerBase::Speech));
}

TEST_F(SoundServerTest, LevelFades) {
    // Two levels are checked because a fade may settle on another level than its first step left.
    // The fourth row expects -2000 after 500 ms and -1500 after 100 ms more; the other rows hold
    // their first level.
    struct Case {
        const char* name;
        bool music;
        bool louder;
        int32_t percent;
        float reference;
        float volume;
        int64_t afterMs;
        float level;      // after the first step
        float nextLevel;  // after one more step 100 ms later
    };
    const Case cases[] = {
        {"music down, both 0: ends at once on its target", true, false, 50, 0, 0, 10, 0.0f, 0.0f},
        {"ambient up, both 0: ends at once on its last level", false, true, 0, 0, 0, 10, 30.0f, 30.0f},
        {"music up, percent 0 counts as 100", true, true, 0, -1000, -1000, 10, -1000.0f, -1000.0f},
        {"music down half way, then its target", true, false, 50, -1000, -1000, 500, -2000.0f, -1500.0f},
        {"reference -3000 does not move", true, true, 50, -3000, -3000, 500, -3000.0f, -3000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t category = c.music ? SoundServerBase::Music : SoundServerBase::Ambient;
        // Reference and current level are set before the fade is requested, so that no row depends
        // on where the row before it ended.
        _server->SetReferenceVolume(category, c.reference);
        _server->SetCategoryVolume(category, c.volume);
        if (c.music) {
            _server->FadeMusic(c.louder, c.percent);
        } else {
            _server->FadeAmbient(c.louder, c.percent);
        }
        Frame(c.afterMs);
        EXPECT_NEAR(_server->GetCategoryVolume(category), c.level, 0.5f);
        Frame(100);
        EXPECT_NEAR(_server->GetCategoryVolume(category), c.nextLevel, 0.5f);
        // A fade down to the level it is at ends the fade before the next case.
        c.music ? _server->FadeMusic(false, 0) : _server->FadeAmbient(false, 0);
        _server->SetReferenceVolume(category, 0);
        _server->SetCategoryVolume(category, 0);
        // Fades advance in OnFrame, so this frame is what lets the closing fade end. With both
        // levels at 0 it ends at once, as in the first row.
        Frame(10);
    }
}

TEST_F(SoundServerTest, PauseAllAndResumeAll) {
    Frame(1000);
    Play("music:theme_a", Audio::MusicCode, true);
    Play("ambient:wind", Audio::AmbientCode, true);
    Play("sound:click", Audio::EffectCode, false);
    // PauseAll empties the current effect slot, so the effect is held here to look at it after the
    // resume.
    Ptr<DirectSoundResource> effect = _server->GetCurrentEffect();
    _server->PauseAll();
    EXPECT_TRUE(_server->IsPaused());
    EXPECT_NE(_reports.Printed().find("PAUSE ALL\n"), std::string::npos);
    EXPECT_FALSE(_server->GetCurrentEffect().IsValid());
    _sounds.ClearCalls();
    Frame(5000);  // paused: no frame work at all
    EXPECT_TRUE(CallsWith("SetVolume").empty());
    // Music and ambient play on, but the effect that PauseAll stopped stays paused.
    _server->ResumeAll();
    EXPECT_TRUE(_server->GetCurrentMusic()->IsPlaying());
    EXPECT_TRUE(_server->GetCurrentAmbient()->IsPlaying());
    EXPECT_TRUE(effect->IsPaused());
    Frame(100);
    EXPECT_TRUE(_server->GetSounds().Contains("sound:click"));  // paused effects stay
}

TEST_F(SoundServerTest, MutedMusicStartsPausedAndStaysPausedOnResume) {
    // The mute is set before the play, so it has to be applied when the music starts and not only
    // to music already playing.
    _server->SetVolumeByCategory(Audio::MusicCode, 1.0f, true);
    Play("music:theme_a", Audio::MusicCode, true);
    EXPECT_TRUE(_server->GetCurrentMusic()->IsPaused());
    EXPECT_FALSE(_server->GetCurrentMusic()->IsPlaying());
    _server->PauseAll();
    // Resuming must leave out a muted category, or a pause and resume would make muted music
    // audible.
    _server->ResumeAll();
    EXPECT_FALSE(_server->GetCurrentMusic()->IsPlaying());
}

TEST_F(SoundServerTest, FinishedEffectsAreUnloadedAndLoadAgain) {
    Play("sound:click", Audio::EffectCode, false);
    EXPECT_TRUE(_server->GetSounds().Contains("sound:click"));
    // Moves the playback position of the recording layer by 22050 frames. Frame moves the clock
    // instead, and the ended effect is unloaded there.
    _sounds.Advance(22050);  // a second: the 0.1 s effect has ended
    Frame(100);
    EXPECT_FALSE(_server->GetSounds().Contains("sound:click"));
    // With the log cleared, the one CreateSoundBuffer below proves that the file was loaded
    // afresh.
    _sounds.ClearCalls();
    Play("sound:click", Audio::EffectCode, false);
    EXPECT_EQ(CallsWith("CreateSoundBuffer").size(), 1u);
}

TEST_F(SoundServerTest, ASixthPlayRestartsOneOfFiveVoices) {
    // Nothing moves the playback on between the plays, so each one finds the earlier voices busy
    // and takes the next: index 0 to 4.
    for (int i = 0; i < 5; ++i) {
        Play("sound:click", Audio::EffectCode, false);
        EXPECT_EQ(_server->GetCurrentEffect()->GetPlayIndex(), i);
    }
    Play("sound:click", Audio::EffectCode, false);
    // The voice to restart is drawn at random. A second generator with the same seed predicts it
    // from its first number, so the five plays before must not have drawn any.
    Platform::SeededRandom same(7);
    EXPECT_EQ(_server->GetCurrentEffect()->GetPlayIndex(), static_cast<int32_t>(same.NextU32() % 5));
}

TEST_F(SoundServerTest, StopAllSoundsKeepsTheMusic) {
    Play("music:theme_a", Audio::MusicCode, true);
    Play("ambient:wind", Audio::AmbientCode, true);
    Play("sound:click", Audio::EffectCode, false);
    _server->StopAllSounds();
    EXPECT_TRUE(_server->GetCurrentMusic()->IsPlaying());
    EXPECT_FALSE(_server->GetSounds().Contains("ambient:wind"));
    EXPECT_FALSE(_server->GetSounds().Contains("sound:click"));
    // The ambient sound has left the sound list, yet the server still holds its reference to it.
    EXPECT_TRUE(_server->GetCurrentAmbient().IsValid());
}

TEST_F(SoundServerTest, PauseSoundNamesMusicAmbientOrTheEffect) {
    Play("music:theme_a", Audio::MusicCode, true);
    Play("sound:click", Audio::EffectCode, false);
    // The second argument chooses the direction: false pauses, true lets the sound play on.
    _server->PauseSound("music", false);
    // A name that matches no other kind falls to the current effect, here sound:click.
    _server->PauseSound("anything", false);
    _server->PauseSound("music", true);
    // The three reports carry no line ends and run together, so one search checks their texts and
    // their order.
    EXPECT_NE(_reports.Printed().find("Pause music:theme_aPause sound:clickUnPause music:theme_a"), std::string::npos)
        << _reports.Printed();
    EXPECT_TRUE(_server->GetCurrentEffect()->IsPaused());
}

TEST_F(SoundServerTest, CloseStopsAndUnloadsEverything) {
    Play("music:theme_a", Audio::MusicCode, true);
    Play("sound:click", Audio::EffectCode, false);
    _server->Close();
    EXPECT_FALSE(_server->IsOpen());
    EXPECT_TRUE(_server->GetSounds().IsEmpty());
    EXPECT_FALSE(_server->GetCurrentMusic().IsValid());
    EXPECT_FALSE(_server->GetSoundManager().IsValid());
}

// The sound list fixture holds the line cases one by one.
TEST_F(SoundServerTest, SoundListLines) {
    _server->Close();
    Ptr<DirectSoundServer> server = DirectSoundServer::Create();
    const std::string cases = TestSupport::ReadFile(std::string(CORVANE_TEST_DATA) + "/coreaudio/soundlist_cases");
    // The list is read during Open, so the text must be in place before that call.
    PutText("export/soundlist_out", cases);
    ASSERT_TRUE(server->Open());
    struct Case {
        const char* file;
        int32_t size;
    };
    // Size 0 also means not found. Names match by case and with their extension: "click.ogg" gives
    // 12345, "Click.ogg" and "click" give 0.
    const Case lookups[] = {
        {"click.ogg", 12345},  {"Click.ogg", 0},   {"twoblanks.ogg", 100}, {"tab.ogg", 0},
        {"minus.ogg", 12},     {"letters.ogg", 0}, {"negative.ogg", -5},   {"dup.ogg", 100},
        {"crlf.ogg", 0},       {"three.ogg", 0},   {"click", 0},
    };
    for (const Case& c : lookups) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(server->LookupSoundSize(c.file), c.size);
    }
    // Five of the lookups gave a size other than 0, so those are the whole list and the zero rows
    // are absent entries, not stored zeros.
    EXPECT_EQ(server->GetSoundList().Size(), 5);
    server->Close();

    // Every line ends in a carriage return and a line feed, and neither is taken into the list.
    PutText("export/soundlist_out", "a 1\r\nb 2\r\n");
    server = nullptr;
    server = DirectSoundServer::Create();
    ASSERT_TRUE(server->Open());
    EXPECT_TRUE(server->GetSoundList().IsEmpty());
    server->Close();
}

TEST_F(SoundServerTest, AMissingSoundListIsReported) {
    // The fixture puts no sound list in place. Open reports that and still succeeds, as SetUp
    // asserts.
    EXPECT_NE(_reports.Printed().find("Can't open: "), std::string::npos);
    EXPECT_TRUE(_server->GetSoundList().IsEmpty());
}

// The real sound layer on SDL's output (the dummy driver under the test
// harness), which pulls the mixed frames in real time: an effect decoded by
// the server's sound manager plays to its end and is unloaded.
using SdlPlaybackTest = AudioTest::AudioEnvironment;

TEST_F(SdlPlaybackTest, AnEffectPlaysToItsEndOnTheSdlOutputAndIsUnloaded) {
    // Takes the recording layer out before the server opens, so that the server gets the real one.
    Platform::Audio::SoundSystem::SetCurrent(nullptr);
    OpenWindow();
    // A second, played once: long enough that a busy machine cannot let it end before the check.
    PutFixture("loop_stereo", "export_win32/audio/effects/click.ogg");
    Ptr<DirectSoundServer> server = DirectSoundServer::Create();
    ASSERT_TRUE(server->Open());
    Ptr<Audio::PlayWave> message = Audio::PlayWave::Create();
    message->SetFileName("sound:click");
    message->SetCategory(Audio::EffectCode);
    server->PlayWave(message);
    ASSERT_TRUE(server->GetCurrentEffect().IsValid());
    EXPECT_TRUE(server->GetCurrentEffect()->IsPlaying());
    // Unloading happens in OnFrame, so the poll has to run a frame each time before it looks at
    // the sound list.
    EXPECT_TRUE(TestSupport::WaitFor([&] {
        server->OnFrame();
        return !server->GetSounds().Contains("sound:click");
    })) << "the output never pulled the effect to its end";
    EXPECT_TRUE(_sounds.GetCalls().empty());  // nothing went to the recording layer
    server->Close();
}

} // namespace
