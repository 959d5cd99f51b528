#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "game/GlobalAttrsManager.h"
#include "game/BaseGameFeatureUnit.h"
#include "managers/GameMessages.h"
#include "managers/SoundManager.h"
#include "minigames/MiniGamesManagerBase.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/UIAnimator.h"
#include "ui/UIEvent.h"
#include "ui/UITestScope.h"
#include "views/BaseInventoryView.h"
#include "views/BasePartsInventoryView.h"
#include "views/BasePlayScreenButtons.h"
#include "views/BasePlayScreenView.h"
#include "views/InterfaceManagerBase.h"

namespace PlayScreenTest {

using Log = std::vector<std::string>;

// The sound manager's part the play screen reaches: what it was handed.
class RecordingSound : public SoundManager {
public:
    void HandleMessage(const Ptr<Messaging::Message>& message) override {
        if (message->CheckId(W2DGameFeature::StartEffect::MessageId)) {
            log.push_back("effect " + std::string(message.Cast<W2DGameFeature::StartEffect>()->sound.AsCharPtr()));
        } else if (message->CheckId(W2DGameFeature::PauseSound::MessageId)) {
            const auto& pause = *message.Cast<W2DGameFeature::PauseSound>();
            log.push_back(std::string(pause.resume ? "resume " : "pause ") + pause.type.AsCharPtr());
        }
    }
    Log log;
};

// The mini-games manager with its games, recording the clicks it hears.
class RecordingGames : public MiniGamesManagerBase {
public:
    void HandleMessage(const Ptr<Messaging::Message>& message) override {
        log.push_back(message->GetClassName().AsCharPtr());
    }
    void Add(const char* name, const char* level, int32_t type, bool running) {
        Ptr<MiniGame> game = MiniGame::Create();
        game->SetName(name);
        game->SetLevel(level);
        game->SetType(type);
        if (running) {
            game->Start();
        }
        AddMiniGame(game);
    }
    Log log;
};

// A panel after the six that answers hints when asked to and notes the
// messages handed on to the panels.
class HintAnswerer : public ViewManager {
public:
    void HandleMessage(const Ptr<Messaging::Message>& message) override {
        log.push_back(message->GetClassName().AsCharPtr());
        if (answer && message->CheckId(W2DGameFeature::Hint::MessageId)) {
            message->SetHandled(true);
        }
    }
    bool answer = false;
    Log log;
};

// The play screen on tests/data/views/ui/playscreen.xml in the level "hall",
// with the interface manager (not activated, the play screen filed under its
// type), a stepped game time source, and recording sound and mini-games
// managers. Step advances the game time, runs the screen's frame, then the
// UI's update and render.
class Fixture : public ::testing::Test {
public:  // tables of steps reach in
    Fixture() {
        _globals->SetString(Attr::CurrentLevel, "hall");
        _screen->SetLayoutFile("playscreen.xml");
        _interface->AddView(InterfaceManagerBase::PlayScreen, _screen.Cast<ViewContainer>());
    }
    ~Fixture() override {
        if (_screen->GetButtonBar().IsValid()) {
            _screen->OnDeactivate();
        }
    }

    // A fresh play screen (and hint answerer) in place of the current one.
    void Renew() {
        if (_screen->GetButtonBar().IsValid()) {
            _screen->OnDeactivate();
        }
        _screen = BasePlayScreenView::Create();
        _screen->SetLayoutFile("playscreen.xml");
        _interface->AddView(InterfaceManagerBase::PlayScreen, _screen.Cast<ViewContainer>());
        _answerer = new HintAnswerer();
    }
    void Activate() {
        _screen->OnActivate();
        _screen->AttachChildView(_answerer.Cast<ViewManager>());
        _screen->Show();
    }
    // One frame of dt game seconds (none pass while the time source is paused).
    void Step(double dt) {
        _time->UpdateTime(dt, ++_frame);
        _scope.input.frameTime = _time->GetFrameTime();
        _screen->OnFrame();
        _scope.manager->Update();
        _scope.manager->Render();
    }
    // Frames of 1/20 s until the seconds have passed.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 20.0 + 0.5); i++) {
            Step(0.05);
        }
    }
    template <class MESSAGE>
    Ptr<MESSAGE> Send(const std::function<void(MESSAGE&)>& fill = nullptr) {
        Ptr<MESSAGE> message = MESSAGE::Create();
        if (fill) {
            fill(*message);
        }
        _interface->HandleMessage(message.template Cast<Messaging::Message>());
        return message;
    }
    void SetInventory(const char* name, bool enabled) {
        Send<W2DGameFeature::SetInventory>([&](W2DGameFeature::SetInventory& m) {
            m.inventory = name;
            m.enabled = enabled;
        });
    }
    // A press (type 11, button 0 unless given) on the bar's element.
    void Press(const char* name, uint32_t type = UIEvent::kButtonDown, uint32_t button = 0) {
        Ptr<UIEvent> event = UIEvent::Create();
        event->SetElement(BarElement(name));
        event->SetType(type);
        event->SetButton(button);
        Bar()->HandleMessage(event.Cast<Messaging::Message>());
    }
    BasePlayScreenButtons* Bar() const { return _screen->GetButtonBar().Get(); }
    Ptr<Element> Find(const char* window, const char* name) const {
        return _screen->FindWindow(window)->GetRootCanvas()->FindChild(name);
    }
    Ptr<Element> BarElement(const char* name) const { return Find("buttons", name); }
    Ptr<Button> BarButton(const char* name) const { return BarElement(name).Cast<Button>(); }
    bool PanelShown(const char* viewName) const { return _screen->FindPanel(viewName)->IsVisible(); }
    // The parts panel closes by moving below its open place and stays a shown
    // view: open is a shown view whose canvas is (or slides) at home.
    bool PartsPanelOpen() const {
        const Ptr<BasePartsInventoryView>& parts = _screen->GetPartsPanel();
        const Ptr<Element> canvas = parts->GetWindows()[0]->GetRootCanvas().Cast<Element>();
        const Math::float2 place =
            canvas->GetAnimator().IsValid() ? canvas->GetAnimator()->GetTargetPosition() : canvas->GetPosition();
        return parts->IsVisible() && place.y() == parts->GetHomePosition().y();
    }
    std::string KindName() const {
        const int32_t kind = _screen->GetInventoryKind();
        return kind == BasePlayScreenView::NoKind ? "none" : BasePlayScreenView::GetInventoryKindName(kind).AsCharPtr();
    }

    UITest::Scope _scope{CORVANE_TEST_DATA "/views"};
    Ptr<GlobalAttrsManager> _globals = GlobalAttrsManager::Create();
    Ptr<GameTimeSource> _time = GameTimeSource::Create();
    Ptr<BaseGameFeatureUnit> _unit = BaseGameFeatureUnit::Create();
    Ptr<RecordingSound> _sound{new RecordingSound()};
    Ptr<RecordingGames> _games{new RecordingGames()};
    Ptr<InterfaceManagerBase> _interface = InterfaceManagerBase::Create();
    Ptr<BasePlayScreenView> _screen = BasePlayScreenView::Create();
    Ptr<HintAnswerer> _answerer{new HintAnswerer()};
    uint32_t _frame = 0;
};

} // namespace PlayScreenTest
