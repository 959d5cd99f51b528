#include "gameplay/HintPropertyBase.h"

#include "foundation/core/Debug.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "gameplay/PropertyCalls.h"
#include "managers/GameMessages.h"
#include "script/SetEnable.h"
#include "ui/Canvas.h"
#include "ui/ParticleElement.h"
#include "ui/UIAnimator.h"
#include "ui/Window.h"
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

void HintPropertyBase::OnDeactivate() {
    Game::Property::OnDeactivate();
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
    UpdateHint();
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

Ptr<ParticleElement> HintPropertyBase::NewParticle(const Util::String& effect) {
    Ptr<ParticleElement> particle = ParticleElement::Create();
    particle->SetEffect(effect);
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
    _hintParticle = NewParticle(EffectName("hint_fly", "hint_fly", "Item", "HOItem"));
    _hintParticle->SetLayer(kParticleOrder);
    _hintParticle->SetRenderDirty();
    _hintParticle->SetAnimator(UIAnimator::Create());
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

bool HintPropertyBase::TakeLanding(Math::float2& landingPoint) {
    if (_hintState != Flying || _hintParticle->GetAnimator().IsValid()) {
        return false;
    }
    const Ptr<Element> root = WindowRoot();
    if (root.IsValid() && root->HasChild(_hintParticle.Cast<Element>())) {
        root->RemoveChild(_hintParticle.Cast<Element>());
    }
    _hintState = Ending;
    landingPoint = _hintParticle->GetPosition();
    return true;
}

void HintPropertyBase::FinishIfEnded() {
    if (_hintState != Ending || !_hintParticle->IsFinished()) {
        return;
    }
    _hintState = Idle;
    const Ptr<Element> root = WindowRoot();
    if (root.IsValid() && root->HasChild(_hintParticle.Cast<Element>())) {
        root->RemoveChild(_hintParticle.Cast<Element>());
    }
    _hintParticle = nullptr;
}

void HintPropertyBase::UpdateHint() {
    if (!_hintParticle.IsValid()) {
        return;
    }
    Math::float2 landingPoint;
    if (TakeLanding(landingPoint)) {
        _hintParticle = NewParticle(EffectName("hint_end", "hint_end_global", "Item", nullptr));
        _hintParticle->SetLoop(false);
        _hintParticle->SetRenderDirty();
        _hintParticle->SetPosition(landingPoint);
        _hintParticle->SetLayer(kParticleOrder);
        _hintParticle->SetRenderDirty();
        WindowRoot()->AttachChild(_hintParticle.Cast<Element>());
    }
    FinishIfEnded();
}

} // namespace W2DGameFeature
