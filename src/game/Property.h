#pragma once

#include "foundation/messaging/Port.h"

namespace Game {

class Entity;

// The base of every behaviour attached to an entity. A property is a message
// port: the entity attaches it to its dispatcher, so it receives the messages
// whose ids it declared. The entity drives its hooks in one order:
// SetupAcceptedMessages (inside the category's attribute declaration
// bracket), then, property by property, attach to the dispatcher,
// SetupCallbacks, OnActivate; at the end OnDeactivate and detach.
//
// Contract for subclasses: a property that registers for a frame callback in
// SetupCallbacks overrides that callback (the base ones end the process), and
// OnLoad must bear being called more than once per activation.
class Property : public Messaging::Port {
    CORVANE_DECLARE_CLASS(Game::Property);

public:
    Property();

    // Declares the attribute columns the property needs; only called between
    // CategoryManager::BeginAddAttrs and EndAddAttrs, on a temporary instance.
    virtual void SetupDefaultAttributes() {}
    // Registers with the entity for the frame callbacks the property implements.
    virtual void SetupCallbacks() {}
    virtual void OnActivate();
    virtual void OnDeactivate();
    virtual void OnLoad() {}
    virtual void OnStart() {}
    virtual void OnSave() {}
    virtual void OnBeginFrame();
    virtual void OnMoveBefore();
    virtual void OnMoveAfter();
    virtual void OnRender();
    virtual void OnRenderDebug();
    virtual void OnLoseActivity();
    virtual void OnGainActivity();

    // Called by Entity::AttachProperty and Entity::RemoveProperty only.
    void SetEntity(const Ptr<Entity>& entity);
    void ClearEntity();
    const Ptr<Entity>& GetEntity() const { return _entity; }
    bool HasEntity() const { return _entity.IsValid(); }
    bool IsActive() const { return _isActive; }

protected:
    ~Property() override;

private:
    // The entity holds its properties and each property its entity; the
    // entity breaks the cycle when it deactivates.
    Ptr<Entity> _entity;
    bool _isActive = false;
};

} // namespace Game

CORVANE_REGISTER_CLASS(Game::Property);
