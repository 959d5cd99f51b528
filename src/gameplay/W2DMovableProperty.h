#pragma once

#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"
#include "game/Property.h"

namespace W2D {
class W2DEntity;
class W2DParticleEntity;
}

namespace W2DGameFeature {

// A drawer, a curtain, a lid: a start and an end state, switched by a click
// on the enabled object or by SetMovableState from a script ("PositionStart"
// keeps it). A position movable slides between "W2DMovableStartPosition" and
// "W2DMovableEndPosition" in 0.3 s, or shows and hides itself when both are
// equal; an end-graphics movable ("W2DGraphicsEnd") swaps at once to its end
// model, end click mask and end input size. While the mouse is over an
// enabled movable at rest a particle plays over it. Attributes its category
// lacks read as their defaults, with one warning at activation.
class W2DMovableProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(W2DGameFeature::W2DMovableProperty);

public:
    static constexpr float kSlideSec = 0.3f;

    W2DMovableProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void SetupDefaultAttributes() override;
    void SetupCallbacks() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnLoad() override {}
    // The stored row always holds the start form; PositionStart says which
    // form activation restores.
    void OnSave() override;
    void OnBeginFrame() override;
    void OnRenderDebug() override {}

    bool IsAtStart() const { return _atStart; }
    bool IsMoving() const { return _moving; }
    float GetParticleMode() const { return _particleMode; }
    const Ptr<W2D::W2DParticleEntity>& GetParticle() const { return _particle; }
    const Ptr<W2D::W2DEntity>& GetEndEntity() const { return _endEntity; }
    const Util::Guid& GetAnimationId() const { return _animationId; }

protected:
    ~W2DMovableProperty() override;

private:
    void SetupParticle();
    void ShowParticle(bool show);
    void Move();
    void OnMouseIn();
    void OnClicked();
    void OnMoveXY(float dx, float dy);
    bool IsEndGraphics() const;
    // The end form's input size: z, w of the start size, or its x, y when
    // the data gives no end size.
    Math::float4 EndInputSize() const;
    void SendVisibility(bool visible);
    void WarnAboutMissingAttributes() const;

    bool _atStart = true;
    bool _moving = false;
    bool _stateSetByMessage = false;
    bool _requestedState = false;
    // -1 none, 0 play to the end, 1 restart at the end.
    float _particleMode = -1.0f;
    Math::matrix44 _startTransform;
    Util::String _startClickMask;
    Math::float4 _startInputSize{0.0f, 0.0f, 0.0f, 0.0f};
    Ptr<W2D::W2DParticleEntity> _particle;
    Ptr<W2D::W2DEntity> _endEntity;
    Util::Guid _animationId;
};

} // namespace W2DGameFeature

CORVANE_REGISTER_CLASS(W2DGameFeature::W2DMovableProperty);
