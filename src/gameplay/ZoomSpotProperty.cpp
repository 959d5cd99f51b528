/*
 * Turns an entity's mouse, highlight and container messages into a picture that is either hidden
 * or shown and pulsing. SetupAcceptedMessages registers the messages that HandleMessage routes to
 * small handlers, and those change visibility through SetShown. OnActivate hides the picture and
 * registers the frame callback; OnBeginFrame then polls the highlight key, sends the pulse colour
 * while the picture is shown and ends a highlight when its time is up.
 */
#include "gameplay/ZoomSpotProperty.h"

#include "game/CategoryManager.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "gameplay/PropertyCalls.h"
#include "gameplay/W2DInputMessages.h"
#include "graphics/input/InputServer.h"
#include "graphics/input/Keyboard.h"
#include "managers/GameMessages.h"
#include "w2d/W2DGraphicsMessages.h"

namespace W2DGameFeature {

CORVANE_IMPLEMENT_CLASS(W2DGameFeature::ZoomSpotProperty, "ZSPR", Game::Property);

ZoomSpotProperty::ZoomSpotProperty() = default;

ZoomSpotProperty::~ZoomSpotProperty() = default;

void ZoomSpotProperty::SetupAcceptedMessages() {
    const Messaging::Id* const ids[] = {&W2DInputFeature::MouseIn::MessageId, &W2DInputFeature::MouseOut::MessageId,
                                        &W2DInputFeature::Clicked::MessageId, &W2DInputFeature::Drop::MessageId,
                                        &WrongItemPlaced::MessageId,          &HighLight::MessageId,
                                        &FindZoomContainer::MessageId};
    for (const Messaging::Id* id : ids) {
        // Skips ids that are accepted already, so a repeated setup registers nothing twice.
        if (!AcceptsMessage(*id)) {
            RegisterMessage(*id);
        }
    }
    Game::Property::SetupAcceptedMessages();
    // The container is read once here, and HandleMessage compares against this copy. Without an
    // entity or the attribute, the field keeps its earlier value, at first a default Guid.
    if (HasEntity() && GetEntity()->HasAttr(Attr::ToContainer)) {
        _toContainer = GetEntity()->GetGuid(Attr::ToContainer);
    }
}

void ZoomSpotProperty::SetupDefaultAttributes() {
    Game::Property::SetupDefaultAttributes();
    CategoryManager::Instance()->AddAttr(Attr::W2DTargetScreen);
}

void ZoomSpotProperty::SetupCallbacks() {
    GetEntity()->RegisterPropertyCallback(this, Game::Entity::BeginFrame);
}

void ZoomSpotProperty::OnActivate() {
    Game::Property::OnActivate();
    SetShown(false);
    // The entity keeps one registration per callback list.
    SetupCallbacks();
}

void ZoomSpotProperty::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(W2DInputFeature::MouseIn::MessageId)) {
        OnMouseIn();
    } else if (message->CheckId(W2DInputFeature::MouseOut::MessageId)) {
        OnMouseOut();
    } else if (message->CheckId(W2DInputFeature::Clicked::MessageId)) {
        PlayZoomSound();
    } else if (message->CheckId(FindZoomContainer::MessageId)) {
        const Ptr<FindZoomContainer> find = message.Cast<FindZoomContainer>();
        // The first matching spot answers and marks the message handled, so a later spot with the
        // same container leaves that answer alone.
        if (!find->Handled() && find->container == _toContainer) {
            find->zoomSpot = GetEntity()->GetGuid(Attr::Guid);
            find->SetHandled();
        }
    } else if (message->CheckId(HighLight::MessageId)) {
        OnHighLight(message.Cast<HighLight>());
    } else {
        Game::Property::HandleMessage(message);
    }
}

void ZoomSpotProperty::PlayZoomSound() {
    PropertyCalls::PlayEffect(PropertyCalls::ConfiguredName("sounds", "zoom", "zoom"));
}

void ZoomSpotProperty::OnMouseIn() {
    SetShown(true);
}

void ZoomSpotProperty::OnMouseOut() {
    SetShown(false);
}

void ZoomSpotProperty::SetShown(bool shown) {
    _shown = shown;
    // Only a hide resets the pulse. Showing a picture that is already shown, as a highlight under
    // the mouse does, leaves the pulse running.
    if (!shown) {
        _pulseAlpha = 1.0f;
        _pulseTime = 0.0f;
    }
    PropertyCalls::SendVisibility(GetEntity(), Util::Guid(), shown);
}

void ZoomSpotProperty::OnHighLight(const Ptr<HighLight>& message) {
    SetShown(true);
    _highlighting = true;
    // A HighLight that arrives during a running one moves the start, so the time counts from the
    // latest.
    _highlightStart = PropertyCalls::TimeSec();
    message->SetHandled();
}

void ZoomSpotProperty::OnBeginFrame() {
    Input::InputServer* input = Input::InputServer::Instance();
    // Each spot polls the key itself and sends HighLight through its own entity's dispatcher, so
    // no central sender has to know the spots.
    if (input != nullptr && input->GetDefaultKeyboard().IsValid() &&
        input->GetDefaultKeyboard()->KeyWentDown(kHighlightKey) && GetEntity()->GetBool(Attr::W2DEnabled)) {
        GetEntity()->GetDispatcher()->HandleMessage(Ptr<Messaging::Message>(HighLight::Create()));
    }
    if (_shown) {
        _pulseAlpha = PropertyCalls::PulseStep(_pulseTime, _pulsePeriod, PropertyCalls::FrameTimeSec());
        Ptr<W2DGraphicsFeature::SetColour> colour = W2DGraphicsFeature::SetColour::Create();
        colour->colour = Math::float4(1.0f, 1.0f, 1.0f, _pulseAlpha);
        GetEntity()->GetDispatcher()->HandleMessage(colour.Cast<Messaging::Message>());
    }
    // With a start at 10.0, a frame at 13.9 keeps the highlight and the first frame at or after
    // 14.0 ends it.
    if (_highlighting && PropertyCalls::TimeSec() - _highlightStart >= kHighlightSec) {
        SetShown(false);
        _highlighting = false;
    }
}

} // namespace W2DGameFeature
