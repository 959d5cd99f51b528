#pragma once

#include "foundation/util/Dictionary.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"
#include "game/Property.h"

namespace Actions {
class SetEnable;
}
namespace W2DGraphicsFeature {
class SetVisibilityMsg;
}

namespace W2DGameFeature {

// A container (a cupboard, a box, a scrolling layer) and its contents: it
// records whether each content is shown and enabled, shows, hides, enables
// and disables them with itself, shifts them with itself, pushes its own
// depth onto them once, answers CheckEntityState for them and writes their
// states back into "Entities", "EntityStateVisible" and "EntityStateEnabled"
// when the level is left, except in levels whose name holds one of the
// configured keep-state fragments ("content"/"container_keep_state", ";"
// between them).
class W2DContainerProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(W2DGameFeature::W2DContainerProperty);

public:
    W2DContainerProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnSave() override;
    // Answers for a content it holds: its recorded states, message handled.
    virtual void OnCheckEntityState(const Ptr<Messaging::Message>& message);

    const Util::Dictionary<Util::Guid, bool>& GetVisibleStates() const { return _visibleStates; }
    const Util::Dictionary<Util::Guid, bool>& GetEnabledStates() const { return _enabledStates; }

protected:
    ~W2DContainerProperty() override;

private:
    void ReadStates();
    void OnSetVisibility(const W2DGraphicsFeature::SetVisibilityMsg& message);
    void OnSetEnable(const Actions::SetEnable& action);
    void OnMoveXY(const Ptr<Messaging::Message>& message);
    void ApplyDepthToContents();
    // True (and a warning) when a cascade reaches this container while it
    // is cascading itself: nested containers that name each other.
    bool RefusesCascade() const;
    bool KeepsStoredStates() const;
    Util::String OwnName() const;

    Util::Dictionary<Util::Guid, bool> _visibleStates;
    Util::Dictionary<Util::Guid, bool> _enabledStates;
    float _containerDepth = 0.0f;
    bool _depthApplied = false;
    Util::Guid _ownGuid;
    bool _cascading = false;
};

} // namespace W2DGameFeature

CORVANE_REGISTER_CLASS(W2DGameFeature::W2DContainerProperty);
