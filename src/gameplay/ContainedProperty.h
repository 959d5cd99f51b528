#pragma once

#include "game/Property.h"

namespace Game {
class Entity;
}

namespace W2DGameFeature {

// A content of a container: passes the visibility and enable switches that
// reach it on to the container property of the entity its "Container"
// names, so that the container's record stays current. Switches that come from the container
// itself (noForward) stay here.
class ContainedProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(W2DGameFeature::ContainedProperty);

public:
    ContainedProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void SetupCallbacks() override;
    void OnLoad() override {}
    void OnRender() override {}

    const Ptr<Game::Entity>& GetContainerEntity() const { return _containerEntity; }

protected:
    ~ContainedProperty() override;

private:
    // The entity named by "Container" when that is a valid Guid; with
    // failOnError a missing one is the entity manager's fatal error.
    void FindContainer(bool failOnError);
    void PassToContainer(const Ptr<Messaging::Message>& message);

    Ptr<Game::Entity> _containerEntity;
};

} // namespace W2DGameFeature

CORVANE_REGISTER_CLASS(W2DGameFeature::ContainedProperty);
