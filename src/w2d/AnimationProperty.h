#pragma once

#include "foundation/math/float4.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/Guid.h"
#include "game/Property.h"

namespace W2DGraphicsFeature {
class SetPosition;
}

namespace W2DGameFeature {

// Runs SetPosition travels on the entity's "Transform" attribute alone and
// rebuilds that attribute every frame from the entity's centre; the picture
// of a graphics property on the same entity is not told. Each travel reports
// its end with AnimationFinished to the entity's own dispatcher. A curved
// travel moves the centre along its curve.
class AnimationProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(W2DGameFeature::AnimationProperty);

public:
    AnimationProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void SetupCallbacks() override;
    // Drops the running travels without reporting them.
    void OnDeactivate() override;
    void OnBeginFrame() override;
    void OnRender() override {}

    const Math::float4& GetPosition() const { return _position; }
    int GetNumAnimations() const { return _animations.Size(); }

protected:
    ~AnimationProperty() override;

private:
    // False once the travel has ended.
    bool StepSetPosition(W2DGraphicsFeature::SetPosition& travel, float dt);
    // (x, y) of "NormalSize", else (0, 0).
    Math::float4 NormalSize() const;

    Util::Dictionary<Util::Guid, Ptr<Messaging::Message>> _animations;
    // Nothing changes these; the rebuilt matrix turns by them.
    float _angle = 0.0f;
    Math::float4 _pivot{0.0f, 0.0f, 0.0f, 1.0f};
    // The entity's centre.
    Math::float4 _position{0.0f, 0.0f, 0.0f, 1.0f};
};

} // namespace W2DGameFeature

CORVANE_REGISTER_CLASS(W2DGameFeature::AnimationProperty);
