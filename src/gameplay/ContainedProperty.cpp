/*
 * Relays visibility and enable switches from a content entity to its container's property.
 * HandleMessage stops those marked noForward, FindContainer looks the container up again by Guid
 * for a switch that may go on, and PassToContainer hands over the same message object. Neither
 * kind reaches the base class while the property has an entity; other messages do.
 */
#include "gameplay/ContainedProperty.h"

#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "gameplay/W2DContainerProperty.h"
#include "script/SetEnable.h"
#include "w2d/W2DGraphicsMessages.h"

namespace W2DGameFeature {

CORVANE_IMPLEMENT_CLASS(W2DGameFeature::ContainedProperty, "COPR", Game::Property);

ContainedProperty::ContainedProperty() = default;

ContainedProperty::~ContainedProperty() = default;

void ContainedProperty::SetupAcceptedMessages() {
    const Messaging::Id* const ids[] = {&W2DGraphicsFeature::SetVisibilityMsg::MessageId,
                                        &Actions::SetEnable::MessageId};
    for (const Messaging::Id* id : ids) {
        // An id that is already accepted is skipped, so it is not registered twice.
        if (!AcceptsMessage(*id)) {
            RegisterMessage(*id);
        }
    }
    Game::Property::SetupAcceptedMessages();
}

void ContainedProperty::SetupCallbacks() {
    GetEntity()->RegisterPropertyCallback(this, Game::Entity::Render);
}

void ContainedProperty::FindContainer(bool failOnError) {
    const Game::Entity& entity = *GetEntity();
    // On these early exits _containerEntity keeps its earlier value, so a container found before
    // still gets the message.
    if (!entity.HasAttr(Attr::Container) || !entity.GetGuid(Attr::Container).IsValid() ||
        !EntityManager::HasInstance()) {
        return;
    }
    _containerEntity = EntityManager::Instance()->GetEntityByAttr(
        Attr::Attribute(Attr::Guid, entity.GetGuid(Attr::Container)), failOnError);
}

void ContainedProperty::PassToContainer(const Ptr<Messaging::Message>& message) {
    // To the container's record only: through the container's dispatcher its
    // own picture would take a content's hide for its own.
    if (!_containerEntity.IsValid()) {
        return;
    }
    const Ptr<Game::Property> container = _containerEntity->FindProperty(W2DContainerProperty::RTTI);
    if (container.IsValid()) {
        container->HandleMessage(message);
    }
}

void ContainedProperty::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (!HasEntity()) {
        Game::Property::HandleMessage(message);
        return;
    }
    if (message->CheckId(W2DGraphicsFeature::SetVisibilityMsg::MessageId)) {
        // A noForward switch ends before the lookup, so it cannot raise the error for a missing
        // container.
        if (message.Cast<W2DGraphicsFeature::SetVisibilityMsg>()->noForward) {
            return;
        }
        FindContainer(true);
        PassToContainer(message);
    } else if (message->CheckId(Actions::SetEnable::MessageId)) {
        // A missing container is no error here, and the lookup refreshes _containerEntity even
        // when noForward then stops the message.
        FindContainer(false);
        if (!message.Cast<Actions::SetEnable>()->GetNoForward()) {
            PassToContainer(message);
        }
    } else {
        Game::Property::HandleMessage(message);
    }
}

} // namespace W2DGameFeature
