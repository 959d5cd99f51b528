/*
 * Checks how game messages and direct calls on the sound manager become audio messages. A request
 * goes through the manager into the batch of the current audio interface, where the tests read it
 * as text; the manager's OnFrame or OnReset then sends the batch and leaves it empty. Requests
 * work only between OnActivate and OnDeactivate, with the interface open around both. The last
 * test takes the longer way, from the UI's event dispatcher to the manager.
 */
#include "foundation/core/CoreServer.h"
#include "foundation/messaging/BatchMessage.h"
#include "managers/ConfigManager.h"
#include "managers/GameMessages.h"
#include "managers/SoundManager.h"
#include "render/coreaudio/FadeMusic.h"
#include "render/coreaudio/PauseAllSounds.h"
#include "render/coreaudio/PauseSound.h"
#include "render/coreaudio/PlayWave.h"
#include "platform/audio/RecordingSoundSystem.h"
#include "platform/audio/SoundSystem.h"
#include "render/coreaudio/Win32AudioInterface.h"
#include "support/ReportRecorder.h"
#include "ui/ItemTaken.h"
#include "ui/UITestScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace GF = W2DGameFeature;

// The sound manager on an audio interface of the test's own (no window: the
// audio thread drops what it gets); what the manager queues is read from the
// interface's batch before the frame sends it.
class SoundManagerTest : public ::testing::Test {
protected:
    SoundManagerTest() {
        // The sound system is set first, then the interface opens, then the manager activates; the
        // destructor undoes these steps in reverse.
        Platform::Audio::SoundSystem::SetCurrent(&_soundSystem);
        _audio->Open();
        _sounds->OnActivate();
    }
    ~SoundManagerTest() override {
        _sounds->OnDeactivate();
        _audio->Close();
        // The current sound system is a plain pointer to a member of this fixture, so it is
        // cleared before that member is destroyed.
        Platform::Audio::SoundSystem::SetCurrent(nullptr);
    }
    // Each queued message as text: class, and for a play its file, kind and stream flag.
    std::vector<std::string> Queued() const {
        std::vector<std::string> texts;
        // Reading takes nothing out of the batch, so a test may call this repeatedly and index the
        // same messages afterwards.
        for (const Ptr<Messaging::Message>& message : _audio->GetBatch()->GetMessages()) {
            std::string text = message->GetClassName().AsCharPtr();
            if (message->CheckId(Audio::PlayWave::MessageId)) {
                const Ptr<Audio::PlayWave> play = message.Cast<Audio::PlayWave>();
                // A streamed music file reads "Audio::PlayWave music:theme 0 stream"; without the
                // stream flag the text ends at the category number.
                text += std::string(" ") + play->GetFileName().AsCharPtr() + " " + std::to_string(play->GetCategory()) +
                        (play->GetStream() ? " stream" : "");
            } else if (message->CheckId(Audio::PauseSound::MessageId)) {
                text += std::string(" ") + message.Cast<Audio::PauseSound>()->GetSound().AsCharPtr();
            } else if (message->CheckId(Audio::FadeMusic::MessageId)) {
                const Ptr<Audio::FadeMusic> fade = message.Cast<Audio::FadeMusic>();
                text += std::string(fade->GetLouder() ? " louder " : " softer ") + std::to_string(fade->GetPercent());
            }
            texts.push_back(text);
        }
        return texts;
    }
    // Works for message classes with a public sound member; the others are created directly in the
    // tests.
    template <class MESSAGE>
    Ptr<MESSAGE> Make(const char* sound) {
        Ptr<MESSAGE> message = MESSAGE::Create();
        message->sound = sound;
        return message;
    }

    // Declared first, so the core server exists before the members below are created and is
    // released after them.
    Ptr<Core::CoreServer> _core = Core::CoreServer::Create();
    Platform::Audio::RecordingSoundSystem _soundSystem;
    Ptr<Audio::Win32AudioInterface> _audio = Audio::Win32AudioInterface::Create();
    Ptr<SoundManager> _sounds = SoundManager::Create();
};

TEST_F(SoundManagerTest, GameMessagesBecomeAudioMessagesInOneBatch) {
    _sounds->HandleMessage(Make<GF::StartMusic>("theme").Cast<Messaging::Message>());
    _sounds->HandleMessage(Make<GF::StartEffect>("click").Cast<Messaging::Message>());
    // A slash inside the name is kept, so an effect may lie in a subfolder: "ui/door" is queued as
    // "sound:ui/door".
    _sounds->HandleMessage(Make<GF::StartEffect>("ui/door").Cast<Messaging::Message>());
    _sounds->HandleMessage(Make<GF::StartAmbient>("wind").Cast<Messaging::Message>());
    Ptr<GF::PauseSound> pause = GF::PauseSound::Create();
    pause->type = "music";
    _sounds->HandleMessage(pause.Cast<Messaging::Message>());
    // Sent with its default values, which come out as "softer 0" in the expected list.
    _sounds->HandleMessage(Ptr<Messaging::Message>(GF::FadeMusic::Create()));
    _sounds->HandleMessage(Ptr<Messaging::Message>(GF::StopEffect::Create()));
    _sounds->HandleMessage(Ptr<Messaging::Message>(GF::SetMenu::Create()));  // not a sound message
    // Eight messages go in and seven come out, in the order sent. Music, effects and ambient
    // sounds get the categories 0, 1 and 2 and their own prefix; music and ambient sounds are
    // streamed, effects are not.
    EXPECT_EQ(Queued(), (std::vector<std::string>{
                            "Audio::PlayWave music:theme 0 stream", "Audio::PlayWave sound:click 1",
                            "Audio::PlayWave sound:ui/door 1", "Audio::PlayWave ambient:wind 2 stream",
                            "Audio::PauseSound music", "Audio::FadeMusic softer 0", "Audio::StopEffect"}));
    _sounds->OnFrame();
    EXPECT_TRUE(Queued().empty());
}

TEST_F(SoundManagerTest, NamesThatLeaveTheirFolderAreNotPlayed) {
    TestSupport::ReportRecorder reports;
    // Besides paths that climb out, such as "a/../../b" with one step down and two up, this covers
    // an absolute path, an empty name, empty path parts and a colon, which would clash with the
    // "sound:" prefix form.
    for (const char* name : {"../secret", "a/../../b", "/etc/passwd", "", "a//b", "sub/", "c:x"}) {
        SCOPED_TRACE(name);
        _sounds->HandleMessage(Make<GF::StartEffect>(name).Cast<Messaging::Message>());
    }
    EXPECT_TRUE(Queued().empty());
    // Each of the seven names gives exactly one report, and the report quotes the name.
    EXPECT_EQ(reports.GetReports().size(), 7u);
    EXPECT_NE(reports.Printed().find("'../secret'"), std::string::npos);
}

TEST_F(SoundManagerTest, PlacementEffectTakesTheConfiguredName) {
    // Nothing is configured yet, so the first argument itself is played; the second is the key
    // looked up in the "sounds" section.
    SoundManager::PlayPlacementEffect("placed_right", "right_placed");
    // The config manager isn't passed to the static call below; it only has to be alive for its
    // value "chime" to be used.
    Ptr<ConfigManager> config = ConfigManager::Create();
    config->SetString("sounds", "right_placed", "chime", false);
    SoundManager::PlayPlacementEffect("placed_right", "right_placed");
    EXPECT_EQ(Queued(), (std::vector<std::string>{"Audio::PlayWave sound:placed_right 1",
                                                  "Audio::PlayWave sound:chime 1"}));
}

TEST_F(SoundManagerTest, LoadStopsAmbientAndEffectsSaveStopsAllPauseReachesEverySound) {
    // OnLoad queues two messages, OnSave one and the two pause calls one each, which puts the
    // pauses at indexes 3 and 4.
    _sounds->OnLoad();
    _sounds->OnSave();
    _sounds->PauseAllSounds(true);
    _sounds->PauseAllSounds(false);
    _sounds->HandleMessage(Ptr<Messaging::Message>(CoreUI::ItemTaken::Create()));
    EXPECT_EQ(Queued(), (std::vector<std::string>{"Audio::StopAmbient", "Audio::StopEffect", "Audio::StopAllSounds",
                                                  "Audio::PauseAllSounds", "Audio::PauseAllSounds",
                                                  "Audio::PlayWave sound:item_taken 1"}));
    // Pausing and resuming queue the same class, so only the flag tells them apart. The raw
    // pointers stay valid while the batch holds the messages, which is until OnReset below.
    const std::vector<Messaging::Message*> pauses = {_audio->GetBatch()->GetMessages()[3].Get(),
                                                     _audio->GetBatch()->GetMessages()[4].Get()};
    EXPECT_TRUE(static_cast<Audio::PauseAllSounds*>(pauses[0])->GetPause());
    EXPECT_FALSE(static_cast<Audio::PauseAllSounds*>(pauses[1])->GetPause());
    // The state's last frame still reaches the audio thread.
    _sounds->OnReset();
    EXPECT_TRUE(Queued().empty());
}

TEST_F(SoundManagerTest, OutsideActivationRequestsAreDroppedWithAWarning) {
    _sounds->OnDeactivate();
    TestSupport::ReportRecorder reports;
    _sounds->PlayMusic("theme");
    _sounds->StopAmbient();
    _sounds->PauseAllSounds(true);
    _sounds->OnLoad();
    _sounds->OnReset();
    _sounds->OnFrame();
    EXPECT_TRUE(Queued().empty());
    // The count covers the whole sequence of calls above, so a change in how many messages one of
    // them tries to queue shifts it.
    EXPECT_EQ(reports.GetReports().size(), 6u);
    EXPECT_NE(reports.Printed().find("Audio::PlayWave"), std::string::npos);
    // Activated again because the fixture's destructor calls OnDeactivate.
    _sounds->OnActivate();
}

TEST(SoundManagerUITest, TheUIsItemTakenPlaysTheEffectWhileActive) {
    Ptr<Core::CoreServer> core = Core::CoreServer::Create();
    UITest::Scope scope;
    Platform::Audio::RecordingSoundSystem soundSystem;
    Platform::Audio::SoundSystem::SetCurrent(&soundSystem);
    Ptr<Audio::Win32AudioInterface> audio = Audio::Win32AudioInterface::Create();
    audio->Open();
    Ptr<SoundManager> sounds = SoundManager::Create();
    sounds->OnActivate();
    // Handed to the UI's dispatcher and not to the manager, so the queued effect proves that
    // OnActivate registered the manager as a port there.
    scope.manager->GetEventDispatcher()->HandleMessage(Ptr<Messaging::Message>(CoreUI::ItemTaken::Create()));
    // An assertion that stops the test, because the next line indexes the first message.
    ASSERT_EQ(audio->GetBatch()->GetMessages().Size(), 1);
    EXPECT_EQ(audio->GetBatch()->GetMessages()[0].Cast<Audio::PlayWave>()->GetFileName(), "sound:item_taken");
    sounds->OnDeactivate();
    // Deactivation must take the port out again, or the dispatcher would go on delivering to an
    // inactive manager.
    EXPECT_FALSE(scope.manager->GetEventDispatcher()->HasPort(Ptr<Messaging::Port>(sounds.Get())));
    audio->Close();
    Platform::Audio::SoundSystem::SetCurrent(nullptr);
}

} // namespace
