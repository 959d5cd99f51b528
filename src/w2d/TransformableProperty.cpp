/*
 * Writes incoming transforms into the entity, with UpdateTransform as the one form that is stored.
 * A SetTransform is rewritten as an UpdateTransform and sent through the entity's dispatcher, so
 * that it can come back to HandleMessage here and also reach other properties.
 */
#include "w2d/TransformableProperty.h"

#include "game/BaseGameMessages.h"
#include "game/CategoryManager.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"

namespace BaseGameFeature {

CORVANE_IMPLEMENT_CLASS(BaseGameFeature::TransformableProperty, "TRPR", Game::Property);

TransformableProperty::TransformableProperty() = default;

TransformableProperty::~TransformableProperty() = default;

void TransformableProperty::SetupAcceptedMessages() {
    const Messaging::Id* const ids[] = {&UpdateTransform::MessageId, &SetTransform::MessageId};
    for (const Messaging::Id* id : ids) {
        // Skips an id that is already registered, for example by a subclass before it calls this
        // method.
        if (!AcceptsMessage(*id)) {
            RegisterMessage(*id);
        }
    }
    Game::Property::SetupAcceptedMessages();
}

void TransformableProperty::SetupDefaultAttributes() {
    Game::Property::SetupDefaultAttributes();
    CategoryManager::Instance()->AddAttr(Attr::Transform);
}

void TransformableProperty::HandleMessage(const Ptr<Messaging::Message>& message) {
    // Without an entity there is neither an attribute to write nor a dispatcher to send through.
    if (!HasEntity()) {
        Game::Property::HandleMessage(message);
        return;
    }
    // A SetTransform is an UpdateTransform too: test the request first.
    if (message->CheckId(SetTransform::MessageId)) {
        // The new message is a plain UpdateTransform and fails the test above, so it is stored
        // when it arrives and not sent round again.
        Ptr<UpdateTransform> update = UpdateTransform::Create();
        update->SetMatrix(message.Cast<SetTransform>()->GetMatrix());
        GetEntity()->GetDispatcher()->HandleMessage(update.Cast<Messaging::Message>());
    } else if (message->CheckId(UpdateTransform::MessageId)) {
        GetEntity()->SetMatrix44(Attr::Transform, message.Cast<UpdateTransform>()->GetMatrix());
    } else {
        Game::Property::HandleMessage(message);
    }
}

} // namespace BaseGameFeature
