#include "gameplay/HintPropertyBase.h"

#include "game/BaseGameFeatureUnit.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "gameplay/PropertyCalls.h"
#include "managers/GameMessages.h"
#include "script/SetEnable.h"
#include "ui/Canvas.h"
#include "ui/ParticleElement.h"
#include "ui/UIAnimator.h"
#include "ui/Window.h"
#include "views/BasePlayScreenButtons.h"
#include "views/BasePlayScreenView.h"
#include "views/InterfaceManagerBase.h"

namespace W2DGameFeature {

namespace {

const char* const kPlayScreenWindow = "playscreen";

} // namespace

HintPropertyBase::HintPropertyBase() = default;

HintPropertyBase::~HintPropertyBase() = default;

void HintPropertyBase::SetupAcceptedMessages() {
    for (const Messaging::Id* id : {&Actions::SetEnable::MessageId, &Hint::MessageId}) {
        if (!AcceptsMessage(*id)) {
            RegisterMessage(*id);
        }
    }
    Game::Property::SetupAcceptedMessages();
}

void HintPropertyBase::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(Actions::SetEnable::MessageId)) {
        GetEntity()->SetBool(Attr::W2DEnabled, message.Cast<Actions::SetEnable>()->GetState());
    } else if (message->CheckId(Hint::MessageId)) {
        if (StartHint(message.Cast<Hint>()->flag)) {
            message->SetHandled();
        }
    } else {
        Game::Property::HandleMessage(message);
    }
}

void HintPropertyBase::SetupCallbacks() {
    GetEntity()->RegisterPropertyCallback(this, Game::Entity::BeginFrame);
}

Ptr<Window> HintPropertyBase::FindPlayScreenWindow() {
    if (!InterfaceManagerBase::HasInstance()) {
        return Ptr<Window>();
    }
    const ViewContainer* view = InterfaceManagerBase::Instance()->GetView(InterfaceManagerBase::PlayScreen);
    return view != nullptr ? view->FindWindow(kPlayScreenWindow) : Ptr<Window>();
}

void HintPropertyBase::OnActivate() {
    Game::Property::OnActivate();
    _playScreenWindow = FindPlayScreenWindow();
}

bool HintPropertyBase::IsLevelLeaving() {
    return BaseGameFeatureUnit::HasInstance() && !BaseGameFeatureUnit::Instance()->GetNextLevel().IsEmpty();
}

bool HintPropertyBase::IsHintOnItsWay() const {
    return _hintParticle.IsValid() && _hintState != Ending;
}

void HintPropertyBase::OnDeactivate() {
    Game::Property::OnDeactivate();
    // The player left (quit to the menu, or went to another room) before the
    // hint showed where the object lies: the recharge would spend a hint that
    // was never seen. An object taken during the flight was found with it.
    if (IsHintOnItsWay() && IsLevelLeaving() && BasePlayScreenView::HasInstance()) {
        const Ptr<ViewManager> bar = BasePlayScreenView::Instance()->FindPanel(BasePlayScreenButtons::kWindowName);
        if (bar.IsValid() && bar->IsA(BasePlayScreenButtons::RTTI)) {
            bar.Cast<BasePlayScreenButtons>()->GiveHintBack();
        }
    }
    if (_hintParticle.IsValid() && _hintParticle->GetParent().IsValid() && _hintParticle->GetLoop()) {
        const Ptr<Element> root = WindowRoot();
        if (root.IsValid() && root->HasChild(_hintParticle.Cast<Element>())) {
            root->RemoveChild(_hintParticle.Cast<Element>());
        }
    }
    _hintParticle = nullptr;
    // The particle is gone: a kept flying or ending state would refuse every
    // hint after the next activation.
    _hintState = Idle;
}

void HintPropertyBase::OnBeginFrame() {
    // Every item of a level carries the property; an idle one costs one test.
    if (_hintParticle.IsValid()) {
        UpdateHint();
    }
}

Ptr<Element> HintPropertyBase::WindowRoot() const {
    if (!_playScreenWindow.IsValid()) {
        return Ptr<Element>();
    }
    return _playScreenWindow->GetRootCanvas().Cast<Element>();
}

bool HintPropertyBase::IsCategory(const char* first, const char* second) const {
    const Util::String& category = GetEntity()->GetCategory();
    return (first != nullptr && category == first) || (second != nullptr && category == second);
}

Util::String HintPropertyBase::EffectName(const char* key, const char* defaultName, const char* inventoryCategory,
                                          const char* otherInventoryCategory) const {
    Util::String name = PropertyCalls::ConfiguredName("hint", key, defaultName);
    if (IsCategory(inventoryCategory, otherInventoryCategory)) {
        name = PropertyCalls::ConfiguredName("inventory", key, name.AsCharPtr());
    }
    return name;
}

Ptr<ParticleElement> HintPropertyBase::NewFlightParticle(const Util::String& effect) {
    Ptr<ParticleElement> particle = ParticleElement::Create();
    particle->SetEffect(effect);
    particle->SetLayer(kParticleOrder);
    particle->SetRenderDirty();
    particle->SetAnimator(UIAnimator::Create());
    return particle;
}

Ptr<ParticleElement> HintPropertyBase::NewLandingParticle(const Util::String& effect) {
    Ptr<ParticleElement> particle = ParticleElement::Create();
    particle->SetEffect(effect);
    particle->SetLoop(false);
    particle->SetRenderDirty();
    return particle;
}

bool HintPropertyBase::StartHint(bool /*flag*/) {
    if (_hintState != Idle) {
        return false;
    }
    // Without the play screen's window the particle has nowhere to fly: the
    // hint is refused, so the button does not recharge for nothing.
    if (!WindowRoot().IsValid()) {
        return false;
    }
    _hintParticle = NewFlightParticle(EffectName("hint_fly", "hint_fly", "Item", "HOItem"));
    const Game::Entity& entity = *GetEntity();
    const Math::float4 place = entity.GetMatrix44(Attr::Transform).row(3);
    const Math::float4 size =
        entity.HasAttr(Attr::NormalSize) ? entity.GetFloat4(Attr::NormalSize) : Math::float4(0.0f, 0.0f, 0.0f, 0.0f);
    LaunchFlight(Math::float2(place.x() + size.x() / 2.0f, place.y() + size.y() / 2.0f));
    return true;
}

void HintPropertyBase::LaunchFlight(const Math::float2& target) {
    _hintParticle->GetAnimator()->StartMove(kStartX, kStartY, target.x(), target.y(), kFlightSec);
    WindowRoot()->AttachChild(_hintParticle.Cast<Element>());
    _hintState = Flying;
}

Ptr<ParticleElement> HintPropertyBase::StartLanding(const Math::float2& landingPoint) {
    Ptr<ParticleElement> landing = NewLandingParticle(EffectName("hint_end", "hint_end_global", "Item", nullptr));
    landing->SetPosition(landingPoint);
    landing->SetLayer(kParticleOrder);
    landing->SetRenderDirty();
    return landing;
}

void HintPropertyBase::UpdateHint() {
    if (!_hintParticle.IsValid()) {
        return;
    }
    const Ptr<Element> root = WindowRoot();
    // Behind the loading screen of a level switch a landing would be seen by
    // no one: the flight waits there, to be given back with the level.
    if (_hintState == Flying && !_hintParticle->GetAnimator().IsValid() && !IsLevelLeaving()) {
        if (root.IsValid() && root->HasChild(_hintParticle.Cast<Element>())) {
            root->RemoveChild(_hintParticle.Cast<Element>());
        }
        _hintState = Ending;
        _hintParticle = StartLanding(_hintParticle->GetPosition());
        if (root.IsValid()) {
            root->AttachChild(_hintParticle.Cast<Element>());
        }
    }
    if (_hintState == Ending && _hintParticle->IsFinished()) {
        _hintState = Idle;
        // The canvas takes a completed burst out itself; one still there goes now.
        if (root.IsValid() && root->HasChild(_hintParticle.Cast<Element>())) {
            root->RemoveChild(_hintParticle.Cast<Element>());
        }
        _hintParticle = nullptr;
    }
}

} // namespace W2DGameFeature
