// Dragging a volume knob on the options screen: 1,000 frames of the drag
// step, each posting one volume message to the audio thread, against
// posting the same messages straight to the audio interface's port. Both
// loops feed the input server the same mouse move per frame, so the ratio is
// the drag step's own cost over the bare post (goal: within 25 %). After
// the drag a marker message posted behind the last volume message must be
// handled by the audio thread within one frame (1/60 s): the counter
// "drain_ms" reports how long that took.

#include "game/LoaderServer.h"
#include "game/UserProfile.h"
#include "graphics/input/InputEvent.h"
#include "graphics/input/InputServer.h"
#include "platform/audio/RecordingSoundSystem.h"
#include "platform/audio/SoundSystem.h"
#include "render/coreaudio/SetVolumeByCategory.h"
#include "render/coreaudio/Win32AudioInterface.h"
#include "ui/Canvas.h"
#include "ui/UIEvent.h"
#include "ui/Window.h"
#include "views/BaseOptionsView.h"

#include <benchmark/benchmark.h>

#include "support/UIBenchScope.h"

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDragFrames = 1000;
// Two points inside the demo layout's music track (482 to 722 pixels).
constexpr float kDragFrom = 540.0f;
constexpr float kDragTo = 660.0f;

struct OptionsDragScope : Bench::UIScope {
    OptionsDragScope() : Bench::UIScope(CORVANE_DEMO_DATA) {
        Platform::Audio::SoundSystem::SetCurrent(&soundSystem);
        audio->Open();
        Ptr<UserProfile> profile = UserProfile::Create();
        profile->SetName("player_1");
        loader->SetUserProfile(profile);
        input->Open();
    }
    ~OptionsDragScope() {
        input->Close();
        audio->Close();
        Platform::Audio::SoundSystem::SetCurrent(nullptr);
    }
    // One frame of the mouse at x on the music row.
    void MoveMouse(int frame) {
        input->BeginFrame();
        Input::InputEvent move(Input::InputEvent::MouseMove);
        move.SetPixelPosition(Math::float2(frame % 2 == 0 ? kDragFrom : kDragTo, 234.0f));
        input->PutEvent(move);
    }

    Platform::Audio::RecordingSoundSystem soundSystem;
    Ptr<Audio::Win32AudioInterface> audio = Audio::Win32AudioInterface::Create();
    Ptr<LoaderServer> loader = LoaderServer::Create();
    Ptr<Input::InputServer> input = Input::InputServer::Create();
};

Ptr<Audio::SetVolumeByCategory> VolumeMessage(float volume) {
    Ptr<Audio::SetVolumeByCategory> message = Audio::SetVolumeByCategory::Create();
    message->SetCategory(0);
    message->SetVolume(volume);
    return message;
}

void BM_OptionsVolumeDrag(benchmark::State& state) {
    OptionsDragScope scope;
    Ptr<BaseOptionsView> view = BaseOptionsView::Create();
    view->SetLayoutFile("options.xml");
    view->OnActivate();
    view->Show();
    Ptr<UIEvent> press = UIEvent::Create();
    press->SetElement(view->GetOwnWindows()[0]->GetRootCanvas()->FindChild("music_round"));
    press->SetType(UIEvent::kButtonDown);
    press->SetButton(0);

    double dragSeconds = 0.0;
    double plainSeconds = 0.0;
    double drainSeconds = 0.0;
    for (auto _ : state) {
        view->HandleMessage(press.Cast<Messaging::Message>());
        Clock::time_point start = Clock::now();
        for (int frame = 0; frame < kDragFrames; frame++) {
            scope.MoveMouse(frame);
            view->OnFrame();
            scope.input->EndFrame();
        }
        dragSeconds += std::chrono::duration<double>(Clock::now() - start).count();

        const Ptr<Audio::SetVolumeByCategory> marker = VolumeMessage(0.5f);
        const Clock::time_point drainStart = Clock::now();
        scope.audio->Send(marker.Cast<Messaging::Message>());
        if (!scope.audio->WaitTimeout(marker.Cast<Messaging::Message>(), 1000)) {
            state.SkipWithError("the audio thread did not drain the volume messages");
            break;
        }
        drainSeconds += std::chrono::duration<double>(Clock::now() - drainStart).count();

        start = Clock::now();
        for (int frame = 0; frame < kDragFrames; frame++) {
            scope.MoveMouse(frame);
            scope.audio->Send(VolumeMessage(frame % 2 == 0 ? 0.25f : 0.75f).Cast<Messaging::Message>());
            scope.input->EndFrame();
        }
        plainSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        const Ptr<Audio::SetVolumeByCategory> plainMarker = VolumeMessage(0.5f);
        scope.audio->Send(plainMarker.Cast<Messaging::Message>());
        scope.audio->WaitTimeout(plainMarker.Cast<Messaging::Message>(), 1000);
    }
    view->OnDeactivate();
    const double iterations = static_cast<double>(state.iterations());
    state.counters["us_per_drag_frame"] = dragSeconds / iterations / kDragFrames * 1e6;
    state.counters["us_per_plain_post"] = plainSeconds / iterations / kDragFrames * 1e6;
    state.counters["ratio"] = dragSeconds / plainSeconds;
    state.counters["drain_ms"] = drainSeconds / iterations * 1e3;
}

} // namespace

BENCHMARK(BM_OptionsVolumeDrag)->Unit(benchmark::kMillisecond);
