/*
 * Drives the pause view through its show and hide messages and checks what they freeze. A fixture
 * brings up the view on its layout along with the audio interface, a recording sound system, the
 * time and trigger managers and the pick input. One test inspects the activated window; the other
 * feeds a sequence of messages to HandleMessage and reads the outcome from the managers and the
 * audio batch. The batch is not emptied between messages, so the sound log grows through a test.
 */
#include "views/BasePauseView.h"

#include "MenuScreensFixture.h"
#include "foundation/core/CoreServer.h"
#include "foundation/messaging/BatchMessage.h"
#include "game/Win32TimeManager.h"
#include "gameplay/W2DInputManager.h"
#include "platform/audio/RecordingSoundSystem.h"
#include "platform/audio/SoundSystem.h"
#include "render/coreaudio/PauseAllSounds.h"
#include "render/coreaudio/Win32AudioInterface.h"
#include "script/TriggersManager.h"
#include "support/ClassRegistration.h"
#include "ui/EQuad.h"
#include "ui/Text.h"
#include "ui/UIManager.h"

namespace {

using MenuScreensTest::Log;

// The pause screen on the demo's layout, with the time, triggers, sounds
// and input it freezes.
class PauseScreen : public MenuScreensTest::Fixture {
protected:
    // The caption text and the layout file name are in place before the view's OnActivate, and the
    // recorder becomes the current sound system before the audio interface opens.
    PauseScreen() {
        _texts->Set(BasePauseView::kCaptionTextId, "Paused");
        Platform::Audio::SoundSystem::SetCurrent(&_soundSystem);
        _audio->Open();
        _sound->OnActivate();
        _timeManager->AttachTimeSource(_time.Cast<Win32TimeSource>());
        _pause->SetLayoutFile("pause.xml");
        _pause->OnActivate();
    }
    // Undoes the setup in reverse order. The recorder is a member of the fixture, so the current
    // sound system goes back to null before that member is destroyed and the pointer would dangle.
    ~PauseScreen() override {
        _pause->OnDeactivate();
        _timeManager->RemoveTimeSource(_time.Cast<Win32TimeSource>());
        _sound->OnDeactivate();
        _audio->Close();
        Platform::Audio::SoundSystem::SetCurrent(nullptr);
    }
    // What the sound manager queued for the audio thread: "pause" or "go on".
    Log SoundPauses() const {
        Log queued;
        // Messages are read in queue order and other kinds are skipped, so a show followed by a
        // hide gives {"pause", "go on"}.
        for (const Ptr<Messaging::Message>& message : _audio->GetBatch()->GetMessages()) {
            if (message->CheckId(Audio::PauseAllSounds::MessageId)) {
                queued.push_back(message.Cast<Audio::PauseAllSounds>()->GetPause() ? "pause" : "go on");
            }
        }
        return queued;
    }
    void Send(bool show) {
        if (show) {
            _pause->HandleMessage(Ptr<Messaging::Message>(W2DGameFeature::ShowPauseScreen::Create()));
        } else {
            _pause->HandleMessage(Ptr<Messaging::Message>(W2DGameFeature::HidePauseScreen::Create()));
        }
    }
    // Everything the pause freezes, as one line.
    std::string Frozen() const {
        // Each frozen part adds its own word, so a partial freeze shows in the failure text which
        // part was missed. With nothing frozen the string is empty.
        std::string state;
        state += _time->IsPaused() ? "time " : "";
        state += _triggers->IsPaused() ? "triggers " : "";
        state += _pickInput->IsInputBlocked() ? "scene " : "";
        state += !_scope.manager->IsInputEnabled() ? "ui " : "";
        state += !_scope.manager->GetPauseWindows()[0]->IsHidden() ? "shown" : "";
        return state;
    }

    // Declared first among these members, so it is created before the managers and destroyed after
    // them.
    Ptr<Core::CoreServer> _core = Core::CoreServer::Create();
    Platform::Audio::RecordingSoundSystem _soundSystem;
    Ptr<Audio::Win32AudioInterface> _audio = Audio::Win32AudioInterface::Create();
    Ptr<Win32TimeManager> _timeManager = Win32TimeManager::Create();
    Ptr<TriggersManager> _triggers = TriggersManager::Create();
    Ptr<W2DInputManager> _pickInput = W2DInputManager::Create();
    Ptr<BasePauseView> _pause = BasePauseView::Create();
};

TEST_F(PauseScreen, TheWindowBecomesAPauseWindowWithItsDimmerAndCaption) {
    TestSupport::ExpectRegistered({"BasePauseView", "BPDV", "ViewContainer"});
    // ASSERT rather than EXPECT, because the next lines index the first window.
    ASSERT_EQ(_scope.manager->GetPauseWindows().Size(), 1);
    EXPECT_EQ(_scope.manager->GetPauseWindows()[0], _pause->GetOwnWindows()[0]);
    EXPECT_EQ(_pause->GetOwnWindows()[0]->GetLayer(), UIManager::kOverlayWindowLayer);
    const Ptr<EQuad>& dimmer = _pause->GetDimmer();
    EXPECT_EQ(dimmer->GetLayer(), 40000000);
    EXPECT_EQ(dimmer->GetColor(), Math::float4(0.0f, 0.0f, 0.0f, 0.3f));
    // A centre of (512, 384) with a size of 1024 by 768 spans 0 to 1024 across and 0 to 768 down.
    UITEST_EXPECT_PIXELS(dimmer->GetPosition(), Math::float2(512.0f, 384.0f));
    UITEST_EXPECT_PIXELS(dimmer->GetSize(), Math::float2(1024.0f, 768.0f));
    const Ptr<Text>& caption = _pause->GetCaption();
    EXPECT_EQ(caption->GetLayer(), 40000001);
    EXPECT_STREQ(caption->GetText().AsCharPtr(), "Paused");
    EXPECT_STREQ(caption->GetFontName().AsCharPtr(), "default");
    EXPECT_EQ(caption->GetAlign(), 10u);
    // The caption first, then the dimmer.
    const auto& children = _pause->GetOwnWindows()[0]->GetRootCanvas()->GetChildren();
    ASSERT_EQ(children.Size(), 2);
    EXPECT_EQ(children[0], caption.Cast<Element>());
    EXPECT_EQ(children[1], dimmer.Cast<Element>());
    EXPECT_FALSE(_pause->IsPaused());
}

TEST_F(PauseScreen, RepeatedMessagesInEitherStateActOnlyOnTheChange) {
    // As the input manager sends them: every frame, in either state.
    const struct {
        bool show;
        const char* frozen;
        // The whole log up to and including the step: the second show in a row adds nothing, and
        // the last step adds one more "pause".
        Log sounds;
    } steps[] = {
        {false, "", {}},
        {true, "time triggers scene ui shown", {"pause"}},
        {true, "time triggers scene ui shown", {"pause"}},
        {false, "", {"pause", "go on"}},
        {false, "", {"pause", "go on"}},
        {true, "time triggers scene ui shown", {"pause", "go on", "pause"}},
    };
    for (const auto& step : steps) {
        Send(step.show);
        EXPECT_EQ(Frozen(), step.frozen);
        EXPECT_EQ(_pause->IsPaused(), step.show);
        EXPECT_EQ(SoundPauses(), step.sounds);
    }
    // One pause of the time source, however many messages came.
    Send(false);
    EXPECT_FALSE(_time->IsPaused());
}

} // namespace
