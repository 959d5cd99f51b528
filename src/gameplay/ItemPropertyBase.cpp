/*
 * Turns a click on an item into a pickup and keeps a linked item shown or hidden according to the
 * entity it is linked to. Messages arrive in HandleMessage; a click with the item's own guid leads
 * to the found effect and the inventory, while a click with another guid is offered to the link.
 * OnActivate has to run first, because it fills _link and _ownGuid, which the click test and the
 * outgoing messages depend on.
 */
#include "gameplay/ItemPropertyBase.h"

#include "game/CategoryManager.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "gameplay/PropertyCalls.h"
#include "gameplay/W2DInputMessages.h"
#include "graphics/input/InputServer.h"
#include "graphics/input/Keyboard.h"
#include "managers/GameMessages.h"
#include "managers/InventoryManagerBase.h"
#include "managers/SoundManager.h"
#include "views/InterfaceManagerBase.h"

namespace W2DGameFeature {

ItemPropertyBase::ItemPropertyBase() = default;

ItemPropertyBase::~ItemPropertyBase() = default;

void ItemPropertyBase::SetupAcceptedMessages() {
    const Messaging::Id* const ids[] = {&W2DInputFeature::Clicked::MessageId, &SetMovableState::MessageId,
                                        &GiveItem::MessageId};
    for (const Messaging::Id* id : ids) {
        // An id that is already accepted, for instance because a derived class registered it
        // before calling up, is not registered a second time.
        if (!AcceptsMessage(*id)) {
            RegisterMessage(*id);
        }
    }
    Game::Property::SetupAcceptedMessages();
}

void ItemPropertyBase::SetupDefaultAttributes() {
    Game::Property::SetupDefaultAttributes();
    CategoryManager* categories = CategoryManager::Instance();
    categories->AddAttr(Attr::W2DItemBigGraphics);
    categories->AddAttr(Attr::W2DItemGlowGraphics);
    categories->AddAttr(Attr::W2DItemPictoGraphics);
    categories->AddAttr(Attr::W2DItemPosition);
    categories->AddAttr(Attr::W2DItemRotation);
    categories->AddAttr(Attr::W2DItemScale);
}

void ItemPropertyBase::SetupCallbacks() {
    GetEntity()->RegisterPropertyCallback(this, Game::Entity::BeginFrame);
}

void ItemPropertyBase::OnActivate() {
    Game::Property::OnActivate();
    const Game::Entity& entity = *GetEntity();
    _link.Read(entity);
    _ownGuid = entity.GetGuid(Attr::Guid);
}

void ItemPropertyBase::OnDeactivate() {
    // The property leaves the other entity's dispatcher before the base class shuts down, so no
    // message from there reaches it half closed.
    _link.Detach(this);
    Game::Property::OnDeactivate();
}

void ItemPropertyBase::OnBeginFrame() {
    const Game::Entity& entity = *GetEntity();
    const bool cheat = InterfaceManagerBase::HasInstance() && InterfaceManagerBase::Instance()->IsCheatMode();
    if (cheat && entity.GetBool(Attr::W2DEnabled) && !entity.GetString(Attr::W2DGraphics).IsEmpty()) {
        Input::InputServer* input = Input::InputServer::Instance();
        if (input != nullptr && input->GetDefaultKeyboard().IsValid() &&
            input->GetDefaultKeyboard()->KeyWentDown(kCheatKey)) {
            // The key takes the same road as the mouse: the message goes through the entity's
            // dispatcher with the item's own guid, so OnClicked takes its pickup branch.
            Ptr<W2DInputFeature::Clicked> click = W2DInputFeature::Clicked::Create();
            click->guid = _ownGuid;
            GetEntity()->GetDispatcher()->HandleMessage(click);
        }
    }
    bool away = false;
    // Tried every frame, but the item is updated only in a frame where TryAttach returns true,
    // with the state it left in away.
    if (_link.TryAttach(this, away)) {
        SetItemShown(away);
    }
}

void ItemPropertyBase::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(W2DInputFeature::Clicked::MessageId)) {
        OnClicked(message);
    } else if (message->CheckId(SetMovableState::MessageId)) {
        // An item without a link ignores the message.
        if (_link.HasLink() && HasEntity()) {
            SetItemShown(message.Cast<SetMovableState>()->state);
        }
    } else if (message->CheckId(GiveItem::MessageId)) {
        OnGiveItem();
    } else {
        Game::Property::HandleMessage(message);
    }
}

void ItemPropertyBase::OnClicked(const Ptr<Messaging::Message>& message) {
    const Util::Guid clicked = message.Cast<W2DInputFeature::Clicked>()->guid;
    // Clicks on the linked entity arrive here too, since the property listens on its dispatcher.
    // They refresh the shown state and never lead to a pickup.
    if (clicked != _ownGuid) {
        bool away = false;
        if (_link.IsLinked(clicked, away)) {
            SetItemShown(away);
        }
        return;
    }
    if (!HasEntity()) {
        return;
    }
    const Ptr<Game::Entity> entity = GetEntity();
    if (!entity->GetBool(Attr::W2DEnabled)) {
        PropertyCalls::PlayEmptyClick();
        return;
    }
    // The interface manager gets the click before the inventory gets the item. Either manager may
    // be absent without holding up the other.
    if (InterfaceManagerBase::HasInstance()) {
        InterfaceManagerBase::Instance()->HandleMessage(message);
    }
    PlayFoundEffect();
    if (InventoryManagerBase::HasInstance()) {
        InventoryManagerBase::Instance()->AddFoundItem(entity);
    }
}

void ItemPropertyBase::PlayFoundEffect() {
    SoundManager::PlayPlacementEffect("item_found", "part_found_effect");
}

void ItemPropertyBase::SetItemShown(bool shown) {
    // A request made during a mini-game is dropped, not stored for later.
    if (PropertyCalls::IsMiniGameActiveOnLevel() || !HasEntity()) {
        return;
    }
    const Ptr<Game::Entity> entity = GetEntity();
    PropertyCalls::SendSetEnable(entity, _ownGuid, shown);
    PropertyCalls::SendVisibility(entity, _ownGuid, shown);
}

} // namespace W2DGameFeature
