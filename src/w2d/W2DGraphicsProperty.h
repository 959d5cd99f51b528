#pragma once

#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Array.h"
#include "foundation/util/Guid.h"
#include "game/Property.h"

namespace W2D {
class W2DEntity;
}

namespace W2DGraphicsFeature {

// Binds a game entity to the 2D scene: on activation it puts a scene entity
// made from the entity's "W2DGraphics" model on the world stage, and from
// then on it answers the graphics messages and runs the entity's timed
// animations. This adapter advances every timed animation by the game
// clock's frame time until its duration is reached; the steps that move,
// turn and fade the picture come with the visual properties.
class W2DGraphicsProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(W2DGraphicsFeature::W2DGraphicsProperty);

public:
    W2DGraphicsProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void SetupDefaultAttributes() override;
    void SetupCallbacks() override;
    void OnActivate() override;
    void OnDeactivate() override;
    // Ends each timed animation whose time is reached: its key is freed and
    // AnimationFinished goes to the entity.
    void OnBeginFrame() override;

    // True when no running animation is filed under the key.
    bool IsSequenceFree(Util::Guid key) const;
    // The first scene entity; null when the entity has no model name.
    Ptr<W2D::W2DEntity> GetW2DEntity() const;
    // Shows or hides every scene entity and writes "W2DVisible" when present.
    void SetVisible(bool visible);
    // Every scene entity takes the matrix; the attribute is not changed.
    void ApplyTransform(const Math::matrix44& transform);
    int GetNumAnimations() const { return _animations.Size(); }
    float GetAngle() const { return _angle; }

protected:
    ~W2DGraphicsProperty() override;

private:
    struct Animation {
        Util::Guid key;
        Ptr<Messaging::Message> message;
    };

    void CreateGraphics();
    void AddAnimation(const Util::Guid& key, const Ptr<Messaging::Message>& message);
    void ApplyRenderPriority(float priority);
    void MoveBy(float dx, float dy);
    // Advances the animation; true once it has ended.
    bool StepAnimation(Messaging::Message& message, float frameTime, bool stopBlends);

    Util::Array<Ptr<W2D::W2DEntity>> _entities;
    // In arrival order: one key may hold several animations.
    Util::Array<Animation> _animations;
    float _angle = 0.0f;
    Math::float4 _pivot{0.0f, 0.0f, 0.0f, 1.0f};
    bool _pivotSet = false;
};

} // namespace W2DGraphicsFeature

CORVANE_REGISTER_CLASS(W2DGraphicsFeature::W2DGraphicsProperty);
