#pragma once

#include "foundation/util/Guid.h"
#include "game/Property.h"
#include "gameplay/EntityLink.h"

namespace W2DGameFeature {

// An item the player takes into the inventory by clicking it. A linked item
// (Link names a drawer, a door...) listens on the linked entity's dispatcher
// and is shown and enabled only while that entity is away from its start.
// In the developer cheat mode the I key clicks every enabled item with
// graphics. No registry entry of its own: W2DItemProperty is the one blueprints name.
class ItemPropertyBase : public Game::Property {
public:
    // The I key's code.
    static constexpr int kCheatKey = 118;

    ItemPropertyBase();

    void SetupAcceptedMessages() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void SetupDefaultAttributes() override;
    void SetupCallbacks() override;
    void OnActivate() override;
    // Leaves the linked entity's dispatcher.
    void OnDeactivate() override;
    void OnBeginFrame() override;

    // "item_found", or the configured "sounds"/"part_found_effect".
    virtual void PlayFoundEffect();
    virtual void OnGiveItem() {}

    // SetEnable then SetVisibilityMsg to the own entity, unless a mini-game
    // is active on the level.
    void SetItemShown(bool shown);

    bool HasLink() const { return _link.HasLink(); }
    bool IsLinkAttached() const { return _link.IsAttached(); }

protected:
    ~ItemPropertyBase() override;

private:
    void OnClicked(const Ptr<Messaging::Message>& message);

    EntityLink _link;
    Util::Guid _ownGuid;
};

} // namespace W2DGameFeature
