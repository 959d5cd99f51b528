/*
 * Declares the attributes and message ids of a clickable entity and carries out the enable switch
 * on it. HandleMessage passes SetEnable on to OnSetEnable, takes three further ids without acting
 * on them, and leaves the rest to the base class. The property has no fields of its own: the state
 * lives in the entity's W2DEnabled attribute, which OnSetEnable writes and other entities read
 * when this one is their container.
 */
#include "gameplay/W2DInputProperty.h"

#include "game/CategoryManager.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "gameplay/PropertyCalls.h"
#include "gameplay/W2DInputMessages.h"
#include "script/SetEnable.h"
#include "script/SwitchScreen.h"
#include "script/Wait.h"
#include "views/InterfaceManagerBase.h"

namespace W2DInputFeature {

CORVANE_IMPLEMENT_CLASS(W2DInputFeature::W2DInputProperty, "W2IP", Game::Property);

W2DInputProperty::W2DInputProperty() = default;

W2DInputProperty::~W2DInputProperty() = default;

void W2DInputProperty::SetupAcceptedMessages() {
    const Messaging::Id* const ids[] = {&Clicked::MessageId, &Actions::SetEnable::MessageId,
                                        &Actions::SwitchScreen::MessageId, &Actions::Wait::MessageId};
    for (const Messaging::Id* id : ids) {
        // The test keeps an id that is already accepted from being registered a second time.
        if (!AcceptsMessage(*id)) {
            RegisterMessage(*id);
        }
    }
    Game::Property::SetupAcceptedMessages();
}

void W2DInputProperty::SetupDefaultAttributes() {
    Game::Property::SetupDefaultAttributes();
    CategoryManager* categories = CategoryManager::Instance();
    categories->AddAttr(Attr::W2DEnabled);
    categories->AddAttr(Attr::W2DInputSize);
    categories->AddAttr(Attr::W2DInputClickMask);
    categories->AddAttr(Attr::IsDropTarget);
}

void W2DInputProperty::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(Actions::SetEnable::MessageId)) {
        OnSetEnable(message);
    } else if (message->CheckId(Clicked::MessageId) || message->CheckId(Actions::SwitchScreen::MessageId) ||
               message->CheckId(Actions::Wait::MessageId)) {
        // Accepted so that the entity takes them; the other properties act.
    } else {
        Game::Property::HandleMessage(message);
    }
}

void W2DInputProperty::OnSetEnable(const Ptr<Messaging::Message>& message) {
    if (HasEntity()) {
        Game::Entity& entity = *GetEntity();
        const bool state = message.Cast<Actions::SetEnable>()->GetState();
        bool enable = state;
        // A request to disable skips the container test and is written as it comes; a request to
        // enable has to pass it.
        if (state && entity.HasAttr(Attr::Container)) {
            // Inside a disabled container the content stays as it is.
            const Ptr<Game::Entity> container =
                W2DGameFeature::PropertyCalls::FindEntity(entity.GetGuid(Attr::Container));
            if (container.IsValid() && container->HasAttr(Attr::W2DEnabled) &&
                !container->GetBool(Attr::W2DEnabled)) {
                // Writing back the current value makes the SetBool below change nothing: a
                // disabled entity in a disabled container stays false although the message asked
                // for true.
                enable = entity.GetBool(Attr::W2DEnabled);
            }
        }
        entity.SetBool(Attr::W2DEnabled, enable);
    }
    // Also when the container refused: the panels and mini-games follow the request.
    if (InterfaceManagerBase::HasInstance()) {
        // This stands outside the entity test, so the request is forwarded even when the property
        // has no entity.
        InterfaceManagerBase::Instance()->HandleMessage(message);
    }
}

} // namespace W2DInputFeature
