/*
 * Accepts an anchor's messages and acts on one of them, the visibility switch, which it copies
 * into the entity's attribute. The constructor and SetupAcceptedMessages each register a part of
 * the accepted messages; what is not a visibility switch goes on to the base class.
 */
#include "gameplay/AnchorProperty.h"

#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "managers/GameMessages.h"
#include "w2d/W2DGraphicsMessages.h"

namespace W2DGameFeature {

CORVANE_IMPLEMENT_CLASS(W2DGameFeature::AnchorProperty, "ACPR", Game::Property);

AnchorProperty::AnchorProperty() {
    RegisterMessage(W2DGraphicsFeature::CorvaneMoveXY::MessageId);
    RegisterMessage(CanShowHint::MessageId);
}

AnchorProperty::~AnchorProperty() = default;

void AnchorProperty::SetupAcceptedMessages() {
    RegisterMessage(W2DGraphicsFeature::SetVisibilityMsg::MessageId);
    RegisterMessage(MoveToAnchor::MessageId);
    Game::Property::SetupAcceptedMessages();
}

void AnchorProperty::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(W2DGraphicsFeature::SetVisibilityMsg::MessageId)) {
        Game::Entity& entity = *GetEntity();
        // An entity without the attribute is left without it; the message counts as handled either
        // way.
        if (entity.HasAttr(Attr::W2DVisible)) {
            entity.SetBool(Attr::W2DVisible, message.Cast<W2DGraphicsFeature::SetVisibilityMsg>()->visible);
        }
        return;
    }
    // A move to the anchor, a hint question or a shift: taken, and the
    // anchor stays where the level put it.
    Game::Property::HandleMessage(message);
}

void AnchorProperty::SetupCallbacks() {
    // Both callbacks lead to empty methods in this class.
    GetEntity()->RegisterPropertyCallback(this, Game::Entity::BeginFrame);
    GetEntity()->RegisterPropertyCallback(this, Game::Entity::Render);
}

} // namespace W2DGameFeature
