#pragma once

#include "foundation/math/matrix44.h"
#include "foundation/util/Array.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"
#include "game/Property.h"
#include "gameplay/EntityLink.h"

namespace W2D {
class W2DParticleEntity;
}
namespace W2DInputFeature {
class Drop;
}

namespace W2DGameFeature {

class FindItemsHotspot;
class HighLight;
class WrongItemPlaced;

// A place of the scene that wants items: a right item dropped on it is
// consumed (recorded, announced, its entity deleted) and completes the spot
// once every wanted item has arrived; a wrong one is refused with a sound and
// a message. A click plays "activezone" and may show a hint text. A linked
// hot spot is shown and enabled exactly while its linked entity is away from
// its start. Only ever built as the base of ZoomHotSpotPropertyBase.
class HotSpotPropertyBase : public Game::Property {
public:
    HotSpotPropertyBase();

    void SetupAcceptedMessages() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void SetupDefaultAttributes() override;
    void SetupCallbacks() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnLoad() override;
    void OnBeginFrame() override;

    virtual void OnHotSpotFeeded(const Ptr<Messaging::Message>& message);
    virtual void OnMouseIn();
    virtual void OnMouseOut();
    virtual void SetDragHighlight(bool on);
    virtual void SetEnabled(bool state) {}
    virtual void OnSetVisible() {}
    virtual void OnDrop(const Ptr<W2DInputFeature::Drop>& drop);
    virtual void OnClick();
    virtual void OnWrongDrop(const Ptr<W2DInputFeature::Drop>& drop);
    virtual void ShowWrongPlacedMessage(const Ptr<WrongItemPlaced>& message);
    virtual void OnHighLight(const Ptr<HighLight>& message);
    virtual void CreateMouseInParticle();
    virtual void CreateHintParticle();
    virtual void ShowMouseInParticle(bool show);
    virtual void ShowHintParticle(bool show);

    void CreatePlacedParticle();
    void ShowPlacedParticle(bool show);
    void OnFindItemsHotspot(const Ptr<FindItemsHotspot>& message);
    void SetLinkedState(bool active);

    // Guids in 8-4-4-4-12 form separated by ";". A token that is no Guid is
    // skipped with a warning naming the hot spot (`owner`): read as the nil
    // Guid it would let every item without a container fit.
    static Util::Array<Util::Guid> ParseGuidList(const Util::String& text, const Util::String& owner);
    static Util::String JoinGuidList(const Util::Array<Util::Guid>& guids);

    const Util::Array<Util::Guid>& GetItemsToBeFed() const { return _itemsToBeFed; }
    const Util::Array<Util::Guid>& GetItemsFed() const { return _itemsFed; }
    bool IsComplete() const { return _complete; }
    float GetHoverState() const { return _hoverState; }
    bool IsDraggingInInterface() const { return _draggingInInterface; }
    const Ptr<W2D::W2DParticleEntity>& GetPlacedParticle() const { return _placedParticle; }
    const Ptr<W2D::W2DParticleEntity>& GetMouseInParticle() const { return _mouseInParticle; }
    const Ptr<W2D::W2DParticleEntity>& GetHintParticle() const { return _hintParticle; }

protected:
    ~HotSpotPropertyBase() override;

    // The hot spot's Transform moved by half its input size in x and y.
    Math::matrix44 CentrePlacement() const;
    // A new one-shot particle of the name at the centre placement.
    Ptr<W2D::W2DParticleEntity> NewParticle(const Util::String& name) const;
    // Attaches to the world stage unless attached already.
    static void AttachParticle(const Ptr<W2D::W2DParticleEntity>& particle);
    // Takes the particle off the world stage; true when it was attached or
    // had finished (a finished particle has taken itself out already).
    static bool RemoveParticle(const Ptr<W2D::W2DParticleEntity>& particle);
    Util::String EntityName() const;

    Util::Array<Util::Guid> _itemsToBeFed;
    Util::Array<Util::Guid> _itemsFed;
    bool _complete = false;
    Ptr<W2D::W2DParticleEntity> _placedParticle;
    Ptr<W2D::W2DParticleEntity> _mouseInParticle;
    Ptr<W2D::W2DParticleEntity> _hintParticle;
    float _hoverState = -1.0f;
    bool _useMouseInParticle = false;
    EntityLink _link;
    Util::Guid _ownGuid;
    bool _draggingInInterface = false;

private:
    // Sends the HotSpotFeeded of one item to the inventory, then the own entity.
    void AnnounceFed(const Util::Guid& item, bool placedNow);
    // Splits a message value; false when its text id is no Guid.
    static bool ParseMessageValue(const Util::String& value, Util::Guid& textId, float& x, float& y,
                                  Util::String& kind, int& numFields);
};

} // namespace W2DGameFeature
