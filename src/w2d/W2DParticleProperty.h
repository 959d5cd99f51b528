#pragma once

#include "foundation/math/float2.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Guid.h"
#include "game/Property.h"

namespace Actions {
class SetPosition;
}
namespace Game {
class Entity;
}
namespace W2D {
class W2DParticleEntity;
}

namespace W2DGameFeature {

// Gives the entity a particle effect ("PTC", reduced to its file name) on the
// world stage while the entity is shown; a show restarts it. A linked effect
// ("Link") keeps its offset from the linked entity and turns with that
// entity's graphics or character rotation; otherwise a script move
// (Actions::SetPosition) carries it along a line (relative to the entity's
// place) or a curve (absolute, 100 in front). A one-shot effect that has run
// out hides its entity through one hide message to its own dispatcher.
class W2DParticleProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(W2DGameFeature::W2DParticleProperty);

public:
    W2DParticleProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void SetupCallbacks() override;
    void OnActivate() override;
    void OnDeactivate() override;
    // A running effect is taken off; a one-shot effect a script showed is
    // saved hidden, so that a reload does not play it again.
    void OnSave() override;
    // Resolves the link once, follows it or advances the move, then ends a
    // finished one-shot effect.
    void OnBeginFrame() override;
    void OnRender() override {}

    // The particle name of a "PTC" value: the text after the last '/', '\'
    // or ':', without its extension.
    static Util::String ParticleName(const Util::String& ptc);

    // Expects no effect to be shown; nothing for an empty name.
    void CreateParticle();
    void DestroyParticle();
    void ResolveLink();
    void FollowLink();
    void SetMotion(const Ptr<Actions::SetPosition>& motion);

    const Ptr<W2D::W2DParticleEntity>& GetParticle() const { return _particle; }
    const Ptr<Actions::SetPosition>& GetMotion() const { return _motion; }
    const Ptr<Game::Entity>& GetLinkedEntity() const { return _linkedEntity; }
    const Math::matrix44& GetParticleTransform() const { return _transform; }

protected:
    ~W2DParticleProperty() override;

private:
    void StepMotion();

    bool _shownByMessage = false;
    Ptr<Actions::SetPosition> _motion;
    Ptr<W2D::W2DParticleEntity> _particle;
    Math::float2 _linkOffset{0.0f, 0.0f};
    Util::Guid _linkGuid;
    Ptr<Game::Entity> _linkedEntity;
    bool _shownAtActivation = false;
    bool _linkResolved = false;
    bool _repeat = false;
    Math::matrix44 _transform;
    // Kept for the next effect when it comes while none is shown.
    int _emitterModeOverride = -1;
};

} // namespace W2DGameFeature

CORVANE_REGISTER_CLASS(W2DGameFeature::W2DParticleProperty);
