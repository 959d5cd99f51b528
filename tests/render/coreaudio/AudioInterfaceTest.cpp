#include "render/coreaudio/Win32AudioInterface.h"

#include "AudioTestSupport.h"
#include "foundation/messaging/BatchMessage.h"
#include "graphics/SetupGraphics.h"
#include "render/coreaudio/PlayWave.h"
#include "render/coreaudio/SetVolumeByCategory.h"
#include "render/coreaudio/StopMusic.h"
#include "support/ClassRegistration.h"
#include "support/WaitFor.h"

namespace {

// The audio interface as the sound manager drives it from the main thread.
class AudioInterfaceTest : public AudioTest::AudioEnvironment {
protected:
    void SetUp() override {
        AudioEnvironment::SetUp();
        PutFixture("short_mono", "export_win32/audio/effects/click.ogg");
        PutFixture("loop_stereo", "export_win32/audio/music/theme_a.ogg");
    }
    void TearDown() override {
        if (_audio) {
            _audio->Close();
        }
        _audio = nullptr;
        AudioEnvironment::TearDown();
    }
    static Ptr<Audio::PlayWave> Wave(const char* id, int32_t code, bool looping) {
        Ptr<Audio::PlayWave> message = Audio::PlayWave::Create();
        message->SetFileName(id);
        message->SetCategory(code);
        message->SetLooping(looping);
        return message;
    }
    static Ptr<Audio::SetVolumeByCategory> Volume(int32_t code, float volume) {
        Ptr<Audio::SetVolumeByCategory> message = Audio::SetVolumeByCategory::Create();
        message->SetCategory(code);
        message->SetVolume(volume);
        return message;
    }
    // Flushes the frame's batch and waits until the audio thread has handled it.
    void FlushAndWait() {
        Ptr<Messaging::Message> last = Audio::StopMusic::Create();
        _audio->FlushBatch();
        _audio->Send(last);
        ASSERT_TRUE(TestSupport::WaitFor([&] { return last->Handled(); }));
    }

    Ptr<Audio::Win32AudioInterface> _audio = Audio::Win32AudioInterface::Create();
};

TEST_F(AudioInterfaceTest, ClassesAreRegistered) {
    const TestSupport::RegisteredClass classes[] = {
        {"Audio::Win32AudioInterface", "WUDI", "Interface::InterfaceBase"},
        {"Audio::Win32AudioHandler", "WUDH", "Interface::InterfaceHandlerBase"},
        {"Audio::PlaySoundBase", "psba", "Messaging::Message"},
        {"Audio::PlayWave", "pwav", "Audio::PlaySoundBase"},
        {"Audio::StopMusic", "stmu", "Messaging::Message"},
        {"Audio::StopAmbient", "stam", "Messaging::Message"},
        {"Audio::StopEffect", "stef", "Messaging::Message"},
        {"Audio::StopAllSounds", "stas", "Messaging::Message"},
        {"Audio::PauseAllSounds", "paso", "Messaging::Message"},
        {"Audio::PauseSound", "psnd", "Messaging::Message"},
        {"Audio::SetVolumeByCategory", "svbc", "Messaging::Message"},
        {"Audio::FadeMusic", "famu", "Messaging::Message"},
        {"Audio::FadeAmbient", "faam", "Messaging::Message"},
        {"SoundServerBase", "T2SB", "Core::RefCounted"},
        {"DirectSoundServer", "TDSS", "SoundServerBase"},
        {"CSoundManager", "ACSM", "Core::RefCounted"},
        {"CSound", "CSND", "Core::RefCounted"},
        {"SoundResource", "SNDR", "Resources::Resource"},
        {"DirectSoundResource", "TDSR", "SoundResource"},
        {"SoundLoader", "SLDR", "Resources::ResourceLoader"},
        {"OggFile", "OGGF", "Core::RefCounted"},
    };
    for (const TestSupport::RegisteredClass& c : classes) {
        TestSupport::ExpectRegistered(c);
    }
    EXPECT_EQ(Audio::Win32AudioInterface::Instance(), _audio.Get());
    EXPECT_EQ(Audio::Win32AudioInterface::kWaitTimeoutMs, 100);
}

// Without a window the server stays closed: every message is taken and dropped.
TEST_F(AudioInterfaceTest, WithoutASoundDeviceTheGameRunsSilent) {
    _audio->Open();
    Ptr<Audio::PlayWave> play = Wave("sound:click", Audio::EffectCode, false);
    Ptr<Messaging::Message> other = Graphics::SetupGraphics::Create();
    _audio->SendBatched(play);
    _audio->Send(other);
    FlushAndWait();
    EXPECT_TRUE(play->Handled());
    EXPECT_TRUE(other->Handled());
    EXPECT_TRUE(_sounds.GetCalls().empty());
}

TEST_F(AudioInterfaceTest, SendersAreIgnoredWhileClosed) {
    _audio->SendBatched(Wave("sound:click", Audio::EffectCode, false));
    _audio->FlushBatch();
    EXPECT_FALSE(_audio->IsOpen());
}

// The whole stack: the audio thread asks the graphics side for the window,
// plays through the recording sound system and closes its server in Close.
TEST_F(AudioInterfaceTest, PlaysThroughTheAudioThread) {
    OpenWindow();
    _audio->Open();
    ASSERT_FALSE(_sounds.GetCalls().empty());  // the device opened while Open waited

    Ptr<Messaging::Message> other = Graphics::SetupGraphics::Create();
    _audio->Send(other);
    _audio->SendBatched(Wave("music:theme_a", Audio::MusicCode, true));
    _audio->SendBatched(Volume(Audio::MusicCode, 0.0f));
    _audio->Send(Volume(Audio::MusicCode, 1.0f));  // overtakes the batch
    _audio->FlushBatch();
    // One frame without messages renews the volumes: the batch's -3000 came last.
    ASSERT_TRUE(TestSupport::WaitFor([&] {
        const std::vector<std::string> volumes = CallsWith(".SetVolume(");
        return !volumes.empty() && volumes.back().find("SetVolume(-3000)") != std::string::npos;
    }));
    EXPECT_FALSE(other->Handled());  // another family: declined while the server is open
    // The direct 1.0 came before the music existed; the batch then loaded it and set -3000.

    // Frames run about every 100 ms while nothing arrives: a finished effect is unloaded.
    _audio->SendBatched(Wave("sound:click", Audio::EffectCode, false));
    _audio->FlushBatch();
    ASSERT_TRUE(TestSupport::WaitFor([&] { return !CallsWith("Play(0, 0, 0x0)").empty(); }));
    _sounds.ClearCalls();
    // The play is logged before it reaches the mixer: sound time passes a
    // little at a time until the audio thread has seen the effect end.
    EXPECT_TRUE(TestSupport::WaitFor([&] {
        _sounds.Advance(2205);
        return CallsWith(".Stop()").size() >= 5u;
    }));

    _audio->Close();
    EXPECT_FALSE(CallsWith(".Stop()").empty());
}

using AudioInterfaceDeathTest = AudioInterfaceTest;

// The audio thread keeps no core server of its own: its fatal reports said
// "Application: ???" where the main thread's name the game.
TEST_F(AudioInterfaceDeathTest, AFatalReportOfTheAudioThreadNamesTheApplication) {
    EXPECT_EXIT(
        {
            _core->SetAppName("Corvane");
            _core->Open();
            OpenWindow();
            _audio->Open();
            _audio->SendBatched(Wave("sound:gone", Audio::EffectCode, false));
            _audio->FlushBatch();
            // The audio thread ends the process.
            TestSupport::WaitFor([] {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                return false;
            });
        },
        ::testing::ExitedWithCode(3),
        ::testing::HasSubstr("*** ERROR ***\nApplication: Corvane\nThread: AudioInterface Thread\nError: "));
}

TEST_F(AudioInterfaceTest, AnEmptyBatchIsFlushedAndHandled) {
    _audio->Open();
    _audio->FlushBatch();
    Ptr<Messaging::Message> last = Audio::StopMusic::Create();
    _audio->Send(last);
    ASSERT_TRUE(TestSupport::WaitFor([&] { return last->Handled(); }));
    _audio->Close();
    EXPECT_FALSE(_audio->IsOpen());
}

} // namespace
