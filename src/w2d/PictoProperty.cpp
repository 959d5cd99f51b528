/*
 * Stores a visibility request in the entity and then passes the same message on to the interface
 * manager; other messages go to the base property.
 */
#include "w2d/PictoProperty.h"

#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "script/SetEnable.h"
#include "views/InterfaceManagerBase.h"
#include "w2d/W2DGraphicsMessages.h"

namespace W2DGameFeature {

CORVANE_IMPLEMENT_CLASS(W2DGameFeature::PictoProperty, "PCPR", Game::Property);

PictoProperty::PictoProperty() = default;

PictoProperty::~PictoProperty() = default;

void PictoProperty::SetupAcceptedMessages() {
    RegisterMessage(W2DGraphicsFeature::SetVisibilityMsg::MessageId);
    RegisterMessage(W2DGraphicsFeature::Blend::MessageId);
    RegisterMessage(Actions::SetEnable::MessageId);
    Game::Property::SetupAcceptedMessages();
}

void PictoProperty::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (!message->CheckId(W2DGraphicsFeature::SetVisibilityMsg::MessageId)) {
        Game::Property::HandleMessage(message);
        return;
    }
    Game::Entity& entity = *GetEntity();
    // An entity without the attribute is not given one. The attribute is written before the
    // message is forwarded, so a screen that reads it while handling the message finds the new
    // value.
    if (entity.HasAttr(Attr::W2DVisible)) {
        entity.SetBool(Attr::W2DVisible, message.Cast<W2DGraphicsFeature::SetVisibilityMsg>()->visible);
    }
    if (InterfaceManagerBase::HasInstance()) {
        InterfaceManagerBase::Instance()->HandleMessage(message);
    }
}

} // namespace W2DGameFeature
