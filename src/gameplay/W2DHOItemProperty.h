#pragma once

#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Array.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"
#include "game/Property.h"
#include "gameplay/EntityLink.h"

namespace W2DGameFeature {

// An object a hidden-object game asks the player to find. Clicks, drags and
// enable switches go on to the mini-games manager, which runs the game; a
// dragged object glides home when the drag ends; a coward object flees the
// mouse and walks back; a linked object shows only through a running game.
// Leaving the level puts the object back where it started.
class W2DHOItemProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(W2DGameFeature::W2DHOItemProperty);

public:
    static constexpr float kDefaultGoHomeTimeSec = 0.3f;

    W2DHOItemProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void SetupCallbacks() override;
    void OnActivate() override;
    // Leaves the linked entity's dispatcher.
    void OnDeactivate() override;
    void OnSave() override;
    void OnBeginFrame() override;
    void OnRenderDebug() override {}

    // Outside a running mini-game (or when it refuses) nothing is sent.
    void SetItemShown(bool shown);
    // One step of the flight from the mouse or the walk home.
    void UpdateCoward();

    float GetGoHomeTime() const { return _goHomeTime; }
    const Util::Guid& GetHomeAnimationKey() const { return _homeAnimationKey; }

    // Levels whose name holds one of these keep moved objects where the
    // player left them ("content"/"ho_keep_position").
    static Util::Array<Util::String> KeepPositionFragments();

protected:
    ~W2DHOItemProperty() override;

private:
    void OnClicked(const Ptr<Messaging::Message>& message);
    void OnStopDrag(const Ptr<Messaging::Message>& message);
    void SetDraggable(bool draggable);
    // The new top-left x, y, or false when the object stays.
    bool CowardStep(const Math::float2& mouse, const Math::float4& position, float& outX, float& outY) const;

    bool _coward = false;
    Math::float4 _homePosition{0.0f, 0.0f, 0.0f, 0.0f};
    Util::Guid _homeAnimationKey;
    float _goHomeTime = kDefaultGoHomeTimeSec;
    Math::matrix44 _homeTransform;
    bool _draggableAtStart = false;
    EntityLink _link;
    Util::Guid _ownGuid;
    int32_t _cowardDistance = -1;
};

} // namespace W2DGameFeature

CORVANE_REGISTER_CLASS(W2DGameFeature::W2DHOItemProperty);
